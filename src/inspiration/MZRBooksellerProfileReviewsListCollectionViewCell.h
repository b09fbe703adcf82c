#pragma once

#include "MZRShopArticleListCollectionViewCell.h"

class MZRBooksellerProfileReviewsListCellView;

// The list cell of a bookseller profile: one reviewed article with the review's excerpt.
class MZRBooksellerProfileReviewsListCollectionViewCell : public MZRShopArticleListCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRBooksellerProfileReviewsListCollectionViewCell(const QRectF& frame = QRectF());
    // The row is the same for every shop type.
    explicit MZRBooksellerProfileReviewsListCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // Tablet 450 x 250; phone 600 x 230 in landscape, 320 x 350 in portrait.
    static QSizeF defaultCellSize();
    static QSizeF defaultCellSize(MZRShopType shopType)
    {
        (void)shopType;
        return defaultCellSize();
    }

    MZRBooksellerProfileReviewsListCellView* reviewsArticleView() const;

    // The separators of the layout, less the left one on the tablet and the right one on
    // the phone, where the rows meet the screen's edge.
    void applyLayoutAttributes(const platform::ui::CollectionViewLayoutAttributes& attributes) override;
};
