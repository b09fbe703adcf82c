/*
 * Defaults for layouts: size changes keep the preparation, and attributes are of the base class.
 */
#include "ui/CollectionViewLayout.h"

#include "ui/CollectionView.h"

namespace platform::ui {

CollectionViewLayout::~CollectionViewLayout() = default;

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const
{
    Q_UNUSED(newSize);
    return false;
}

LayoutAttributesPtr CollectionViewLayout::makeLayoutAttributes() const
{
    return std::make_shared<CollectionViewLayoutAttributes>();
}

void CollectionViewLayout::invalidateLayout()
{
    // Cleared even without a view, so a detached layout also counts as unprepared.
    m_prepared = false;
    if (m_collectionView)
        m_collectionView->setNeedsLayout();
}

} // namespace platform::ui
