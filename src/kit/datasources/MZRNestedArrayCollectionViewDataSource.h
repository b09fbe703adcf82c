#pragma once

#include "MZRArrayCollectionViewDataSource.h"

// An array of arrays, one inner array (a QVariantList) per section; a shown position
// counts within its section.
class MZRNestedArrayCollectionViewDataSource : public MZRArrayCollectionViewDataSource {
public:
    QVariant objectForIndexPath(const platform::ui::IndexPath& indexPath) const override;
    std::optional<platform::ui::IndexPath> indexPathForObject(const QVariant& object) const override;

    qsizetype numberOfSectionsInCollectionView(platform::ui::CollectionView& collectionView) override;
    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
};
