/*
 * Puts a wish-list row into a list cell, sizes it for the device and, at each fill, adjusts the
 * row's availability bar and cart button after the base class has set the article.
 */
#include "MZRWishlistArticleListCollectionViewCell.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRUtils.h"
#include "MZRWishlistArticleListCellView.h"

MZRWishlistArticleListCollectionViewCell::MZRWishlistArticleListCollectionViewCell(const QRectF& frame)
    : MZRShopArticleListCollectionViewCell(MZRWishlistArticleListCellView::shopArticleListCellView(), frame)
{
}

QSizeF MZRWishlistArticleListCollectionViewCell::defaultCellSize()
{
    const double width = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(MZRShopTypeToys)->defaultListCellSize().width();
    return QSizeF(width, MZRUtils::isDeviceiPad() ? 213 : 198);
}

MZRWishlistArticleListCellView* MZRWishlistArticleListCollectionViewCell::wishlistArticleView() const
{
    // The cast holds because the constructor hands the base a row of this class.
    return static_cast<MZRWishlistArticleListCellView*>(articleView());
}

void MZRWishlistArticleListCollectionViewCell::prepareWithObject(const QVariant& object)
{
    // Declared first so that it ends last: the three calls below give one new accessible name.
    const MZRWishlistArticleListCellView::ContentChanges changes(*wishlistArticleView());
    MZRShopArticleListCollectionViewCell::prepareWithObject(object);
    wishlistArticleView()->updateAvailability();
    wishlistArticleView()->toggleShoppingButtonVisibility();
}
