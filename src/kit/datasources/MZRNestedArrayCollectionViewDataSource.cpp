/*
 * Serves a collection view from a list of lists, the outer index being the section and the inner
 * one the item. Counts and lookups both read displayData() afresh, so positions agree only while
 * that data stays the same. The reverse search goes section by section and stops at the first
 * match.
 */
#include "MZRNestedArrayCollectionViewDataSource.h"

#include "MZRObjectEquality.h"

using platform::ui::IndexPath;

QVariant MZRNestedArrayCollectionViewDataSource::objectForIndexPath(const IndexPath& indexPath) const
{
    // Both value() calls check bounds, so a section or item out of range yields an invalid
    // QVariant.
    return displayData().value(indexPath.section()).toList().value(indexPath.item());
}

std::optional<IndexPath> MZRNestedArrayCollectionViewDataSource::indexPathForObject(const QVariant& object) const
{
    for (qsizetype section = 0; section < displayData().size(); ++section) {
        const qsizetype item = mzr_indexOfObject(displayData().at(section).toList(), object);
        if (item >= 0)
            return IndexPath::forItem(item, section);
    }
    return std::nullopt;
}

qsizetype MZRNestedArrayCollectionViewDataSource::numberOfSectionsInCollectionView(
    platform::ui::CollectionView& collectionView)
{
    (void)collectionView;
    return displayData().size();
}

qsizetype MZRNestedArrayCollectionViewDataSource::numberOfItemsInSection(platform::ui::CollectionView& collectionView,
                                                                         qsizetype section)
{
    (void)collectionView;
    return displayData().value(section).toList().size();
}
