/*
 * Loads the results of a search page by page and keeps the paging, sorts and filters of the latest
 * page that arrived. A changed term or changed options reset the paging and raise a generation
 * number, by which a late answer to the former search is recognised. The filter groups are
 * entities in a shared store, so whichever path drops them, be it a new page, a stale answer or a
 * failure, must also delete them there.
 */
#include "MZRSearchPagingController.h"

#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRFilter.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

#include <algorithm>

// The groups live in the shared object store: whoever drops them deletes them there.
MZRSearchPagingController::~MZRSearchPagingController() { resetAvailableSearchAndFilterOptions(); }

void MZRSearchPagingController::setSearchTerm(const std::optional<QString>& term)
{
    // An equal term keeps the loaded pages. Two missing terms do not count as equal, so passing
    // none starts afresh each time.
    if (m_searchTerm && term && *m_searchTerm == *term)
        return;
    reset();
    m_searchTerm = term;
}

void MZRSearchPagingController::setSearchOptions(const std::optional<QVariantMap>& options)
{
    if (m_searchOptions && options && *m_searchOptions == *options)
        return;
    reset();
    m_searchOptions = options;
}

qint64 MZRSearchPagingController::totalNumberOfArticles() const
{
    return pagingData ? pagingData->totalNumberOfItems() : 0;
}

// Deletes the entities but leaves the caller's list as it is; the caller must clear or replace it.
void MZRSearchPagingController::deleteFilters(const Filters& filters)
{
    for (const auto& filter : filters)
        if (filter)
            filter->mzr_deleteEntity();
}

void MZRSearchPagingController::setAvailableFilterOptions(Filters filters)
{
    // Groups found in both lists survive, compared by pointer: going from A, B to B, C deletes A
    // only. That allows a caller to hand back an edited copy of the current list.
    for (const auto& filter : m_availableFilterOptions)
        if (filter && std::find(filters.begin(), filters.end(), filter) == filters.end())
            filter->mzr_deleteEntity();
    m_availableFilterOptions = std::move(filters);
}

void MZRSearchPagingController::resetAvailableSearchAndFilterOptions()
{
    deleteFilters(m_availableFilterOptions);
    m_availableFilterOptions.clear();
    m_availableSortOptions.clear();
}

void MZRSearchPagingController::reset()
{
    MZRBasePagingController::reset();
    // Requests on their way carry the old number, so their answers no longer change this object.
    ++m_generation;
}

void MZRSearchPagingController::requestPage(
    int page, std::function<void(const std::optional<Articles>&, const std::shared_ptr<MZRPagingInfo>&,
                                 const std::optional<SortOptions>&, const std::optional<Filters>&, const platform::Error&)>
                  answer)
{
    MZRBackendService::nextArticlesForSearchWithTerm(
        m_searchTerm, m_searchOptions.value_or(QVariantMap()), page,
        [answer](const Articles& articles, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                 const std::optional<SortOptions>& sortOptions, const std::optional<Filters>& filters,
                 const platform::Error& error) {
            // Only an answer the service could read carries paging: that is an article list.
            std::optional<Articles> list;
            // A search that found nothing thus gives an empty list and a failed one gives no list,
            // a difference searchFinishedWithResults depends on.
            if (pagingInfo && !error)
                list = articles;
            answer(list, pagingInfo, sortOptions, filters, error);
        });
}

void MZRSearchPagingController::nextShopArticlesWithCompletion(Completion completion)
{
    // A pending request does not keep the controller alive. The controller must be owned by a
    // shared_ptr, or this pointer is empty and its answers are treated as stale.
    std::weak_ptr<MZRSearchPagingController> weakSelf = weak_from_this();
    const quint64 generation = m_generation;
    // The page number advances only when an answer is taken in, so the next page should be
    // requested after that.
    requestPage(int(lastLoadedPage + 1),
                [weakSelf, generation, completion](const std::optional<Articles>& articles,
                                                   const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                   const std::optional<SortOptions>& sortOptions,
                                                   const std::optional<Filters>& filters, const platform::Error& error) {
                    const auto self = weakSelf.lock();
                    // Asked under generation 3 and answered after a new term made it 4, the answer
                    // is stale: its filters get no owner and are deleted at once.
                    if (self && self->m_generation == generation)
                        self->searchFinishedWithResults(articles, pagingInfo, sortOptions, filters,
                                                        self->savesActiveSortOption(), error);
                    else if (filters)
                        deleteFilters(*filters);
                    QVariantList items;
                    if (articles)
                        for (const auto& article : *articles)
                            items.append(QVariant::fromValue(article));
                    // Runs after the state is updated, so the caller can already read the new
                    // totals and options. It is also called for stale and failed answers.
                    if (completion)
                        completion(items, error);
                });
}

void MZRSearchPagingController::searchFinishedWithResults(const std::optional<Articles>& results,
                                                          const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                          const std::optional<SortOptions>& sortOptions,
                                                          const std::optional<Filters>& filterOptions,
                                                          bool saveActiveSortOption, const platform::Error& error)
{
    (void)error;
    // Page number, paging and options stay as they were, so the next call asks for the same page
    // again.
    if (!results) {
        if (filterOptions)
            deleteFilters(*filterOptions);
        return;
    }
    ++lastLoadedPage;
    pagingData = pagingInfo;
    // Deletes the previous page's groups before the list is overwritten below; afterwards nothing
    // here would point to them.
    resetAvailableSearchAndFilterOptions();
    if (MZRBootstrap::applicationBootstrap() && saveActiveSortOption && sortOptions)
        MZRSortOption::saveActiveSortOptionFromASN(*sortOptions);
    // An answer without sorts or filters leaves these lists empty; those of the page before are
    // not carried over.
    m_availableSortOptions = sortOptions.value_or(SortOptions());
    m_availableFilterOptions = filterOptions.value_or(Filters());
}
