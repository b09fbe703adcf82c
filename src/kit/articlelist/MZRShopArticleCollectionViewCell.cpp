/*
 * Gives article cells a shared shop type and takes their outline from the layout. The shop type is
 * one process-wide value behind cellShopType() and setCellShopType(). applyLayoutAttributes() lets
 * the separator base class take its part first, then looks for outline options and asks for a new
 * layout.
 */
#include "MZRShopArticleCollectionViewCell.h"

#include "MZROutlineCollectionViewCellLayoutAttributes.h"

namespace {

MZRShopType& classWideShopType()
{
    static MZRShopType shopType = MZRShopTypeToys;
    return shopType;
}

} // namespace

MZRShopArticleCollectionViewCell::MZRShopArticleCollectionViewCell(const QRectF& frame)
    : MZRSeparatorCollectionViewCell(frame)
{
}

MZRShopType MZRShopArticleCollectionViewCell::cellShopType() { return classWideShopType(); }

void MZRShopArticleCollectionViewCell::setCellShopType(MZRShopType shopType)
{
    if (classWideShopType() != shopType)
        classWideShopType() = shopType;
}

QSizeF MZRShopArticleCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    (void)shopType;
    return QSizeF(0, 0);
}

void MZRShopArticleCollectionViewCell::applyLayoutAttributes(
    const platform::ui::CollectionViewLayoutAttributes& attributes)
{
    MZRSeparatorCollectionViewCell::applyLayoutAttributes(attributes);
    // The cast yields null for attributes of another kind, so the outline set earlier stays.
    if (const auto* outlined = dynamic_cast<const MZROutlineCollectionViewCellLayoutAttributes*>(&attributes))
        setOutlineOption(outlined->outlineOptions());
    setNeedsLayout();
}

void MZRShopArticleCollectionViewCell::prepareWithObject(const QVariant& object) { (void)object; }
