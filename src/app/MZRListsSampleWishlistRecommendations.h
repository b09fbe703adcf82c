#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRMorvinNextWishlistRecommendationsViewController.h"

// Developer builds: the wish list's "more" screen of linked works, titled as the wish list
// page titles it, opened with `--screen MZRMorvinNextWishlistRecommendationsViewController`.
// It asks for the works linked to the stored wish list (`--sample-lists 6` fills it with
// articles the local backend recommends works for). A screenshot waits for the first page.
class MZRListsSampleWishlistRecommendations : public MZRMorvinNextWishlistRecommendationsViewController,
                                              public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRListsSampleWishlistRecommendations(QObject* parent = nullptr);

    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller) override;

private:
    bool m_loadingFirstContent = true;
};
