#pragma once

#include "MZRCodeScannerComponentViewController.h"
#include "MZRFirstLoadReporting.h"

// The code scanner screen with its results filling it, for a look: without stored
// results it stores a few articles of the backend first, the second of them marked as
// no longer offered.
class MZRScannerSampleFullscreen : public MZRCodeScannerComponentViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    using MZRCodeScannerComponentViewController::MZRCodeScannerComponentViewController;

    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidAppear(bool animated) override;

private:
    void showFullscreen();

    bool m_loading = true;
    bool m_started = false;
};
