/*
 * Fetches the recommendations of one article page by page and hands the items to the caller's
 * completion. A page counts only once its answer arrives: the page number, paging data, links and,
 * for page 1, the number of leading items are then updated before the completion runs. reset()
 * starts a new generation, by which a late answer is recognised and left out.
 */
#include "MZRRecommendationPagingController.h"

#include "MZRBackendService.h"
#include "MZRConfiguration.h"
#include "MZRPagingInfo.h"
#include "MZRRecommendationGroup.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

MZRRecommendationPagingController::~MZRRecommendationPagingController() = default;

quint64 MZRRecommendationPagingController::totalNumberOfItems() const
{
    // A negative server total counts as 0: with 3 complementing articles, a total of 40 gives 43
    // and -1 gives 3.
    return pagingData ? quint64(std::max<qint64>(0, pagingData->totalNumberOfItems())) + m_leadingItems : 0;
}

void MZRRecommendationPagingController::reset()
{
    MZRBasePagingController::reset();
    // Links of an earlier article would pick the booksellers shown for the next one.
    m_internalWzwLinks.clear();
    m_leadingItems = 0;
    ++m_generation;
}

void MZRRecommendationPagingController::nextShopArticlesWithCompletion(Completion completion)
{
    Q_ASSERT_X(m_article, "nextShopArticlesWithCompletion", "An article must be set");
    if (!m_article) {
        if (completion)
            completion({}, {});
        return;
    }
    const std::shared_ptr<MZRShopArticle> article = m_article;
    const qint64 pageSize = MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize();
    // Needs a controller owned by a shared_ptr, as create() makes it; otherwise the lock below
    // fails and the items of every answer are dropped.
    std::weak_ptr<MZRRecommendationPagingController> weakSelf = weak_from_this();
    const quint64 generation = m_generation;
    MZRBackendService::recommendedArticlesForArticles(
        {article}, int(lastLoadedPage + 1), int(std::max<qint64>(1, pageSize)),
        [weakSelf, generation, article, completion](const MZRRecommendationGroups& groups,
                                                    const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                    const std::vector<std::shared_ptr<MZRWZWLink>>& links,
                                                    const platform::Error& error) {
            QVariantList items;
            const auto self = weakSelf.lock();
            // The article is compared too, since setArticle() alone does not raise the generation.
            const bool current = self && self->m_generation == generation && self->m_article == article;
            const auto* group = mzr_recommendedArticleGroup(groups);
            if (group && !error && current) {
                // Raised only on success, so that after a failure the next call asks for the same
                // page again.
                ++self->lastLoadedPage;
                self->pagingData = pagingInfo;
                // Only the first page speaks for the whole list: a later page without
                // links says nothing about the article's links, and the complementing
                // articles lead the list once.
                if (self->lastLoadedPage == 1) {
                    article->setHasDovavurazuConnections(!links.empty());
                    for (const auto& complementing : article->complementingArticles())
                        items.append(QVariant::fromValue(complementing));
                    self->m_leadingItems = quint64(items.size());
                }
                for (const auto& recommended : *group)
                    items.append(QVariant::fromValue(recommended));
                self->m_internalWzwLinks.insert(self->m_internalWzwLinks.end(), links.begin(), links.end());
            }
            // Runs even when the controller is gone or the answer is stale; the caller then gets
            // no items, and an error only if the request itself reported one.
            if (completion)
                completion(items, error);
        });
}
