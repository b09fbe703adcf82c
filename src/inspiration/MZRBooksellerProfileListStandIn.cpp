/*
 * Pages a reviewer's articles in two backend steps: the reviews of the next page, then the
 * articles for those reviews, handed to the completion as variants.
 */
#include "MZRBooksellerProfileListStandIn.h"

#include "MZRBackendService.h"
#include "MZRPagingInfo.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"

MZRBooksellerProfileListStandIn::MZRBooksellerProfileListStandIn(std::shared_ptr<MZRReviewer> reviewer)
    : m_reviewer(std::move(reviewer))
{
}

void MZRBooksellerProfileListStandIn::setReviewer(const std::shared_ptr<MZRReviewer>& reviewer)
{
    // Setting the same reviewer again keeps the paging position; another one starts at page 0.
    if (reviewer == m_reviewer)
        return;
    m_reviewer = reviewer;
    *m_nextPage = 0;
}

void MZRBooksellerProfileListStandIn::loadNextPage(LoadMoreCompletionHandler completion)
{
    // Without a reviewer the load still completes, with no items and no error, so the caller is
    // not left waiting.
    if (!m_reviewer) {
        completion({}, {});
        return;
    }
    const qint64 page = *m_nextPage;
    MZRBackendService::reviewsOfReviewer(
        m_reviewer, page,
        [next = m_nextPage, page, completion](const MZRBackendService::Reviews& reviews, const std::shared_ptr<MZRPagingInfo>&,
                                 const platform::Error& error) {
            if (error) {
                // The counter has not moved: if page 2 fails, the next load asks for page 2 again.
                completion({}, error);
                return;
            }
            *next = page + 1;
            MZRBackendService::loadArticlesForReviews(
                reviews, [completion](const MZRBackendService::Articles& articles, const platform::Error& error) {
                    QVariantList items;
                    for (const auto& article : articles)
                        items.append(QVariant::fromValue(article));
                    completion(items, error);
                });
        });
}
