/*
 * Carries the outline mask through copying and comparing, so that a copy keeps it and a change of
 * mask alone makes two attributes unequal.
 */
#include "MZROutlineCollectionViewCellLayoutAttributes.h"

#include <memory>

platform::ui::LayoutAttributesPtr MZROutlineCollectionViewCellLayoutAttributes::copy() const
{
    auto attributes = std::make_shared<MZROutlineCollectionViewCellLayoutAttributes>();
    copyBaseValuesTo(*attributes);
    attributes->m_outlineOptions = m_outlineOptions;
    return attributes;
}

bool MZROutlineCollectionViewCellLayoutAttributes::isEqual(const platform::ui::CollectionViewLayoutAttributes& other) const
{
    // Attributes of another type give null here and so count as unequal.
    const auto* outline = dynamic_cast<const MZROutlineCollectionViewCellLayoutAttributes*>(&other);
    return outline && platform::ui::CollectionViewLayoutAttributes::isEqual(other)
        && m_outlineOptions == outline->m_outlineOptions;
}
