#pragma once

#include "ui/IndexPath.h"

#include <QString>

namespace platform::ui {

class CollectionView;
class CollectionViewCell;
class CollectionReusableView;

// Where a collection view gets its counts and views. Cells and supplementary views
// come from the collection view's dequeue calls.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual qsizetype numberOfSectionsInCollectionView(CollectionView& collectionView)
    {
        (void)collectionView;
        return 1;
    }
    virtual qsizetype numberOfItemsInSection(CollectionView& collectionView, qsizetype section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) = 0;
    // A header or footer the layout asks for; nullptr shows nothing there.
    virtual CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView& collectionView,
                                                                      const QString& kind, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};

} // namespace platform::ui
