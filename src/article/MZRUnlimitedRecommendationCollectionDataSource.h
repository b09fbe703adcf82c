/*
 * Puts a paging controller behind the base class's virtual calls, so callers keep using the base
 * interface while counts and further pages come from the controller.
 */
#pragma once

#include "MZRRecommendationCollectionDataSource.h"

class MZRRecommendationPagingController;

// The recommendations page after page, for the tablet's panel.
class MZRUnlimitedRecommendationCollectionDataSource : public MZRRecommendationCollectionDataSource {
public:
    MZRUnlimitedRecommendationCollectionDataSource();
    ~MZRUnlimitedRecommendationCollectionDataSource() override;

    const std::shared_ptr<MZRRecommendationPagingController>& pagingController() const { return m_pagingController; }

    void setArticle(std::shared_ptr<MZRShopArticle> article) override;
    quint64 totalNumberOfItems() const override;
    bool isMoreDataAvailable() const override;
    Links wzwLinks() const override;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    // Set in the constructor and not replaced afterwards; a caller that copies the pointer from
    // pagingController() keeps the controller alive beyond this object.
    std::shared_ptr<MZRRecommendationPagingController> m_pagingController;
};
