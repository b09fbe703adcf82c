#pragma once

#include "MZRRecommendationCollectionViewCell.h"

// A linked-works recommendation below the wish list: cover, stars, price and the avatar
// of the bookseller behind the link, which reaches past the cell's edge and takes
// touches there too. Drawn without outline lines.
class MZRMorvinNextRecommendationCollectionViewCell : public MZRRecommendationCollectionViewCell {
    Q_OBJECT

public:
    static constexpr double kMetaDataHeight = 25;
    static constexpr double kMetadataSpacing = 4;

    explicit MZRMorvinNextRecommendationCollectionViewCell(const QRectF& frame = QRectF());
    explicit MZRMorvinNextRecommendationCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    // 110 x 170 on a tablet, 90 x 155 on a phone, whatever the shop type.
    static QSizeF defaultCellSize(MZRShopType shopType = MZRShopTypeBooks);

    void applyLayoutAttributes(const platform::ui::CollectionViewLayoutAttributes& attributes) override;

protected:
    // For the variant: a view of its own size.
    MZRMorvinNextRecommendationCollectionViewCell(MZRShopType shopType, const QSizeF& viewSize, const QRectF& frame);
};
