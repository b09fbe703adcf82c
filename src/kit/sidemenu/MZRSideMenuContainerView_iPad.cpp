/*
 * Lays out the panel, content and open button from two flags, hidden and pinned, and animates the
 * panel between its positions. A request checks the flags, changes them and then asks for a layout
 * pass, lays out at once or starts a slide; while m_animationRunning is set, layoutSubviews()
 * keeps off the properties the slide drives. Pinned implies not hidden: a closed panel cannot be
 * pinned, and a pinned one cannot be hidden.
 */
#include "MZRSideMenuContainerView_iPad.h"

#include "GVKTheming.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Image.h"

#include <QPointer>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::View;

MZRSideMenuContainerView_iPad::MZRSideMenuContainerView_iPad(const QRectF& frame)
    : View(frame)
{
    addSubview(contentViewContainer());
    addSubview(openOptionSliderButton());
    View* panel = optionSliderViewContainer();
    // Added last, so that the open panel lies above both the content and the button.
    addSubview(panel);
    panel->addSubview(translucentBackgroundView());
    m_border = new View;
    setBackgroundColorName(*m_border, QStringLiteral("CL2"));
    panel->addSubview(m_border);
    panel->setHidden(true);
}

void MZRSideMenuContainerView_iPad::setOptionSliderViewInset(const QMarginsF& inset)
{
    m_optionSliderViewInset = inset;
    setNeedsLayout();
}

void MZRSideMenuContainerView_iPad::setContentViewInset(const QMarginsF& inset)
{
    m_contentViewInset = inset;
    setNeedsLayout();
}

View* MZRSideMenuContainerView_iPad::optionSliderViewContainer()
{
    if (!m_optionSliderViewContainer)
        m_optionSliderViewContainer = new View;
    return m_optionSliderViewContainer;
}

Button* MZRSideMenuContainerView_iPad::openOptionSliderButton()
{
    if (!m_openOptionSliderButton) {
        m_openOptionSliderButton = new Button(Button::ButtonType::Custom);
        m_openOptionSliderButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("ic_sidepanel_show")));
        m_openOptionSliderButton->sizeToFit();
        m_openOptionSliderButton->addTarget(this, [this] { openSliderAction(); });
    }
    return m_openOptionSliderButton;
}

