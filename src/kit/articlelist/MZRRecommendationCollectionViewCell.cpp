#include "MZRRecommendationCollectionViewCell.h"

#include "MZRAppearance.h"
#include "MZRRecommendationCellView.h"

#include "ui/Button.h"

namespace {

// Room for the avatar's touch padding past the right edge.
constexpr double kOverhang = 8;

MZRRecommendationCellView* makeView()
{
    auto* view = new MZRRecommendationCellView(QRectF(QPointF(), MZRAppearance::recommendationCellSize()));
    view->setMetaDataHeight(MZRRecommendationCollectionViewCell::kMetaDataHeight);
    view->setMetadataSpacing(MZRRecommendationCollectionViewCell::kMetadataSpacing);
    return view;
}

} // namespace

MZRRecommendationCollectionViewCell::MZRRecommendationCollectionViewCell(const QRectF& frame)
    : MZRRecommendationCollectionViewCell(cellShopType(), frame)
{
}

MZRRecommendationCollectionViewCell::MZRRecommendationCollectionViewCell(MZRShopType shopType, const QRectF& frame)
    : MZRRecommendationCollectionViewCell(shopType, makeView(), frame)
{
}

MZRRecommendationCollectionViewCell::MZRRecommendationCollectionViewCell(MZRShopType shopType,
                                                                         MZRRecommendationCellView* view,
                                                                         const QRectF& frame)
    : MZRShopArticleGridCollectionViewCell(shopType, view, frame)
{
    // Widgets are cut at their parent's edge: the avatar lives in the cell, whose frame
    // takes the overhang, rather than in the cover area.
    addSubview(recommendationView()->booksellerImageView());
}

QSizeF MZRRecommendationCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    (void)shopType;
    return MZRAppearance::recommendationCellSize();
}

MZRRecommendationCellView* MZRRecommendationCollectionViewCell::recommendationView() const
{
    return static_cast<MZRRecommendationCellView*>(articleView());
}

platform::ui::Button* MZRRecommendationCollectionViewCell::booksellerProfileButton() const
{
    return recommendationView()->booksellerButton();
}

void MZRRecommendationCollectionViewCell::prepareForReuse()
{
    MZRShopArticleGridCollectionViewCell::prepareForReuse();
    recommendationView()->prepareForReuse();
}

QMarginsF MZRRecommendationCollectionViewCell::overhang() const { return QMarginsF(0, 0, kOverhang, kOverhang); }

QRectF MZRRecommendationCollectionViewCell::overhangArea() const
{
    // The avatar's place, shown or not: the shape does not follow each reviewer, and it
    // is known before the view has laid out.
    const MZRRecommendationCellView* view = recommendationView();
    return view->booksellerImageFrame().translated(view->frame().topLeft());
}

void MZRRecommendationCollectionViewCell::layoutSubviews()
{
    MZRShopArticleGridCollectionViewCell::layoutSubviews();
    recommendationView()->setFrame(QRectF(QPointF(), recommendationView()->frame().size()));
    recommendationView()->booksellerImageView()->setFrame(overhangArea());
    bringSubviewToFront(recommendationView()->booksellerImageView());
    updateOverhangMask();
}
