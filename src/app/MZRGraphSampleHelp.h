#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRNextHelpViewController.h"

// Developer builds: the linked-works graph's help page, opened with
// `--screen MZRNextHelpViewController`. A screenshot waits for the page.
class MZRGraphSampleHelp : public MZRNextHelpViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    using MZRNextHelpViewController::MZRNextHelpViewController;

    // Without an address nothing loads, and nothing is waited for.
    bool isLoadingFirstContent() const override { return m_loading && urlRequest() && urlRequest()->url().isValid(); }
    void webViewDidFinishLoad(platform::web::WebView& webView) override;
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override;

private:
    void firstLoadEnded();

    bool m_loading = true;
};
