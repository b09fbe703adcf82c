/*
 * Adapts an author paging controller to the collection view and keeps no search or paging state of
 * its own: sorting, totals and page loads all go through the controller. Handing out a cell also
 * drives the paging, since each request ends with a check whether the last item was reached.
 */
#include "MZRAuthorArticlesCollectionViewDataSource.h"

#include "MZRArticleCoverImageView.h"
#include "MZRCollectionViewCell.h"
#include "MZRSearchConstants.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCollectionViewCell.h"

#include "ui/CollectionView.h"

MZRAuthorArticlesCollectionViewDataSource::MZRAuthorArticlesCollectionViewDataSource()
    : m_pagingController(MZRAuthorSearchPagingController::create())
{
}

MZRAuthorArticlesCollectionViewDataSource::~MZRAuthorArticlesCollectionViewDataSource() = default;

QString MZRAuthorArticlesCollectionViewDataSource::sortOption() const
{
    const auto& options = m_pagingController->searchOptions();
    // Absent options and a missing sort entry both read as an empty string.
    return options ? options->value(kMZRSearchScopeSorting).toString() : QString();
}

void MZRAuthorArticlesCollectionViewDataSource::setSortOption(const QString& sortOption)
{
    // Replaces the whole option map, so any other entry set on the controller is dropped.
    m_pagingController->setSearchOptions(QVariantMap{{kMZRSearchScopeSorting, sortOption}});
}

quint64 MZRAuthorArticlesCollectionViewDataSource::totalNumberOfItems() const
{
    // A negative total counts as 0. Without the clamp, -1 would turn into 18446744073709551615 in
    // the unsigned result.
    return quint64(std::max<qint64>(0, m_pagingController->totalNumberOfArticles()));
}

bool MZRAuthorArticlesCollectionViewDataSource::isMoreDataAvailable() const
{
    return m_pagingController->moreArticlesAvailable();
}

void MZRAuthorArticlesCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    m_pagingController->nextShopArticlesWithCompletion(std::move(completion));
}

void MZRAuthorArticlesCollectionViewDataSource::resetPaging() { m_pagingController->reset(); }

platform::ui::CollectionViewCell* MZRAuthorArticlesCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        collectionView.dequeueReusableCellWithReuseIdentifier(cellReuseIdentifier(), indexPath);
    auto* grid = qobject_cast<MZRShopArticleGridCollectionViewCell*>(cell);
    auto* list = qobject_cast<MZRShopArticleListCollectionViewCell*>(cell);
    // A cell of another type is returned unprepared, but it still takes part in the loading check
    // below.
    if (grid || list) {
        MZRArticleCoverImageView* cover = grid ? (grid->articleView() ? grid->articleView()->coverImageView() : nullptr)
                                               : (list->articleView() ? list->articleView()->coverImageView() : nullptr);
        // The cover is allowed to use the network before the article is handed over, so the
        // setting is in place when the cell is prepared.
        if (cover)
            cover->setShouldLoadCoverFromNetwork(true);
        if (auto* preparing = dynamic_cast<MZRCollectionViewCell*>(cell))
            preparing->prepareWithObject(objectForIndexPath(indexPath));
    }
    // Otherwise the footer would spin for good: only the pager would ask for more.
    loadMoreIfLastItem(indexPath);
    return cell;
}
