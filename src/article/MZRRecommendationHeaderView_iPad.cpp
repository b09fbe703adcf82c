/*
 * Keeps the panel state in m_state and turns it into the look of two buttons. A press goes through
 * one of the toggle actions, which picks the next state, lets setState() redraw the buttons and
 * then tells the delegate. The expand-collapse button stores its open and collapsed title and
 * image under the normal and selected control states, so switching its selection swaps both.
 * layoutSubviews() sets the images for the orientation and refreshes the buttons before it
 * measures, since the widths depend on what is currently shown.
 */
#include "MZRRecommendationHeaderView_iPad.h"

#include "GVKTheming.h"
#include "MZRArticleDetailView_iPad.h"
#include "MZRRecommendationViewState.h"
#include "MZRViewElements.h"

#include "ui/Label.h"

using platform::ui::Button;

MZRRecommendationHeaderView_iPad::MZRRecommendationHeaderView_iPad(const QRectF& frame)
    : View(frame)
{
    // layoutSubviews() only moves this button and reads the size back from its frame, so the size
    // given here is the one it keeps using.
    m_maximizeButton = new Button(Button::ButtonType::Custom, QRectF(0, 0, kMaximizeButtonWidth, kMaximizeButtonHeight));
    m_maximizeButton->setAccessibilityIdentifier(QStringLiteral("maximizeRecommendationsButton"));
    setFontClass(*m_maximizeButton, QStringLiteral("FLi"));
    m_maximizeButton->addTarget(this, [this] { onMaximizeButtonToggleAction(); });
    addSubview(m_maximizeButton);

    m_expandCollapseButton = new Button(Button::ButtonType::Custom);
    m_expandCollapseButton->setAccessibilityIdentifier(QStringLiteral("expandCollapseRecommendationsButton"));
    m_expandCollapseButton->setAdjustsImageWhenHighlighted(false);
    m_expandCollapseButton->setContentHorizontalAlignment(Button::ContentHorizontalAlignment::Left);
    setFontClass(*m_expandCollapseButton, QStringLiteral("FRbLa"));
    m_expandCollapseButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    m_expandCollapseButton->titleLabel()->setMinimumScaleFactor(kMinimumTitleScale);
    m_expandCollapseButton->addTarget(this, [this] { onCollapseButtonToggleAction(); });
    addSubview(m_expandCollapseButton);

    m_separator = MZRViewElements::separatorViewWithWidth(frame.width());
    addSubview(m_separator);
}

void MZRRecommendationHeaderView_iPad::setState(unsigned state)
{
    // Returning early also keeps the owner's hiding of the maximize button, which is cleared only
    // by a real change.
    if (state == m_state)
        return;
    // Stored before the redraw, which reads it. The delegate is not called from here but from the
    // toggle actions, so an owner can set the state from code without being called back.
    m_state = state;
    // A new state shows the button by the header's own rule until the owner decides again.
    m_maximizeButtonHiddenByOwner = false;
    updateButtonStates();
}

void MZRRecommendationHeaderView_iPad::setTitle(const QString& title, unsigned headerState)
{
    if (headerState == MZRRecommendationViewStateOpen)
        m_expandCollapseButton->setTitle(title, Button::Normal);
    else if (headerState == MZRRecommendationViewStateCollapsed)
        m_expandCollapseButton->setTitle(title, Button::Selected);
}

void MZRRecommendationHeaderView_iPad::setImage(const platform::ui::Image& image, unsigned headerState)
{
    if (headerState == MZRRecommendationViewStateOpen)
        m_expandCollapseButton->setImage(image, Button::Normal);
    else if (headerState == MZRRecommendationViewStateCollapsed)
        m_expandCollapseButton->setImage(image, Button::Selected);
}

void MZRRecommendationHeaderView_iPad::setMaximizeButtonTitle(const QString& title, unsigned headerState)
{
    m_maximizeButton->setTitle(title, headerState == MZRRecommendationViewStateMaximized ? Button::Selected : Button::Normal);
}

void MZRRecommendationHeaderView_iPad::setMaximizeButtonHidden(bool hidden)
{
    // Remembered because updateButtonStates() runs again on every layout pass and would otherwise
    // show the button again.
    m_maximizeButtonHiddenByOwner = hidden;
    m_maximizeButton->setHidden(hidden);
}

