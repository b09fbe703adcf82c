/*
 * Answers a collection view's questions from one list, using the item number as the list index and
 * ignoring the section. A cell is dequeued by the shared reuse identifier, filled from its object,
 * and then given its position if that is wanted. Paths are translated both ways, so a path made
 * here from an object leads back to an equal object while the list is unchanged.
 */
#include "MZRArrayCollectionViewDataSource.h"

#include "MZRCollectionViewCell.h"
#include "MZRCollectionViewCellPosition.h"
#include "MZRObjectEquality.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"

using platform::ui::IndexPath;

QVariant MZRArrayCollectionViewDataSource::objectForIndexPath(const IndexPath& indexPath) const
{
    // An index outside the list gives an invalid QVariant instead of failing.
    return m_displayData.value(indexPath.item());
}

std::optional<IndexPath> MZRArrayCollectionViewDataSource::indexPathForObject(const QVariant& object) const
{
    const qsizetype item = mzr_indexOfObject(m_displayData, object);
    if (item < 0)
        return std::nullopt;
    return IndexPath::forItem(item, 0);
}

qsizetype MZRArrayCollectionViewDataSource::numberOfItemsInSection(platform::ui::CollectionView& collectionView,
                                                                   qsizetype section)
{
    (void)collectionView;
    (void)section;
    return m_displayData.size();
}

platform::ui::CollectionViewCell* MZRArrayCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        collectionView.dequeueReusableCellWithReuseIdentifier(cellReuseIdentifier(), indexPath);
    // A cell without this interface is returned as dequeued, with neither object nor position.
    if (auto* preparing = dynamic_cast<MZRCollectionViewCell*>(cell)) {
        preparing->prepareWithObject(objectForIndexPath(indexPath));
        if (m_showsArticlePosition) {
            if (auto* positioned = dynamic_cast<MZRCollectionViewCellPosition*>(cell))
                positioned->setCollectionViewPosition(static_cast<quint64>(indexPath.item()) + 1);
        }
    }
    return cell;
}

QString MZRArrayCollectionViewDataSource::debugDescription() const
{
    return QStringLiteral("<MZRArrayCollectionViewDataSource: 0x%1>, %2 items")
        .arg(QString::number(reinterpret_cast<quintptr>(this), 16), QString::number(m_displayData.size()));
}
