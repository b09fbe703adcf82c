/*
 * Feeds the grid page by page from a paging controller and adds booksellers to the cells the base
 * makes. For each recommendation cell the article's work is looked up in the links paged so far,
 * and the id found goes to the record store, which fills the view now or later. A press on the
 * avatar travels from the view to this object and on to the delegate. Paging state and records are
 * reset together, so neither outlives the list it belongs to.
 */
#include "MZRMorvinNextWishlistReommendationsCollectionViewDataSource.h"

#include "MZRMorvinNextRecommendationCollectionViewCell.h"
#include "MZRMorvinNextWishlistReommendationsPagingController.h"
#include "MZRShopArticle.h"

#include <algorithm>

MZRMorvinNextWishlistReommendationsCollectionViewDataSource::MZRMorvinNextWishlistReommendationsCollectionViewDataSource()
    : m_pagingController(MZRMorvinNextWishlistReommendationsPagingController::create())
{
}

MZRMorvinNextWishlistReommendationsCollectionViewDataSource::MZRMorvinNextWishlistReommendationsCollectionViewDataSource(
    MZRMorvinNextBooksellerRecords::Fetch fetch)
    : m_pagingController(MZRMorvinNextWishlistReommendationsPagingController::create())
    , m_booksellerRecords(std::move(fetch))
{
}

MZRMorvinNextWishlistReommendationsCollectionViewDataSource::~MZRMorvinNextWishlistReommendationsCollectionViewDataSource()
{
    m_delegate = nullptr;
}

quint64 MZRMorvinNextWishlistReommendationsCollectionViewDataSource::totalNumberOfItems() const
{
    // A limit of 0 means no limit. With a limit of 50, a total of 120 is reported as 50 and a
    // total of 30 as 30.
    const quint64 total = m_pagingController->totalNumberOfItems();
    return limitOfFetchedArticles() == 0 ? total : std::min(total, limitOfFetchedArticles());
}

bool MZRMorvinNextWishlistReommendationsCollectionViewDataSource::isMoreDataAvailable() const
{
    // The server's answer comes first and can end the list alone. The base is asked only when a
    // limit is set.
    if (!m_pagingController->moreArticlesAvailable())
        return false;
    return limitOfFetchedArticles() == 0 || MZRFetchMoreArrayCollectionViewDataSource::isMoreDataAvailable();
}

platform::ui::CollectionViewCell* MZRMorvinNextWishlistReommendationsCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    // Matches derived cells too, such as the overflow cell; a cell of another kind is returned as
    // the base made it.
    auto* recommendationCell = qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(cell);
    if (!recommendationCell)
        return cell;
    MZRRecommendationCellView* view = recommendationCell->recommendationView();
    view->setDelegate(this);
    // The article is read back from the view, so the base must have filled the cell before this.
    // Without an article the empty id still goes through, or a reused cell would keep the
    // bookseller of its former article.
    const auto& article = view->article();
    m_booksellerRecords.showBookseller(article ? m_pagingController->booksellerIdForArticle(*article) : QString(), *view);
    return cell;
}

void MZRMorvinNextWishlistReommendationsCollectionViewDataSource::recommendationCellView(
    MZRRecommendationCellView& cellView, const std::shared_ptr<MZRReviewer>& bookseller)
{
    (void)cellView;
    // There is nothing to open for a press that brings no bookseller record.
    if (m_delegate && bookseller)
        m_delegate->wishlistCollectionViewDataSourceOpenBooksellerProfile(*this, bookseller);
}

void MZRMorvinNextWishlistReommendationsCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    // The completion is not called for a page overtaken by a reset, since the paging controller
    // drops such an answer.
    m_pagingController->nextShopArticlesWithCompletion(std::move(completion));
}

void MZRMorvinNextWishlistReommendationsCollectionViewDataSource::resetPaging()
{
    // The base has emptied the list: page 1 comes once after a reset.
    m_booksellerRecords.clear();
    // Also raises the controller's generation, so a page still under way cannot land in the
    // emptied list.
    m_pagingController->reset();
}