View* MZRSideMenuContainerView_iPad::contentViewContainer()
{
    if (!m_contentViewContainer) {
        m_contentViewContainer = new View;
        m_contentViewContainer->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    return m_contentViewContainer;
}

View* MZRSideMenuContainerView_iPad::translucentBackgroundView()
{
    if (!m_translucentBackgroundView) {
        m_translucentBackgroundView = new View;
        m_translucentBackgroundView->setBackgroundColor(Color::fromWhite(1.0f, 0.9f));
        m_translucentBackgroundView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    return m_translucentBackgroundView;
}

double MZRSideMenuContainerView_iPad::borderWidth() { return platform::Device::scale() > 1.0 ? 0.5 : 1.0; }

QRectF MZRSideMenuContainerView_iPad::optionSliderFrameforViewStateHidden(bool hidden) const
{
    // For a height of 700 and a top inset of 20, the closed frame is (-250, 20, 250, 680) and the
    // shown one (0, 20, 250, 680). Left and right insets make the panel narrower than 250.
    const QRectF frame(hidden ? -kOptionSliderWidth : 0, 0, kOptionSliderWidth, bounds().height());
    return frame.marginsRemoved(m_optionSliderViewInset);
}

void MZRSideMenuContainerView_iPad::openSliderAction() { setOptionSliderViewHidden(false, true); }

void MZRSideMenuContainerView_iPad::layoutSubviews()
{
    const QSizeF size = bounds().size();
    Button* button = openOptionSliderButton();
    const QSizeF buttonSize = button->frame().size();
    button->setFrame(QRectF(0, (size.height() - buttonSize.height()) / 2, buttonSize.width(), buttonSize.height()));

    View* panel = optionSliderViewContainer();
    // A running slide owns the panel's frame and the button's alpha; setting them here
    // would cut it short.
    if (!m_animationRunning) {
        panel->setFrame(optionSliderFrameforViewStateHidden(m_optionSliderViewHidden));
        panel->setHidden(m_optionSliderViewHidden);
        button->setAlpha(m_optionSliderViewHidden ? 1.0 : 0.0);
    }
    translucentBackgroundView()->setFrame(panel->bounds());

    QRectF content = bounds();
    if (m_optionSliderViewPinned) {
        // The panel's laid-out width is used, so its insets count. Of a width of 1024, a 250-point
        // panel leaves the content x 250 and width 774, before the content's own inset.
        const double panelWidth = panel->frame().width();
        content = QRectF(panelWidth, 0, size.width() - panelWidth, size.height());
    }
    contentViewContainer()->setFrame(content.marginsRemoved(m_contentViewInset));

    const double width = borderWidth();
    m_border->setFrame(QRectF(panel->bounds().width() - width, 0, width, panel->bounds().height()));
    // The menu's view is added to the panel after the border and would otherwise cover it.
    panel->bringSubviewToFront(m_border);
}

void MZRSideMenuContainerView_iPad::setOptionSliderViewHidden(bool hidden, bool animated)
{
    if (m_optionSliderViewPinned || m_animationRunning || hidden == m_optionSliderViewHidden)
        return;
    // The flag takes its new value when the slide starts, not when it ends. A pin is therefore
    // accepted while the panel slides in and refused while it slides out.
    m_optionSliderViewHidden = hidden;
    // While the panel floats open the content takes no touches, so they reach this view
    // and the screen's tap recognizer.
    contentViewContainer()->setUserInteractionEnabled(hidden);

    View* panel = optionSliderViewContainer();
    Button* button = openOptionSliderButton();
    if (!animated) {
        panel->setHidden(hidden);
        button->setHidden(!hidden);
        // The panel's frame and the button's alpha are left to the layout pass.
        setNeedsLayout();
        return;
    }
    const QPointer<MZRSideMenuContainerView_iPad> self(this);
    View::animateWithSpring(
        kSlideDuration, 0, kSlideSpringDamping, 0,
        [this, panel, button, hidden] {
            m_animationRunning = true;
            // Opening has to reveal the panel before it moves, or the slide would not be seen;
            // when closing, it stays visible until the completion hides it. The button below
            // follows the same pattern in reverse.
            if (panel->isHidden())
                panel->setHidden(hidden);
            panel->setFrame(optionSliderFrameforViewStateHidden(hidden));
            if (button->isHidden())
                button->setHidden(!hidden);
            button->setAlpha(hidden ? 1.0 : 0.0);
        },
        [self, hidden](bool finished) {
            if (!self)
                return;
            if (finished) {
                self->m_optionSliderViewHidden = hidden;
                self->optionSliderViewContainer()->setHidden(hidden);
                self->openOptionSliderButton()->setHidden(!hidden);
                self->setNeedsLayout();
            }
            // Cleared before the signal, so that a request made by a listener is not turned away
            // as one during a slide.
            self->m_animationRunning = false;
            Q_EMIT self->optionSliderSlideEnded();
        });
}

void MZRSideMenuContainerView_iPad::setOptionSliderViewPinned(bool pinned, bool /*animated*/)
{
    if (m_optionSliderViewHidden || pinned == m_optionSliderViewPinned)
        return;
    m_optionSliderViewPinned = pinned;
    // Listeners already read the new flag here, but the colours and frames still show the old
    // state.
    Q_EMIT optionSliderViewPinnedChanged(pinned);

    optionSliderViewContainer()->setBackgroundColor(pinned ? Color::whiteColor() : Color::clearColor());
    translucentBackgroundView()->setHidden(pinned);
    // A pinned panel sits beside the content, so the content takes touches again; an unpinned one
    // floats over it until it closes.
    contentViewContainer()->setUserInteractionEnabled(pinned);
    // Run directly, not requested for later: the frames have to match the new flag before the
    // slide-out below starts and layout leaves the panel alone.
    layoutSubviews();

    if (!pinned && m_shouldCloseOptionSliderWhenUnpinning)
        setOptionSliderViewHidden(true, true);
}
