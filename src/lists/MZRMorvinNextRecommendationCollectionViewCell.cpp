/*
 * Builds the cell's recommendation view and leaves the rest to the base cell. The constructors
 * hand over to one another: the first adds the shop type, the second the view size, and the last
 * makes the view and passes it to the base. A derived cell enters at the last one with a size of
 * its own.
 */
#include "MZRMorvinNextRecommendationCollectionViewCell.h"

#include "MZROutlineCollectionViewCellLayoutAttributes.h"
#include "MZRRecommendationCellView.h"

#include "foundation/Device.h"

namespace {

// Runs while the base's constructor arguments are evaluated, before the cell exists, so it must
// stay a free function that uses no member of the cell.
MZRRecommendationCellView* makeView(const QSizeF& size)
{
    auto* view = new MZRRecommendationCellView(QRectF(QPointF(), size));
    view->setMetadataSpacing(MZRMorvinNextRecommendationCollectionViewCell::kMetadataSpacing);
    view->setMetaDataHeight(MZRMorvinNextRecommendationCollectionViewCell::kMetaDataHeight);
    return view;
}

// The view leaves 10 points under the price free within the cell.
QSizeF rowViewSize()
{
    // Asked without a shop type, and a derived class's own defaultCellSize is not seen here. The
    // 110 x 170 tablet cell gives a view of 110 x 160, the 90 x 155 phone cell one of 90 x 145.
    const QSizeF cell = MZRMorvinNextRecommendationCollectionViewCell::defaultCellSize();
    return QSizeF(cell.width(), cell.height() - 10);
}

} // namespace

MZRMorvinNextRecommendationCollectionViewCell::MZRMorvinNextRecommendationCollectionViewCell(const QRectF& frame)
    : MZRMorvinNextRecommendationCollectionViewCell(cellShopType(), frame)
{
}

MZRMorvinNextRecommendationCollectionViewCell::MZRMorvinNextRecommendationCollectionViewCell(MZRShopType shopType,
                                                                                           const QRectF& frame)
    : MZRMorvinNextRecommendationCollectionViewCell(shopType, rowViewSize(), frame)
{
}

MZRMorvinNextRecommendationCollectionViewCell::MZRMorvinNextRecommendationCollectionViewCell(MZRShopType shopType,
                                                                                           const QSizeF& viewSize,
                                                                                           const QRectF& frame)
    : MZRRecommendationCollectionViewCell(shopType, makeView(viewSize), frame)
{
}

QSizeF MZRMorvinNextRecommendationCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    (void)shopType;
    return platform::Device::isPad() ? QSizeF(110, 170) : QSizeF(90, 155);
}

void MZRMorvinNextRecommendationCollectionViewCell::applyLayoutAttributes(
    const platform::ui::CollectionViewLayoutAttributes& attributes)
{
    // The base goes first so that 0 is the last outline option set, whatever the attributes bring.
    MZRRecommendationCollectionViewCell::applyLayoutAttributes(attributes);
    setOutlineOption(0);
}
