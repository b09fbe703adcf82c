#pragma once

#include "MZRShopArticleDisplayViewController.h"

class MZRRecommendationCollectionViewController;

// Hosts the recommendation grid without scope bar; phone page and tablet panel share it.
// The owner sets the data source (a recommendation source) before the view loads.
class MZRArticleDetailRecommendationsDisplayViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    explicit MZRArticleDetailRecommendationsDisplayViewController(MZRShopType shopType = MZRShopType(6),
                                                                  QObject* parent = nullptr);

    MZRRecommendationCollectionViewController* recommendationCollectionViewController();

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;
};
