#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRNextScanViewController.h"

// Developer builds: the linked-works graph's scanner, opened with
// `--screen MZRNextScanViewController`. A screenshot waits for the camera check and, with a
// camera (`--camera-image`), for the first frame read; a code in it is looked up and the
// graph or the search it opens has come in.
class MZRGraphSampleScan : public MZRNextScanViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    using MZRNextScanViewController::MZRNextScanViewController;

    bool isLoadingFirstContent() const override { return m_loading; }
    void didReadCode(const QString& code) override;
    void didFinishRequestingAccess(bool granted) override;

private:
    void finishFirstLoad(double afterSeconds);

    bool m_loading = true;
    bool m_codeRead = false;
    platform::Timer m_watch;
};
