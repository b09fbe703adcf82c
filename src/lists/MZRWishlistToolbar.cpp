/*
 * Draws the bar with the layout toggle and a bottom line, and keeps the mode only as the button's
 * selected state. A press flips that state and reports it to the delegate, while setLayoutMode
 * changes it silently.
 */
#include "MZRWishlistToolbar.h"

#include "GVKTheming.h"
#include "MZRUtils.h"
#include "MZRWishlistToolbarDelegate.h"

#include "ui/Button.h"

namespace {

constexpr double kMargin = 10.0;
constexpr double kButtonSize = 44.0;

} // namespace

MZRWishlistToolbar::MZRWishlistToolbar(const QRectF& frame)
    : platform::ui::View(frame)
    , m_layoutToggleButton(new platform::ui::Button)
    , m_bottomLine(new platform::ui::View)
{
    setBackgroundColorName(*this, QStringLiteral("CBg2"));
    setBackgroundColorName(*m_bottomLine, QStringLiteral("CL2"));
    // The button shows the layout a press switches to.
    m_layoutToggleButton->setImage(MZRUtils::iconForLayoutMode(0));
    m_layoutToggleButton->setImage(MZRUtils::iconForLayoutMode(1), platform::ui::Button::Selected);
    m_layoutToggleButton->addTarget(this, [this] { layoutButtonPressed(); });
    addSubview(m_layoutToggleButton);
    addSubview(m_bottomLine);
}

void MZRWishlistToolbar::layoutButtonPressed()
{
    // Flipped before the delegate is told, so the mode sent is the new one: from grid, a press
    // reports 1.
    m_layoutToggleButton->setSelected(!m_layoutToggleButton->isSelected());
    if (m_delegate)
        m_delegate->wishlistToolbarLayoutChanged(*this, m_layoutToggleButton->isSelected() ? 1 : 0);
}

// Any mode other than 1 shows as grid.
void MZRWishlistToolbar::setLayoutMode(quint64 mode) { m_layoutToggleButton->setSelected(mode == 1); }

void MZRWishlistToolbar::layoutSubviews()
{
    platform::ui::View::layoutSubviews();
    const QRectF area = bounds();
    // Right-aligned and vertically centred: a bar of 320 by 50 puts the button at x = 266, y = 3.
    m_layoutToggleButton->setFrame(
        QRectF(area.width() - kMargin - kButtonSize, (area.height() - kButtonSize) / 2, kButtonSize, kButtonSize));
    m_bottomLine->setFrame(QRectF(0, area.height() - 1, area.width(), 1));
}
