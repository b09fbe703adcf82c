#pragma once

#include "MZRShopArticleListCollectionViewCell.h"

class MZRWishlistArticleListCellView;

// The wish list's cell in list mode: a wish-list row that fills it.
class MZRWishlistArticleListCollectionViewCell : public MZRShopArticleListCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRWishlistArticleListCollectionViewCell(const QRectF& frame = QRectF());

    // As wide as the list row of the shop-type-6 layout; 213 high on the tablet, 198 on
    // the phone.
    static QSizeF defaultCellSize();

    MZRWishlistArticleListCellView* wishlistArticleView() const;

    // The article, then whether the availability row and the cart button show for it.
    void prepareWithObject(const QVariant& object) override;
};
