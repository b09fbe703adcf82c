#pragma once

#include "MZRCodeScannerComponentViewController.h"

// The code scanner screen with its results filling it, for a look: without stored
// results it stores a few articles of the backend first, the second of them marked as
// no longer offered.
class MZRScannerSampleFullscreen : public MZRCodeScannerComponentViewController {
    Q_OBJECT

public:
    using MZRCodeScannerComponentViewController::MZRCodeScannerComponentViewController;

    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void firstContentDidLoad() override;

private:
    void showFullscreen();

    bool m_loading = true;
};
