/*
 * Asks the backend for the articles of one review state and hands them on in the same item form as
 * the reading copies.
 */
#include "MZRBooksellerReviewStateCollectionViewDataSource.h"

#include "MZRBackendService.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRBooksellerReadingCopyCollectionViewDataSource.h"

void MZRBooksellerReviewStateCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    // setReviewState only stores the value; it takes effect with the next load.
    MZRBackendService::reviewsOfBooksellerWithState(
        m_reviewState,
        [completion](const std::vector<std::shared_ptr<MZRShopArticle>>& articles, const platform::Error& error) {
            completion(MZRBooksellerReadingCopyCollectionViewDataSource::itemsOfArticles(articles), error);
        });
}
