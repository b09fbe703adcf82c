/*
 * Draws a name above a thin line that is the cell's selected background. State changes go to the
 * base class first, then the label follows both flags. Layout places the label and hangs the line
 * on its lower edge.
 */
#include "MZRWebShopMainCategoryCollectionViewCell.h"

#include "GVKTheming.h"
#include "MZRDefaultReuseIdentifier.h"

#include "ui/Label.h"

#include <cmath>

using platform::ui::Color;
using platform::ui::View;

namespace {

// Rounds outwards so nothing is cut: an extent from 10.4 to 30.7 becomes 10 to 31, 21 wide.
QRectF integral(const QRectF& rect)
{
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
}

} // namespace

MZRWebShopMainCategoryCollectionViewCell::MZRWebShopMainCategoryCollectionViewCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    m_categoryNameLabel = new platform::ui::Label(QRectF(0, 4, frame.width(), 20));
    m_categoryNameLabel->setAutoresizingMask(View::FlexibleWidth);
    setFontClass(*m_categoryNameLabel, QStringLiteral("FB4"));
    m_categoryNameLabel->setHighlightedTextColor(gvk_colorWithName(QStringLiteral("CB2")));
    contentView()->addSubview(m_categoryNameLabel);

    // Starts at 24, where the label ends (4 + 20).
    m_selectedBackground = new View(QRectF(0, 24, frame.width(), 2));
    m_selectedBackground->setAutoresizingMask(View::FlexibleWidth);
    m_selectedBackground->setBackgroundColor(gvk_colorWithName(QStringLiteral("CL3")));
    setSelectedBackgroundView(m_selectedBackground);
    setBackgroundColor(Color::whiteColor());
}

QString MZRWebShopMainCategoryCollectionViewCell::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRWebShopMainCategoryCollectionViewCell>();
}

void MZRWebShopMainCategoryCollectionViewCell::setSelected(bool selected)
{
    CollectionViewCell::setSelected(selected);
    // Both flags count, so a selected cell keeps its coloured name when a touch on it ends.
    m_categoryNameLabel->setHighlighted(isSelected() || isHighlighted());
}

void MZRWebShopMainCategoryCollectionViewCell::setHighlighted(bool highlighted)
{
    CollectionViewCell::setHighlighted(highlighted);
    m_categoryNameLabel->setHighlighted(isSelected() || isHighlighted());
}

void MZRWebShopMainCategoryCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    m_categoryNameLabel->setFrame(QRectF(0, 4, bounds().width(), 20));
    m_categoryNameLabel->setFrame(integral(m_categoryNameLabel->frame()));
    QRectF underline = integral(m_selectedBackground->frame());
    // setTop moves only the upper edge and so changes the height; the height is therefore set
    // afterwards. The line runs from 24 to 26, inside the cell's 27.
    underline.setTop(m_categoryNameLabel->frame().bottom());
    underline.setHeight(2);
    m_selectedBackground->setFrame(underline);
}
