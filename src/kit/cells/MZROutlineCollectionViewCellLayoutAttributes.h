#pragma once

#include "ui/CollectionViewLayoutAttributes.h"

// Layout attributes that carry a cell's outline option mask (1 top, 2 bottom, 4 left,
// 8 right) from the article layout to the cell.
class MZROutlineCollectionViewCellLayoutAttributes : public platform::ui::CollectionViewLayoutAttributes {
public:
    MZROutlineCollectionViewCellLayoutAttributes() = default;

    uint outlineOptions() const { return m_outlineOptions; }
    void setOutlineOptions(uint options) { m_outlineOptions = options; }

    platform::ui::LayoutAttributesPtr copy() const override;
    bool isEqual(const platform::ui::CollectionViewLayoutAttributes& other) const override;
    // hash() stays the inherited one: attributes that are equal have equal masks.

private:
    uint m_outlineOptions = 0;
};
