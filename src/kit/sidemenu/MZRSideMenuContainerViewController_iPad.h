#pragma once

#include "MZRBaseViewController.h"

#include "ui/GestureRecognizerDelegate.h"

#include <QPointer>

#include <optional>

class MZRSideMenuContainerView_iPad;
class MZRSideMenuContainerViewControllerDelegate_iPad;

namespace platform::ui {
class GestureRecognizer;
class SwipeGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform::ui

// The base of the tablet screens with a side menu: a content controller filling the
// screen and a side-menu controller in a 250-point panel at the left edge that slides
// in on a right swipe or the open button, out on a left swipe or a tap beside it, and
// can be pinned so the content shrinks to its right. It stores no setting: subclasses
// keep the pinned state of their screen and call setSideMenuPinned().
class MZRSideMenuContainerViewController_iPad : public MZRBaseViewController,
                                                public platform::ui::GestureRecognizerDelegate {
    Q_OBJECT

public:
    explicit MZRSideMenuContainerViewController_iPad(QObject* parent = nullptr);
    ~MZRSideMenuContainerViewController_iPad() override;

    // While disabled the gestures do nothing and the open button is hidden.
    bool isSliderPanelDisabled() const { return m_sliderPanelDisabled; }
    void setSliderPanelDisabled(bool disabled);

    // Made on first use; it becomes the screen's view.
    MZRSideMenuContainerView_iPad* contentView();

    bool isSideMenuPinned();
    // Shows a closed panel at once and pins it, or unpins (and slides out). True when
    // the pinned state changed; only then is the delegate told. A pin asked for while
    // the panel slides out is refused, and reported as no change.
    bool setSideMenuPinned(bool pinned);

    // Not owned; the owner clears it before it goes.
    MZRSideMenuContainerViewControllerDelegate_iPad* delegate() const { return m_delegate; }
    void setDelegate(MZRSideMenuContainerViewControllerDelegate_iPad* delegate) { m_delegate = delegate; }

    platform::ui::ViewController* contentViewController() const { return m_contentViewController; }
    // Each is set once, before or in viewDidLoad; the same controller again does nothing.
    void setContentViewController(platform::ui::ViewController* controller);
    platform::ui::ViewController* sideMenuViewController() const { return m_sideMenuViewController; }
    void setSideMenuViewController(platform::ui::ViewController* controller);

    platform::ui::SwipeGestureRecognizer* openOptionSliderOnSwipeGestureRecognizer();
    platform::ui::SwipeGestureRecognizer* closeOptionSliderOnSwipeGestureRecognizer();
    platform::ui::TapGestureRecognizer* closeOptionSliderOnTapGestureRecognizer();

    void handleGesture(platform::ui::GestureRecognizer* recognizer);
    // The tap only counts beside a floating open panel.
    bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer, const QPointF& locationInView) override;

protected:
    // In a tab, what the tab bar covers of this view: the insets proposed count the whole
    // bar, but a tab's screens end above it. Nothing outside a tab (the tablet's search
    // lays its own bar over its screens, and the proposal holds there).
    std::optional<double> heightCoveredByTabBar();

    void loadView() override;
    void viewDidLoad() override;
    void setUpGestureRecognition();
    // The content and the menu show with the container, so they get its appearance calls.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    bool m_sliderPanelDisabled = false;
    QPointer<MZRSideMenuContainerView_iPad> m_contentView;
    MZRSideMenuContainerViewControllerDelegate_iPad* m_delegate = nullptr;
    QPointer<platform::ui::ViewController> m_contentViewController;
    QPointer<platform::ui::ViewController> m_sideMenuViewController;
    QPointer<platform::ui::SwipeGestureRecognizer> m_openSwipe;
    QPointer<platform::ui::SwipeGestureRecognizer> m_closeSwipe;
    QPointer<platform::ui::TapGestureRecognizer> m_closeTap;
};
