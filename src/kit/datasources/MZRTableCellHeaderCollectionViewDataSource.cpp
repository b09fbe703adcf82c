/*
 * Adds page-state handling and a header and footer to a fetch-more list. The paging info, which is
 * never null here, answers whether more can be fetched, while displayData() decides the item count
 * and whether the header and footer are hidden. The header's title comes from the header delegate,
 * and the footer view comes from the base class.
 */
#include "MZRTableCellHeaderCollectionViewDataSource.h"

#include "MZRDefaultReuseIdentifier.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRPagingInfo.h"
#include "MZRTableCellHeaderCollectionViewCell.h"

#include "foundation/LocalizedStrings.h"
#include "ui/CollectionView.h"

MZRTableCellHeaderCollectionViewDataSource::MZRTableCellHeaderCollectionViewDataSource()
    : m_pagingInfo(std::make_shared<MZRPagingInfo>())
{
    // m_pagingInfo is already made at this point. A virtual call from a constructor reaches this
    // class's overrides, not those of a subclass.
    resetData();
}

void MZRTableCellHeaderCollectionViewDataSource::setPagingInfo(std::shared_ptr<MZRPagingInfo> pagingInfo)
{
    // Null is swapped for a fresh object because resetPaging() and isMoreDataAvailable()
    // dereference the pointer unchecked.
    m_pagingInfo = pagingInfo ? std::move(pagingInfo) : std::make_shared<MZRPagingInfo>();
}

void MZRTableCellHeaderCollectionViewDataSource::resetPaging()
{
    // The next page is currentPage + 1, so -1 leads to page 0. The flag goes to true because no
    // answer has yet said otherwise.
    m_pagingInfo->setCurrentPage(-1);
    m_pagingInfo->setNextPageAvailable(true);
}

bool MZRTableCellHeaderCollectionViewDataSource::isMoreDataAvailable() const
{
    return m_pagingInfo->isNextPageAvailable();
}

quint64 MZRTableCellHeaderCollectionViewDataSource::totalNumberOfItems() const
{
    // Counts the items held now, not a total reported by the server.
    return static_cast<quint64>(displayData().size());
}

QString MZRTableCellHeaderCollectionViewDataSource::loadMoreButtonTitle() const
{
    return platform::localizedString(QStringLiteral("article_detail_load_more_bookseller_reviews"));
}

platform::ui::CollectionReusableView* MZRTableCellHeaderCollectionViewDataSource::viewForSupplementaryElementOfKind(
    platform::ui::CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    const bool empty = displayData().isEmpty();
    if (kind == platform::ui::CollectionView::elementKindSectionHeader) {
        platform::ui::CollectionReusableView* view = collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, mzr_defaultReuseIdentifier<MZRTableCellHeaderCollectionViewCell>(), indexPath);
        auto* header = qobject_cast<MZRTableCellHeaderCollectionViewCell*>(view);
        Q_ASSERT_X(header, "viewForSupplementaryElementOfKind",
                   "Register MZRTableCellHeaderCollectionViewCell for the header kind");
        if (!header)
            return view;
        if (m_headerCellDelegate) {
            const QString title =
                m_headerCellDelegate->tableCellHeaderCollectionViewCellTitleForHeaderAtIndexPath(*header, indexPath);
            // Only a null title skips the preparation; an empty one is still passed on.
            if (!title.isNull())
                header->prepareWithObject(title);
        }
        header->setOutlineOption(MZRTableItemCollectionViewCell::OutlineTop | MZRTableItemCollectionViewCell::OutlineBottom);
        // Set even when null, so a reused header does not keep an earlier delegate.
        header->setDelegate(m_headerCellDelegate);
        header->setInsets(QMarginsF(10, 0, 10, 0));
        header->setHidden(empty);
        return header;
    }
    if (kind == platform::ui::CollectionView::elementKindSectionFooter) {
        platform::ui::CollectionReusableView* footer =
            MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
        // A first page that brought nothing while the server has more (a page of only
        // customer reviews) shows no row that could ask for the next: its button does.
        if (footer)
            footer->setHidden(empty && !(isWaitingAfterAnEmptyPage() && isMoreDataAvailable()));
        return footer;
    }
    return nullptr;
}
