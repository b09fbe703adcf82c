#pragma once

#include "MZRBaseSearchViewController_iPad.h"

#include "MZRCodeScannerComponentViewController.h"

#include "ui/ActivityIndicatorView.h"

#include <QPointer>

// The code scanner tab's root on the tablet: the search wrapper around the code scanner
// screen, which fills it and comes back from fullscreen whenever the tab is selected.
class MZRCodeScannerViewController_iPad : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRCodeScannerViewController_iPad(QObject* parent = nullptr);
    ~MZRCodeScannerViewController_iPad() override;

    MZRCodeScannerComponentViewController* contentViewController() const { return m_contentViewController; }
    // Left in the navigation bar; stopped, and so not shown, unless started.
    platform::ui::ActivityIndicatorView* navigationBarActivityIndicator() const { return m_navigationBarActivityIndicator; }
    void setNavigationBarActivityIndicatorAnimating(bool animating);

    // The content screen's first load.
    bool isLoadingFirstContent() const override;

    void didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController& tabBarController,
                                                           platform::ui::ViewController* previous) override;

protected:
    void viewDidLoad() override;

private:
    MZRCodeScannerViewController_iPad(MZRCodeScannerComponentViewController* content, QObject* parent);

    QPointer<MZRCodeScannerComponentViewController> m_contentViewController;
    QPointer<platform::ui::ActivityIndicatorView> m_navigationBarActivityIndicator;
};
