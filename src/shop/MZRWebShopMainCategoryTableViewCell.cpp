/*
 * Draws a category row as a title with a line under it that is exactly as wide as the text. The
 * line is installed as the cell's selected background, so the inherited cell decides when it
 * shows, while the title's colour follows selection and highlight through one shared helper.
 * Layout lets the base class place everything first and then replaces the frames of the title and
 * the line.
 */
#include "MZRWebShopMainCategoryTableViewCell.h"

#include "GVKTheming.h"

#include "ui/Label.h"

MZRWebShopMainCategoryTableViewCell::MZRWebShopMainCategoryTableViewCell(Style style, const QString& reuseIdentifier)
    : MZRWebShopSubcategoryTableViewCell(style, reuseIdentifier)
{
    setFontClass(*textLabel(), QStringLiteral("FB4"));
    textLabel()->setHighlightedTextColor(gvk_colorWithName(QStringLiteral("CB2")));
    setCellAccessory(None);
    m_underlineView = new platform::ui::View;
    m_underlineView->setUserInteractionEnabled(false);
    m_underlineView->setBackgroundColor(gvk_colorWithName(QStringLiteral("CL3")));
    setSelectedBackgroundView(m_underlineView);
}

void MZRWebShopMainCategoryTableViewCell::setSelected(bool selected)
{
    // The base call comes first because the helper reads the new state back through isSelected().
    MZRWebShopSubcategoryTableViewCell::setSelected(selected);
    updateTitleHighlight();
}

void MZRWebShopMainCategoryTableViewCell::setHighlighted(bool highlighted)
{
    MZRWebShopSubcategoryTableViewCell::setHighlighted(highlighted);
    updateTitleHighlight();
}

void MZRWebShopMainCategoryTableViewCell::updateTitleHighlight()
{
    textLabel()->setHighlighted(isSelected() || isHighlighted());
}

void MZRWebShopMainCategoryTableViewCell::layoutSubviews()
{
    MZRWebShopSubcategoryTableViewCell::layoutSubviews();
    const double x = indentationLevel() * indentationWidth();
    platform::ui::Label* title = textLabel();
    const QSizeF size = title->sizeThatFits(QSizeF());
    // With a content height of 44 and a title 20 high, the title starts at y 12 and the line
    // covers y 32 to 34.
    title->setFrame(QRectF(x, (contentView()->bounds().height() - size.height()) / 2, size.width(), size.height()));
    m_underlineView->setFrame(QRectF(x, title->frame().bottom(), size.width(), 2));
    if (platform::ui::View* parent = m_underlineView->superview())
        parent->bringSubviewToFront(m_underlineView);
}
