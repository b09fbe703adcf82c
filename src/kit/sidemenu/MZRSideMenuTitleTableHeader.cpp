/*
 * Builds a header view from three subviews and positions them by hand on each layout pass. The
 * constructor creates the buttons and the label once and adds them as subviews, so the accessors
 * hand out the same objects throughout. The toggle flag drives both the toggle's visibility and
 * the title's left edge.
 */
#include "MZRSideMenuTitleTableHeader.h"

#include "GVKTheming.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using platform::ui::Button;
using platform::ui::Image;

namespace {
// Runs before the base constructor, so the view starts with the raised frame; the default empty
// frame becomes 0 by 44. Frames set later do not pass through here.
QRectF raisedToMinimum(QRectF frame)
{
    if (frame.height() < MZRSideMenuTitleTableHeader::kMinimumHeight)
        frame.setHeight(MZRSideMenuTitleTableHeader::kMinimumHeight);
    return frame;
}
} // namespace

MZRSideMenuTitleTableHeader::MZRSideMenuTitleTableHeader(const QRectF& frame)
    : View(raisedToMinimum(frame))
{
    setBackgroundColorName(*this, QStringLiteral("CSf5"));

    m_pinButton = new Button(Button::ButtonType::Custom);
    m_pinButton->setImage(Image::imageNamed(QStringLiteral("ic_sidepanel_pin")), Button::Normal);
    const Image unpin = Image::imageNamed(QStringLiteral("ic_sidepanel_unpin"));
    m_pinButton->setImage(unpin, Button::Selected);
    m_pinButton->setImage(unpin, Button::Highlighted);
    addSubview(m_pinButton);

    m_titleLabel = new platform::ui::Label;
    setFontClass(*m_titleLabel, QStringLiteral("FRbLa"));
    m_titleLabel->setNumberOfLines(2);
    addSubview(m_titleLabel);

    m_layoutToggleButton = new Button(Button::ButtonType::Custom);
    m_layoutToggleButton->setImage(Image::imageNamed(QStringLiteral("BtnListActive")), Button::Normal);
    const Image grid = Image::imageNamed(QStringLiteral("BtnGridActive"));
    m_layoutToggleButton->setImage(grid, Button::Highlighted);
    m_layoutToggleButton->setImage(grid, Button::Selected);
    // Matches the flag's initial false, so both start out agreeing.
    m_layoutToggleButton->setHidden(true);
    addSubview(m_layoutToggleButton);
}

void MZRSideMenuTitleTableHeader::setShowsLayoutToggleButton(bool shows)
{
    m_showsLayoutToggleButton = shows;
    m_layoutToggleButton->setHidden(!shows);
    // The title's left edge and width depend on the flag, so hiding the button alone would leave
    // the title in its old place.
    setNeedsLayout();
}

void MZRSideMenuTitleTableHeader::layoutSubviews()
{
    const double width = bounds().width();
    const double toggleWidth = m_showsLayoutToggleButton ? kButtonSize : 0;
    m_layoutToggleButton->setFrame(QRectF(0, 0, toggleWidth, kButtonSize));
    m_pinButton->setFrame(QRectF(width - kButtonSize, 0, kButtonSize, kButtonSize));

    const double left = toggleWidth + (m_showsLayoutToggleButton ? 4 : 10);
    const double right = m_pinButton->frame().left() - 4;
    // At width 320 with the toggle, the title runs from 48 to 272, 224 wide; without it, from 10,
    // 262 wide. The clamp keeps a very narrow header from giving a negative width.
    const double titleWidth = std::max(0.0, right - left);
    const double titleHeight = m_titleLabel->sizeThatFits(QSizeF(titleWidth, bounds().height())).height();
    m_titleLabel->setFrame(QRectF(left, kTitleTop, titleWidth, titleHeight));
}