void MZRRecommendationHeaderView_iPad::onMaximizeButtonToggleAction()
{
    // A press while collapsed matches neither branch and leaves the state alone.
    if (m_state == MZRRecommendationViewStateMaximized)
        setState(MZRRecommendationViewStateOpen);
    else if (m_state == MZRRecommendationViewStateOpen)
        setState(MZRRecommendationViewStateMaximized);
    if (m_delegate)
        m_delegate->recommendationHeaderViewDidChangeToState(*this, m_state);
}

void MZRRecommendationHeaderView_iPad::onCollapseButtonToggleAction()
{
    // From open or maximized a press collapses. From collapsed it leads to open, so an earlier
    // maximized state is not restored.
    setState(m_state == MZRRecommendationViewStateCollapsed ? MZRRecommendationViewStateOpen : MZRRecommendationViewStateCollapsed);
    if (m_delegate)
        m_delegate->recommendationHeaderViewDidChangeToState(*this, m_state);
}

void MZRRecommendationHeaderView_iPad::updateButtonStates()
{
    const bool landscape = MZRArticleDetailView_iPad::isLandscapeAround(*this);
    platform::ui::Label* title = m_expandCollapseButton->titleLabel();
    // Reset first, since only the collapsed case in landscape hides the title and the other states
    // need it back.
    title->setAlpha(1);
    switch (m_state) {
    case MZRRecommendationViewStateCollapsed:
        m_expandCollapseButton->setSelected(true);
        m_maximizeButton->setHidden(true);
        m_maximizeButton->setSelected(false);
        // The collapsed panel is a narrow strip in landscape: the arrow alone.
        title->setAlpha(landscape ? 0 : 1);
        break;
    case MZRRecommendationViewStateMaximized:
        m_expandCollapseButton->setSelected(false);
        m_maximizeButton->setSelected(true);
        // Landscape hides this button whatever the owner chose; in portrait the owner's flag
        // decides.
        m_maximizeButton->setHidden(landscape || m_maximizeButtonHiddenByOwner);
        break;
    default:
        m_expandCollapseButton->setSelected(false);
        m_maximizeButton->setSelected(false);
        m_maximizeButton->setHidden(landscape || m_maximizeButtonHiddenByOwner);
        break;
    }
}

void MZRRecommendationHeaderView_iPad::layoutSubviews()
{
    const QRectF area = bounds();
    const QSizeF maximizeSize = m_maximizeButton->frame().size();
    m_maximizeButton->setFrame(QRectF(QPointF(area.width() - maximizeSize.width(), (area.height() - maximizeSize.height()) / 2),
                                      maximizeSize));

    const bool landscape = MZRArticleDetailView_iPad::isLandscapeAround(*this);
    // Both images are set before currentImage() is read below, because its width goes into the
    // title's room.
    setImage(platform::ui::Image::imageNamed(landscape ? QStringLiteral("reco_ls_close") : QStringLiteral("reco_ptr_close")),
             MZRRecommendationViewStateOpen);
    setImage(platform::ui::Image::imageNamed(landscape ? QStringLiteral("reco_ls_open") : QStringLiteral("reco_ptr_open")),
             MZRRecommendationViewStateCollapsed);
    // The buttons for the state before the title is measured: a maximize button that the
    // orientation hides leaves its room to the title in this pass already.
    updateButtonStates();
    const double inset = landscape ? 0 : kPortraitTitleInset;
    const double imageWidth = m_expandCollapseButton->currentImage().size().width();
    // In portrait, with an area 768 wide, an image 20 wide and the maximize button shown, 768 - 20
    // - 20 - (98 - 8) leaves 638.
    double available = area.width() - imageWidth - kTitleMargin;
    if (!m_maximizeButton->isHidden())
        available -= maximizeSize.width() - kMaximizeButtonOverlap;
    m_availableTitleWidth = std::max(0.0, available);
    // Measured on one line: a longer title shrinks to the room rather than wrapping.
    platform::ui::Label* title = m_expandCollapseButton->titleLabel();
    const QSizeF titleSize = platform::ui::Label::textSize(m_expandCollapseButton->currentTitle(), title->font(), 0, 1,
                                                                    title->lineBreakMode());
    m_expandCollapseButton->setTitleEdgeInsets(QMarginsF(inset, 0, 0, 0));
    // Going on with those numbers, a title 300 wide gives a button of 300 + 20 + 20 = 340. A title
    // 700 wide is held to 638 and gives 678, which ends 8 past the maximize button's left edge at
    // 670; the label then shrinks its font, at most to half size.
    m_expandCollapseButton->setFrame(QRectF(0, 0,
                                            std::min(titleSize.width(), m_availableTitleWidth) + imageWidth + inset, area.height()));
    m_separator->setFrame(QRectF(0, 0, area.width(), 1));
}
