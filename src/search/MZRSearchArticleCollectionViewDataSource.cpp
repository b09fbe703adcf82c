/*
 * Supplies a search's articles to a collection view page by page. Totals, the question of whether
 * more exists, loading and resetting are all forwarded to the paging controller, so the paging
 * state lives there and not here. Building a cell decides whether its cover may use the network,
 * fills the cell, numbers it where positions are shown, and finally gives the list a chance to
 * load more.
 */
#include "MZRSearchArticleCollectionViewDataSource.h"

#include "MZRArticleCoverImageView.h"
#include "MZRCollectionViewCell.h"
#include "MZRCollectionViewCellPosition.h"
#include "MZRErrorTypes.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCollectionViewCell.h"
#include "MZRUtils.h"

#include "ui/CollectionView.h"

// A paging controller exists from the start because the term, option and paging calls dereference
// it directly; one passed to setPagingController() must not be null either.
MZRSearchArticleCollectionViewDataSource::MZRSearchArticleCollectionViewDataSource()
    : m_pagingController(MZRSearchPagingController::create())
{
}

MZRSearchArticleCollectionViewDataSource::~MZRSearchArticleCollectionViewDataSource() = default;

MZRFetchMoreArrayCollectionViewDataSource::LoadFailure
MZRSearchArticleCollectionViewDataSource::loadFailureKind(const platform::Error& error) const
{
    // Domain and code both have to match, as a code is only distinct within its domain; other
    // failures keep the base class's classification.
    if (error.domain() == kMZRArticleSearchErrorDomain
        && (error.code() == kMZREmptySearchTermErrorCode || error.code() == kMZRNoSearchTermErrorCode))
        return LoadFailure::ReportedElsewhere;
    return MZRFetchMoreArrayCollectionViewDataSource::loadFailureKind(error);
}

quint64 MZRSearchArticleCollectionViewDataSource::totalNumberOfItems() const
{
    // A negative total counts as zero; cast directly, -1 would become 18446744073709551615.
    return quint64(std::max<qint64>(0, m_pagingController->totalNumberOfArticles()));
}

bool MZRSearchArticleCollectionViewDataSource::isMoreDataAvailable() const
{
    return m_pagingController->moreArticlesAvailable();
}

void MZRSearchArticleCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    m_pagingController->nextShopArticlesWithCompletion(std::move(completion));
}

void MZRSearchArticleCollectionViewDataSource::resetPaging() { m_pagingController->reset(); }

qint64 MZRSearchArticleCollectionViewDataSource::lowTrafficCoverThreshold(bool tablet, bool landscape, bool listCells,
                                                                          qint64 itemsPerRow)
{
    // The result counts items, not rows: a portrait tablet with a grid of 4 columns gets 3 * 4 =
    // 12, so items 0 to 11 load their covers.
    if (tablet) {
        if (listCells)
            return (landscape ? 2 : 4) * itemsPerRow;
        return (landscape ? 1 : 3) * itemsPerRow;
    }
    // The condition is (listCells && !landscape): on a phone only portrait list cells get two
    // rows, the other combinations one.
    return (listCells && !landscape ? 2 : 1) * itemsPerRow;
}

platform::ui::CollectionViewCell* MZRSearchArticleCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        collectionView.dequeueReusableCellWithReuseIdentifier(cellReuseIdentifier(), indexPath);
    auto* grid = qobject_cast<MZRShopArticleGridCollectionViewCell*>(cell);
    auto* list = qobject_cast<MZRShopArticleListCollectionViewCell*>(cell);
    if (grid || list) {
        // Stays true outside low-traffic mode and is written to the cover either way; a reused
        // cell would otherwise keep the refusal set for an earlier item.
        bool loadCover = true;
        if (m_lowTrafficMode)
            loadCover = indexPath.item() < lowTrafficCoverThreshold(MZRUtils::isDeviceiPad(),
                                                                    MZRUtils::isInLandscapeOrientation(), list != nullptr,
                                                                    m_numberOfItemsPerRow);
        MZRArticleCoverImageView* cover = grid ? (grid->articleView() ? grid->articleView()->coverImageView() : nullptr)
                                               : (list->articleView() ? list->articleView()->coverImageView() : nullptr);
        // Comes before prepareWithObject(), so the permission is already decided when the cell
        // receives its article.
        if (cover)
            cover->setShouldLoadCoverFromNetwork(loadCover);
        auto* preparing = dynamic_cast<MZRCollectionViewCell*>(cell);
        preparing->prepareWithObject(objectForIndexPath(indexPath));
        // Positions count from 1, so item 0 is given 1.
        if (showsArticlePosition())
            if (auto* positioned = dynamic_cast<MZRCollectionViewCellPosition*>(cell))
                positioned->setCollectionViewPosition(static_cast<quint64>(indexPath.item()) + 1);
    }
    // Called for every cell built, even one of neither kind, since this is where scrolling to the
    // end asks for the next page.
    loadMoreIfLastItem(indexPath);
    return cell;
}
