/*
 * Fetches one page of a person's articles from the backend and reshapes the reply for the paging
 * base class.
 */
#include "MZRAuthorSearchPagingController.h"

#include "MZRBackendService.h"
#include "MZRFilter.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRSortOption.h"

void MZRAuthorSearchPagingController::requestPage(
    int page, std::function<void(const std::optional<Articles>&, const std::shared_ptr<MZRPagingInfo>&,
                                 const std::optional<SortOptions>&, const std::optional<Filters>&, const platform::Error&)>
                  answer)
{
    // Any type other than 1 is sent as 0, and a missing term or options go out empty.
    MZRBackendService::nextArticlesForExpertSearchWithType(
        m_searchType == 1 ? 1 : 0, searchTerm().value_or(QString()), searchOptions().value_or(QVariantMap()), page,
        [answer](const Articles& articles, const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                 const std::optional<SortOptions>& sortOptions, const std::optional<Filters>& filters,
                 const platform::Error& error) {
            std::optional<Articles> list;
            // An error or missing paging info leaves the list unset, which differs from a
            // successful page with no articles.
            if (pagingInfo && !error)
                list = articles;
            answer(list, pagingInfo, sortOptions, filters, error);
        });
}
