/*
 * Wraps the review row in a collection cell: the constructor hands the base a new row, and the
 * cell adds only its size per device and its separators.
 */
#include "MZRBooksellerProfileReviewsListCollectionViewCell.h"

#include "MZRBooksellerProfileReviewsListCellView.h"
#include "MZRUtils.h"

namespace {

constexpr uint kOutlineLeft = 4;
constexpr uint kOutlineRight = 8;

} // namespace

MZRBooksellerProfileReviewsListCollectionViewCell::MZRBooksellerProfileReviewsListCollectionViewCell(const QRectF& frame)
    : MZRShopArticleListCollectionViewCell(MZRBooksellerProfileReviewsListCellView::shopArticleListCellView(), frame)
{
}

MZRBooksellerProfileReviewsListCollectionViewCell::MZRBooksellerProfileReviewsListCollectionViewCell(MZRShopType shopType,
                                                                                                   const QRectF& frame)
    : MZRBooksellerProfileReviewsListCollectionViewCell(frame)
{
    (void)shopType;
}

QSizeF MZRBooksellerProfileReviewsListCollectionViewCell::defaultCellSize()
{
    // The device is asked before the orientation, so a tablet has one size both ways up.
    if (MZRUtils::isDeviceiPad())
        return QSizeF(450, 250);
    return MZRUtils::isInLandscapeOrientation() ? QSizeF(600, 230) : QSizeF(320, 350);
}

MZRBooksellerProfileReviewsListCellView* MZRBooksellerProfileReviewsListCollectionViewCell::reviewsArticleView() const
{
    // The cast relies on the constructor, which gives the base a row of just this type.
    return static_cast<MZRBooksellerProfileReviewsListCellView*>(articleView());
}

void MZRBooksellerProfileReviewsListCollectionViewCell::applyLayoutAttributes(
    const platform::ui::CollectionViewLayoutAttributes& attributes)
{
    MZRShopArticleListCollectionViewCell::applyLayoutAttributes(attributes);
    // Clears one bit after the base has applied the attributes. With 15 set, the tablet keeps 11
    // and the phone 7.
    setOutlineOption(outlineOption() & ~(MZRUtils::isDeviceiPad() ? kOutlineLeft : kOutlineRight));
}
