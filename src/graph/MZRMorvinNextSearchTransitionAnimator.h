#pragma once

#include "ui/ViewControllerAnimatedTransitioning.h"

#include <QPointer>
#include <QSizeF>

namespace platform::ui {
class NavigationController;
class View;
class ViewController;
}

// The zoom of the linked-articles search: presenting, a snapshot of the source view flies
// onto the place of the search's bar while the presenting screen dims, then the search
// fades in; dismissing, the search vanishes and the snapshot flies back onto the view.
class MZRMorvinNextSearchTransitionAnimator : public platform::ui::ViewControllerAnimatedTransitioning {
public:
    // The search's size on a tablet.
    static constexpr QSizeF kModalViewSizeiPad{600, 600};
    static constexpr double kDimmedAlpha = 0.6;
    static constexpr double kMoveDuration = 0.3;
    static constexpr double kFadeInDuration = 0.2;
    static constexpr double kDismissDuration = 0.25;

    ~MZRMorvinNextSearchTransitionAnimator() override;

    double transitionDuration(platform::ui::ViewControllerContextTransitioning* context) const override;
    void animateTransition(platform::ui::ViewControllerContextTransitioning& context) override;

    // The view the search zooms out of, set before each presentation.
    platform::ui::View* fromView() const { return m_fromView; }
    void setFromView(platform::ui::View* view) { m_fromView = view; }
    // Made on the first transition and reused; owned by the container it is in.
    platform::ui::View* alphaView() const { return m_alphaView; }
    // Taken when presenting and flown back when dismissing.
    platform::ui::View* snapshotView() const { return m_snapshotView; }

    static platform::ui::NavigationController* navigationControllerFromController(platform::ui::ViewController* controller);

private:
    void present(platform::ui::ViewControllerContextTransitioning& context);
    void dismiss(platform::ui::ViewControllerContextTransitioning& context);

    QPointer<platform::ui::View> m_fromView;
    QPointer<platform::ui::View> m_alphaView;
    QPointer<platform::ui::View> m_snapshotView;
};
