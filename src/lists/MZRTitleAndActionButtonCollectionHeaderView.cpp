/*
 * Places a title and a button side by side, measuring the button first. The constructor picks the
 * side spacing by device, and the setters replace it and ask for a new layout. layoutSubviews()
 * derives the frames from the bounds, the spacing and the button's visibility.
 */
#include "MZRTitleAndActionButtonCollectionHeaderView.h"

#include "MZRDefaultReuseIdentifier.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <algorithm>

using platform::ui::Button;
using platform::ui::Label;

namespace {
// Between the title and the button when both want the room.
constexpr double kGap = 8;
} // namespace

MZRTitleAndActionButtonCollectionHeaderView::MZRTitleAndActionButtonCollectionHeaderView(const QRectF& frame)
    : platform::ui::CollectionReusableView(frame)
    , m_titleLabel(new Label)
    , m_actionButton(new Button(Button::ButtonType::System))
{
    m_titleLabel->setAccessibilityIdentifier(QStringLiteral("titleLabel"));
    m_actionButton->setAccessibilityIdentifier(QStringLiteral("actionButton"));
    addSubview(m_titleLabel);
    addSubview(m_actionButton);
    const double spacing = platform::Device::isPad() ? 15 : 10;
    m_leftSpacing = spacing;
    m_rightSpacing = spacing;
}

QString MZRTitleAndActionButtonCollectionHeaderView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRTitleAndActionButtonCollectionHeaderView>();
}

void MZRTitleAndActionButtonCollectionHeaderView::setLeftSpacing(double spacing)
{
    m_leftSpacing = spacing;
    // Only marks the view: the frames stay as they are until the next layout pass.
    setNeedsLayout();
}

void MZRTitleAndActionButtonCollectionHeaderView::setRightSpacing(double spacing)
{
    m_rightSpacing = spacing;
    setNeedsLayout();
}

void MZRTitleAndActionButtonCollectionHeaderView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    const QRectF area = bounds().adjusted(m_leftSpacing, 0, -m_rightSpacing, 0);
    // The button keeps its natural width; the title takes what is left.
    double buttonWidth = 0;
    // A hidden button keeps its last frame and gives up its width and gap to the title.
    if (!m_actionButton->isHidden()) {
        // Capped so that a long button title cannot reach past the left spacing. At 320 wide with
        // spacing 10, a button of 80 starts at 230 and the title gets 300 - 80 - 8 = 212.
        buttonWidth = std::min(area.width(), m_actionButton->sizeThatFits(area.size()).width());
        m_actionButton->setFrame(QRectF(area.right() - buttonWidth, area.top(), buttonWidth, area.height()));
    }
    const double titleRight = buttonWidth > 0 ? area.right() - buttonWidth - kGap : area.right();
    m_titleLabel->setFrame(QRectF(area.left(), area.top(), std::max(0.0, titleRight - area.left()), area.height()));
}
