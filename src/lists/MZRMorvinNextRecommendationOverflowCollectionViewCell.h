#pragma once

#include "MZRMorvinNextRecommendationCollectionViewCell.h"

// The recommendation cell of the full list of linked works: an article grid cell with a
// recommendation view of the book layout's size.
class MZRMorvinNextRecommendationOverflowCollectionViewCell : public MZRMorvinNextRecommendationCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRMorvinNextRecommendationOverflowCollectionViewCell(const QRectF& frame = QRectF());
    explicit MZRMorvinNextRecommendationOverflowCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // The article grid's cell size for the list's shop type.
    static QSizeF defaultCellSize(MZRShopType shopType = MZRShopTypeBooks);

protected:
    // The grid widens its cells to fill a row: the view is centred across, as the article
    // grid's are.
    void layoutSubviews() override;
};
