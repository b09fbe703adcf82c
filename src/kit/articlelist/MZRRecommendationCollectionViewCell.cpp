#include "MZRRecommendationCollectionViewCell.h"

#include "MZRRecommendationCellView.h"

MZRRecommendationCollectionViewCell::MZRRecommendationCollectionViewCell(const QRectF& frame)
    : MZRRecommendationCollectionViewCell(cellShopType(), frame)
{
}

MZRRecommendationCollectionViewCell::MZRRecommendationCollectionViewCell(MZRShopType shopType, const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(shopType, new MZRRecommendationCellView(), frame)
{
}

MZRRecommendationCellView* MZRRecommendationCollectionViewCell::recommendationView() const
{
    return static_cast<MZRRecommendationCellView*>(articleView());
}

void MZRRecommendationCollectionViewCell::prepareForReuse()
{
    MZRShopArticleGridCollectionViewCell::prepareForReuse();
    recommendationView()->prepareForReuse();
}
