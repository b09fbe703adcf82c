#pragma once

#include "MZRBaseViewController.h"

#include "MZRCodeScannerComponentViewController.h"

#include <QPointer>

// The code scanner tab's root on the phone: hosts the code scanner screen, filling it,
// and brings it back from fullscreen whenever the tab is selected.
class MZRCodeScannerViewController : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRCodeScannerViewController(QObject* parent = nullptr);
    ~MZRCodeScannerViewController() override;

    // Made on first use.
    MZRCodeScannerComponentViewController* contentViewController();

    // The content screen's first load.
    bool isLoadingFirstContent() const override;

    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

protected:
    void viewDidLoad() override;

private:
    QPointer<MZRCodeScannerComponentViewController> m_contentViewController;
};
