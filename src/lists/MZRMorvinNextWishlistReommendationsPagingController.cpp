#include "MZRMorvinNextWishlistReommendationsPagingController.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRConfiguration.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"

#include <algorithm>

quint64 MZRMorvinNextWishlistReommendationsPagingController::totalNumberOfItems() const
{
    return pagingData ? quint64(std::max<qint64>(0, pagingData->totalNumberOfItems())) : 0;
}

void MZRMorvinNextWishlistReommendationsPagingController::reset()
{
    MZRBasePagingController::reset();
    m_pairing.clear();
    m_pagedWishlist.clear();
    ++m_generation;
}

void MZRMorvinNextWishlistReommendationsPagingController::nextShopArticlesWithCompletion(Completion completion)
{
    // The stored list, whether or not a screen has downloaded the account's yet, as it was
    // for the first page.
    if (lastLoadedPage == 0)
        m_pagedWishlist = MZRArticleList::defaultWishlist().articles();
    const MZRShopArticleList wishlist = m_pagedWishlist;
    const qint64 pageSize = MZRConfiguration::defaultConfiguration().sortimentArticleBatchSize();
    std::weak_ptr<MZRMorvinNextWishlistReommendationsPagingController> weakSelf = weak_from_this();
    const quint64 generation = m_generation;
    MZRBackendService::recommendedArticlesForArticles(
        wishlist, int(lastLoadedPage + 1), int(std::max<qint64>(1, pageSize)),
        [weakSelf, generation, wishlist, completion](const MZRRecommendationGroups& groups,
                                                     const std::shared_ptr<MZRPagingInfo>& pagingInfo,
                                                     const std::vector<std::shared_ptr<MZRWZWLink>>& links,
                                                     const platform::Error& error) {
            QVariantList items;
            const auto self = weakSelf.lock();
            if (!self || self->m_generation != generation)
                return;
            // A failed page counts as none, so a retry asks for it again; one without
            // groups counts, or a last page without groups would be asked for for ever.
            if (!error) {
                ++self->lastLoadedPage;
                self->pagingData = pagingInfo;
            }
            if (!groups.empty() && !error) {
                self->m_pairing.setWishlistArticles(wishlist);
                self->m_pairing.addLinks(links);
                for (const auto& article : MZRMorvinNextRecommendationPairing::recommendedArticles(groups))
                    items.append(QVariant::fromValue(article));
            }
            if (completion)
                completion(items, error);
        });
}
