/*
 * Lists a category's articles page by page: page requests and query settings go to a shared paging
 * controller, and its answers come back through the list's completion. On top of that it applies
 * the list's limit to the total and to the question of further pages, and it singles out HTTP 404,
 * which runs a separate handler before the list gets the same error.
 */
#include "MZRShopCategoryCollectionViewDataSource.h"

#include "net/URLError.h"

#include <algorithm>

MZRShopCategoryCollectionViewDataSource::MZRShopCategoryCollectionViewDataSource(
    const std::shared_ptr<MZRShopCategory>& category)
    : m_pagingController(MZRArticlePagingController::create())
{
    m_pagingController->setCategory(category);
}

MZRShopCategoryCollectionViewDataSource::~MZRShopCategoryCollectionViewDataSource() = default;

quint64 MZRShopCategoryCollectionViewDataSource::totalNumberOfItems() const
{
    const quint64 total = m_pagingController->totalNumberOfItems();
    // A limit of 0 means no limit. With a limit of 20, a server total of 57 gives 20 and a total
    // of 8 gives 8.
    return limitOfFetchedArticles() == 0 ? total : std::min(limitOfFetchedArticles(), total);
}

bool MZRShopCategoryCollectionViewDataSource::isMoreDataAvailable() const
{
    // Items handed over (a module's row) wait for the list's first page, which replaces
    // them: until it has come, there is more, and a pager over them asks for it.
    if (shouldReplaceData())
        return true;
    if (!m_pagingController->moreArticlesAvailable())
        return false;
    return limitOfFetchedArticles() == 0 || MZRFetchMoreArrayCollectionViewDataSource::isMoreDataAvailable();
}

namespace {

bool isNotFound(const platform::Error& error)
{
    // An error without a status gives 0 here, so it does not count as "not found".
    return error.userInfo().value(platform::net::HTTPStatusCodeErrorKey).toInt() == 404;
}

} // namespace

MZRFetchMoreArrayCollectionViewDataSource::LoadFailure
MZRShopCategoryCollectionViewDataSource::loadFailureKind(const platform::Error& error) const
{
    if (isNotFound(error))
        return LoadFailure::ReportedElsewhere;
    return MZRFetchMoreArrayCollectionViewDataSource::loadFailureKind(error);
}

void MZRShopCategoryCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    m_pagingController->nextShopArticlesWithCompletion(
        [gone = std::weak_ptr(m_categoryGone), completion = std::move(completion)](const QVariantList& items,
                                                                                    const platform::Error& error) {
            // The shared function exists from construction but is empty until a handler is set,
            // and calling an empty std::function throws; hence the test of *handler.
            if (const auto handler = gone.lock(); handler && *handler && error && isNotFound(error))
                (*handler)();
            completion(items, error);
        });
}

void MZRShopCategoryCollectionViewDataSource::resetPaging() { m_pagingController->reset(); }
