/*
 * Forwards the item count, the check for more, the links and page loads to one paging controller,
 * which holds the paging state. A new article and a reset go to the base class as well, so both
 * sides change together.
 */
#include "MZRUnlimitedRecommendationCollectionDataSource.h"

#include "MZRRecommendationPagingController.h"

MZRUnlimitedRecommendationCollectionDataSource::MZRUnlimitedRecommendationCollectionDataSource()
    : m_pagingController(MZRRecommendationPagingController::create())
{
}

MZRUnlimitedRecommendationCollectionDataSource::~MZRUnlimitedRecommendationCollectionDataSource() = default;

void MZRUnlimitedRecommendationCollectionDataSource::setArticle(std::shared_ptr<MZRShopArticle> article)
{
    // The pointer is copied here and moved only in the next call; in the opposite order the
    // controller would be given an empty pointer.
    m_pagingController->setArticle(article);
    MZRRecommendationCollectionDataSource::setArticle(std::move(article));
}

quint64 MZRUnlimitedRecommendationCollectionDataSource::totalNumberOfItems() const
{
    return m_pagingController->totalNumberOfItems();
}

bool MZRUnlimitedRecommendationCollectionDataSource::isMoreDataAvailable() const
{
    return m_pagingController->moreArticlesAvailable();
}

MZRRecommendationCollectionDataSource::Links MZRUnlimitedRecommendationCollectionDataSource::wzwLinks() const
{
    return m_pagingController->wzwLinks();
}

void MZRUnlimitedRecommendationCollectionDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    m_pagingController->nextShopArticlesWithCompletion(std::move(completion));
}

void MZRUnlimitedRecommendationCollectionDataSource::resetPaging()
{
    MZRRecommendationCollectionDataSource::resetPaging();
    // Without this the controller would keep its position while the base starts over.
    m_pagingController->reset();
}
