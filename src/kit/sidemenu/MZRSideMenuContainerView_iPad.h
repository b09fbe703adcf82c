#pragma once

#include "ui/View.h"

#include <QMarginsF>

namespace platform::ui {
class Button;
}

// The view of a tablet side-menu screen: the content area, a 250-point panel at the
// left edge and the button that opens it. The panel is closed (slid out), open (floating
// over the content on a translucent background) or pinned (opaque, with the content
// right of it). Requests that do not fit the state are ignored: sliding while pinned,
// while a slide runs or to the current state; pinning while closed.
class MZRSideMenuContainerView_iPad : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kOptionSliderWidth = 250;
    // The slide is a spring of damping 0.75 without initial velocity; the platform runs
    // springs as an ease-out that settles without overshooting (docs/motion.md).
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kSlideSpringDamping = 0.75;

    explicit MZRSideMenuContainerView_iPad(const QRectF& frame = QRectF());

    // Applied to the panel's frame; the web shop list sets it from its proposed insets.
    QMarginsF optionSliderViewInset() const { return m_optionSliderViewInset; }
    void setOptionSliderViewInset(const QMarginsF& inset);
    QMarginsF contentViewInset() const { return m_contentViewInset; }
    void setContentViewInset(const QMarginsF& inset);

    // The panel; the side-menu controller's view goes in here.
    platform::ui::View* optionSliderViewContainer();
    platform::ui::Button* openOptionSliderButton();
    // The content controller's view goes in here.
    platform::ui::View* contentViewContainer();
    platform::ui::View* border() const { return m_border; }
    platform::ui::View* translucentBackgroundView();

    bool isOptionSliderViewHidden() const { return m_optionSliderViewHidden; }
    void setOptionSliderViewHidden(bool hidden, bool animated = false);
    bool isOptionSliderViewPinned() const { return m_optionSliderViewPinned; }
    // Pinning never animates; unpinning then slides the panel out when asked to.
    void setOptionSliderViewPinned(bool pinned, bool animated = false);
    bool shouldCloseOptionSliderWhenUnpinning() const { return m_shouldCloseOptionSliderWhenUnpinning; }
    void setShouldCloseOptionSliderWhenUnpinning(bool close) { m_shouldCloseOptionSliderWhenUnpinning = close; }
    bool isAnimationRunning() const { return m_animationRunning; }

    // The panel's frame when closed (x -250) or shown (x 0), full height, then inset.
    QRectF optionSliderFrameforViewStateHidden(bool hidden) const;
    // Half a point on a high-resolution screen, else one.
    static double borderWidth();
    // The open button's action: slides the panel in.
    void openSliderAction();

Q_SIGNALS:
    // The pinned state changed (the phone platform's change notice of "isOptionSliderViewPinned").
    void optionSliderViewPinnedChanged(bool pinned);
    // A slide of the panel has ended (finished or cut short); requests may come again.
    void optionSliderSlideEnded();

protected:
    void layoutSubviews() override;

private:
    QMarginsF m_optionSliderViewInset;
    QMarginsF m_contentViewInset;
    platform::ui::View* m_optionSliderViewContainer = nullptr;
    platform::ui::Button* m_openOptionSliderButton = nullptr;
    platform::ui::View* m_contentViewContainer = nullptr;
    platform::ui::View* m_border = nullptr;
    platform::ui::View* m_translucentBackgroundView = nullptr;
    bool m_optionSliderViewHidden = true;
    bool m_optionSliderViewPinned = false;
    bool m_shouldCloseOptionSliderWhenUnpinning = true;
    bool m_animationRunning = false;
};
