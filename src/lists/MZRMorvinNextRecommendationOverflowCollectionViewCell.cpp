#include "MZRMorvinNextRecommendationOverflowCollectionViewCell.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRShopArticleGridCollectionViewCell.h"

namespace {
constexpr MZRShopType kBooks = MZRShopTypeBooks;
}

MZRMorvinNextRecommendationOverflowCollectionViewCell::MZRMorvinNextRecommendationOverflowCollectionViewCell(
    const QRectF& frame)
    : MZRMorvinNextRecommendationOverflowCollectionViewCell(cellShopType(), frame)
{
}

MZRMorvinNextRecommendationOverflowCollectionViewCell::MZRMorvinNextRecommendationOverflowCollectionViewCell(
    MZRShopType shopType, const QRectF& frame)
    : MZRMorvinNextRecommendationCollectionViewCell(
          shopType, MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(kBooks)->gridCellContentSize(), frame)
{
}

QSizeF MZRMorvinNextRecommendationOverflowCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    return MZRShopArticleGridCollectionViewCell::defaultCellSize(shopType);
}
