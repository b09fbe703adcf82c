/*
 * Fetches one page of recommendations for the current article and shows them behind that article's
 * complementing ones. loadMore decides between a request and a bare notification,
 * loadRecommendations sends the request and takes the answer, and postFinished tells the
 * observers. The loading flag, the failure flag and the generation counter tie an answer to the
 * state it was asked in.
 */
#include "MZRLimitedRecommendationCollectionDataSource.h"

#include "MZRBackendNotifications.h"
#include "MZRBackendService.h"
#include "MZRRecommendationGroup.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

#include "foundation/NotificationCenter.h"

MZRLimitedRecommendationCollectionDataSource::MZRLimitedRecommendationCollectionDataSource() = default;

MZRLimitedRecommendationCollectionDataSource::~MZRLimitedRecommendationCollectionDataSource() = default;

void MZRLimitedRecommendationCollectionDataSource::loadMore()
{
    // One request per article: a second call while it is out waits for its answer.
    if (m_loading)
        return;
    if (article() && (displayData().isEmpty() || m_lastLoadFailed)) {
        loadRecommendations();
        return;
    }
    // Nothing is left to fetch, or there is no article: the notification still goes out, with no
    // results, so that a caller waiting for the end of loading gets one.
    postFinished({});
}

void MZRLimitedRecommendationCollectionDataSource::resetPaging()
{
    MZRRecommendationCollectionDataSource::resetPaging();
    m_internalWzwLinks.clear();
    m_loading = false;
    m_lastLoadFailed = false;
    // An answer still under way carries the old number and is dropped: sent at 3, it finds 4.
    // Without this it would clear m_loading while a newer request is out.
    ++m_generation;
}

void MZRLimitedRecommendationCollectionDataSource::loadRecommendations()
{
    const std::shared_ptr<MZRShopArticle> requested = article();
    if (!requested)
        return;
    m_loading = true;
    std::weak_ptr<MZRRecommendationCollectionDataSource*> weak = weakSelf();
    const quint64 generation = m_generation;
    MZRBackendService::recommendedArticlesForArticles(
        {requested}, 1, kPageSize,
        [weak, generation, requested](const MZRRecommendationGroups& groups, const std::shared_ptr<MZRPagingInfo>&,
                                      const std::vector<std::shared_ptr<MZRWZWLink>>& links, const platform::Error& error) {
            const auto self = weak.lock();
            if (!self)
                return;
            // The weak pointer came from this object's own weakSelf(), which is why the downcast
            // holds.
            auto& source = static_cast<MZRLimitedRecommendationCollectionDataSource&>(**self);
            if (source.m_generation != generation)
                return;
            // The request is over, whatever article it was for: the next loadMore asks again.
            source.m_loading = false;
            // A page reused for another article must not show this one's list.
            if (source.article() != requested)
                return;

            // After an error the group stays null, so the recommended part is empty and the
            // connections flag of the article is left as it was.
            const auto* group = error ? nullptr : mzr_recommendedArticleGroup(groups);
            QVariantList recommended;
            if (group)
                for (const auto& item : *group)
                    recommended.append(QVariant::fromValue(item));
            QVariantMap userInfo;
            if (!recommended.isEmpty())
                userInfo.insert(MZRNotificationResultsKey, recommended);
            if (error)
                userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(error));
            // An empty list is an answer too: no links, no graph button.
            if (group)
                requested->setHasDovavurazuConnections(!links.empty());

            QVariantList shown;
            for (const auto& complementing : requested->complementingArticles())
                shown.append(QVariant::fromValue(complementing));
            shown.append(recommended);
            // The list, links and failure flag are all set before the post, because observers may
            // read them from inside the notification.
            source.setDisplayData(shown);
            source.m_internalWzwLinks = error ? Links() : links;
            source.m_lastLoadFailed = bool(error);
            source.postFinished(userInfo);
        });
}

void MZRLimitedRecommendationCollectionDataSource::postFinished(const QVariantMap& userInfo)
{
    // A base subobject can have another address than the whole object, so the casts fix which one
    // stands for the sender. An observer that filters by sender must use the same base.
    platform::NotificationCenter::defaultCenter().post(
        MZRLoadMoreFinishedNotification, static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(this)),
        userInfo);
}
