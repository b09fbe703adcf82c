/*
 * Takes over the plain recommendation cell with a larger or smaller view, sized by the book
 * layout's grid content, and puts that view, the bookseller image and its mask in place on each
 * layout pass.
 */
#include "MZRMorvinNextRecommendationOverflowCollectionViewCell.h"

#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRRecommendationCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"

#include <algorithm>

namespace {
constexpr MZRShopType kBooks = MZRShopTypeBooks;
}

MZRMorvinNextRecommendationOverflowCollectionViewCell::MZRMorvinNextRecommendationOverflowCollectionViewCell(
    const QRectF& frame)
    : MZRMorvinNextRecommendationOverflowCollectionViewCell(cellShopType(), frame)
{
}

// The shop type goes on to the base, but the view's size comes from the book layout for any type,
// while defaultCellSize follows the type it is given.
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

void MZRMorvinNextRecommendationOverflowCollectionViewCell::layoutSubviews()
{
    MZRMorvinNextRecommendationCollectionViewCell::layoutSubviews();
    MZRRecommendationCellView* view = recommendationView();
    // Without a layout frame the bounds give the width. A cell 130 wide with a view of 110 puts
    // the view at x = 10; a view wider than the cell stays at 0 instead of going negative.
    const double width = layoutFrame().isEmpty() ? bounds().width() : layoutFrame().width();
    view->setFrame(QRectF(QPointF(std::max(0.0, (width - view->frame().width()) / 2), 0), view->frame().size()));
    view->booksellerImageView()->setFrame(overhangArea());
    updateOverhangMask();
}
