/*
 * Pages through the bookseller reviews behind a URL and turns a tap on a cell's bookseller into a
 * notification. Each load asks for the page after the current one, and the paging moves on only
 * when an answer succeeds. Answers may arrive after a reset or after this object is gone, so a
 * generation counter and a weak pointer decide what they may still change.
 */
#include "MZRBooksellerReviewsCollectionViewDataSource.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRBooksellerCollectionViewCell.h"
#include "MZRBooksellerReadingCopyCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"

MZRBooksellerReviewsCollectionViewDataSource::MZRBooksellerReviewsCollectionViewDataSource() = default;

MZRBooksellerReviewsCollectionViewDataSource::~MZRBooksellerReviewsCollectionViewDataSource() = default;

QString MZRBooksellerReviewsCollectionViewDataSource::loadMoreButtonTitle() const
{
    return platform::localizedString(QStringLiteral("article_detail_load_more_bookseller_reviews"));
}

void MZRBooksellerReviewsCollectionViewDataSource::resetPaging()
{
    // Marks requests under way as outdated. One sent in generation 3 that is answered in
    // generation 4 still reaches its completion, but no longer sets the paging.
    ++m_pagingGeneration;
    MZRTableCellHeaderCollectionViewDataSource::resetPaging();
}

void MZRBooksellerReviewsCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    // With page 2 current this asks for page 3; the number moves only through setPagingInfo below.
    const qint64 page = pagingInfo()->currentPage() + 1;
    std::weak_ptr<int> alive = m_alive;
    const quint64 generation = m_pagingGeneration;
    MZRBackendService::booksellerReviewsWithURL(
        m_reviewsURL.toString(QUrl::FullyEncoded), page,
        [this, alive, generation, completion](const MZRBackendService::Articles& articles,
                                               const std::shared_ptr<MZRPagingInfo>& paging, const platform::Error& error) {
            // Checked before any member is touched, as the captured this would dangle; the
            // completion is then not called either.
            if (alive.expired())
                return;
            // A failed page keeps the paging where it was, so the same page is asked again;
            // so does a page whose articles failed after its paging came.
            if (paging && !error && generation == m_pagingGeneration)
                setPagingInfo(paging);
            completion(MZRBooksellerReadingCopyCollectionViewDataSource::itemsOfArticles(articles), error);
        });
}

platform::ui::CollectionViewCell* MZRBooksellerReviewsCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        MZRTableCellHeaderCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    // Set each time a cell is handed out, since cells are reused. Cells of another class pass
    // through unchanged.
    if (auto* bookseller = qobject_cast<MZRBooksellerCollectionViewCell*>(cell))
        bookseller->booksellerView()->setDelegate(this);
    return cell;
}

void MZRBooksellerReviewsCollectionViewDataSource::booksellerCellView(MZRBooksellerCellView&,
                                                                      const std::shared_ptr<MZRShopArticle>& article,
                                                                      platform::ui::Button*)
{
    // An article without a listed review, or a review without a reviewer, posts nothing, so
    // observers get a reviewer that is not null.
    const auto review = article ? article->listedReview() : nullptr;
    if (!review)
        return;
    const std::shared_ptr<MZRReviewer> reviewer = review->reviewer();
    if (!reviewer)
        return;
    // The sender is the address of this class, which can differ from that of one of its bases;
    // code that compares senders must convert from the same type.
    platform::NotificationCenter::defaultCenter().post(
        MZRBooksellerProfileButtonPressedNotification,
        static_cast<const void*>(static_cast<const MZRBooksellerReviewsCollectionViewDataSource*>(this)),
        {{QStringLiteral("bookseller"), QVariant::fromValue(reviewer)}});
}
