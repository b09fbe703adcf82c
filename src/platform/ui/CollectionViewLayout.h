#pragma once

#include "ui/CollectionViewLayoutAttributes.h"

#include <QList>
#include <QRectF>

namespace platform::ui {

class CollectionView;

// Places the elements of a collection view. The collection view calls
// prepareLayout() when the layout is invalid (after invalidateLayout(), a reload or
// a size change the layout cares about), then asks for the content size and for the
// attributes of the elements in the rectangle it shows.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout();

    CollectionView* collectionView() const { return m_collectionView; }

    virtual void prepareLayout() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual QList<LayoutAttributesPtr> layoutAttributesForElementsInRect(const QRectF& rect) const = 0;
    virtual LayoutAttributesPtr layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const = 0;
    virtual LayoutAttributesPtr layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                           const IndexPath& indexPath) const = 0;
    // Whether a change of the collection view's bounds to these bounds needs a new
    // preparation; scrolling alone never does.
    virtual bool shouldInvalidateLayoutForBoundsSize(const QSizeF& newSize) const;

    // The attributes objects this layout makes (its attributes class).
    virtual LayoutAttributesPtr makeLayoutAttributes() const;

    // Asks for a new preparation before the next layout pass of the collection view.
    void invalidateLayout();
    bool isPrepared() const { return m_prepared; }

private:
    friend class CollectionView;
    void setCollectionView(CollectionView* collectionView) { m_collectionView = collectionView; }

    CollectionView* m_collectionView = nullptr;
    bool m_prepared = false;
};

} // namespace platform::ui
