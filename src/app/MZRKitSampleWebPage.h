#pragma once

#include "MZRBaseWebViewController.h"
#include "MZRFirstLoadReporting.h"

// Developer builds: the web screen base on a page of the local backend (with links to a
// slow page, a failing one and another host), opened with `--screen MZRKitSampleWebPage`.
// A screenshot waits for the page.
class MZRKitSampleWebPage : public MZRBaseWebViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRKitSampleWebPage(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }
    void webViewDidFinishLoad(platform::web::WebView& webView) override;
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override;

private:
    void firstLoadEnded();

    bool m_loadingFirstContent = true;
};
