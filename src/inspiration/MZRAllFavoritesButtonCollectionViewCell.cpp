/*
 * Fills a collection view cell with one tinted button, created once and framed again on each
 * layout pass.
 */
#include "MZRAllFavoritesButtonCollectionViewCell.h"

#include "GVKTheming.h"

#include "ui/Button.h"

MZRAllFavoritesButtonCollectionViewCell::MZRAllFavoritesButtonCollectionViewCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    m_actionButton = new platform::ui::Button;
    m_actionButton->setTitleColor(platform::ui::Color::whiteColor());
    m_actionButton->setBackgroundColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    contentView()->addSubview(m_actionButton);
}

void MZRAllFavoritesButtonCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    // Full width, with 6 free above and below: bounds 50 high give a button 38 high.
    m_actionButton->setFrame(bounds().adjusted(0, 6, 0, -6));
}
