#pragma once

#include "MZRShopArticleGridCollectionViewCell.h"

class MZRRecommendationCellView;

// A cell of the recommendation grids: its article view is a recommendation view.
class MZRRecommendationCollectionViewCell : public MZRShopArticleGridCollectionViewCell {
    Q_OBJECT

public:
    explicit MZRRecommendationCollectionViewCell(const QRectF& frame = QRectF());
    explicit MZRRecommendationCollectionViewCell(MZRShopType shopType, const QRectF& frame = QRectF());

    MZRRecommendationCellView* recommendationView() const;

    void prepareForReuse() override;
};
