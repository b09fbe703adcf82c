/*
 * Builds a collection view of the screen's size as the root view and makes itself its data source
 * and delegate.
 */
#include "ui/CollectionViewController.h"

#include "foundation/Device.h"

#include <utility>

namespace platform::ui {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewLayout> layout, QObject* parent)
    : ViewController(parent), m_layout(std::move(layout))
{
}

// The unchecked cast relies on loadView() having set a CollectionView; an override must do the
// same.
CollectionView* CollectionViewController::collectionView() { return static_cast<CollectionView*>(view()); }

void CollectionViewController::loadView()
{
    auto* collection = new CollectionView(QRectF(QPointF(), Device::screenSize()), m_layout);
    collection->setDataSource(this);
    collection->setDelegate(this);
    setView(collection);
}

qsizetype CollectionViewController::numberOfItemsInSection(CollectionView&, qsizetype) { return 0; }

CollectionViewCell* CollectionViewController::cellForItemAtIndexPath(CollectionView&, const IndexPath&)
{
    // Reporting items in a subclass means overriding this as well.
    return nullptr;
}

} // namespace platform::ui
