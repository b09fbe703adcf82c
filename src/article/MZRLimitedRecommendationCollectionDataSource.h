#pragma once

#include "MZRRecommendationCollectionDataSource.h"

// The phone's recommendations: one page of at most 12 behind the complementing articles,
// loaded once per article. Its MZRLoadMoreFinishedNotification carries the recommended
// articles (MZRNotificationResultsKey) and the error, but no loading state.
class MZRLimitedRecommendationCollectionDataSource : public MZRRecommendationCollectionDataSource {
public:
    static constexpr int kPageSize = 12;

    MZRLimitedRecommendationCollectionDataSource();
    ~MZRLimitedRecommendationCollectionDataSource() override;

    // Loads while nothing is shown or the last answer failed (the complementing articles
    // show then all the same); otherwise only posts the notification again.
    void loadMore() override;
    bool isLoadingRecommendations() const { return m_loading; }
    bool lastLoadFailed() const { return m_lastLoadFailed; }
    quint64 totalNumberOfItems() const override { return quint64(displayData().size()); }
    Links wzwLinks() const override { return m_internalWzwLinks; }

    void loadRecommendations();

protected:
    void resetPaging() override;

private:
    void postFinished(const QVariantMap& userInfo);

    Links m_internalWzwLinks;
    bool m_loading = false;
    bool m_lastLoadFailed = false;
    quint64 m_generation = 0;
};
