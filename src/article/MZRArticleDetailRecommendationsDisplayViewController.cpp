/*
 * Turns the shared article display screen into one that shows recommendations, by supplying its
 * own grid controller and hiding the scope bar over a clear background.
 */
#include "MZRArticleDetailRecommendationsDisplayViewController.h"

#include "MZRRecommendationCollectionDataSource.h"
#include "MZRRecommendationCollectionViewController.h"
#include "MZRShopArticleDisplayView.h"

MZRArticleDetailRecommendationsDisplayViewController::MZRArticleDetailRecommendationsDisplayViewController(MZRShopType shopType,
                                                                                                           QObject* parent)
    : MZRShopArticleDisplayViewController(shopType, parent)
{
}

MZRRecommendationCollectionViewController* MZRArticleDetailRecommendationsDisplayViewController::recommendationCollectionViewController()
{
    // The unchecked cast relies on makeArticleCollectionViewController below, which creates
    // exactly this type; an override returning another type would break it.
    return static_cast<MZRRecommendationCollectionViewController*>(articleCollectionViewController());
}

MZRShopArticleCollectionViewController* MZRArticleDetailRecommendationsDisplayViewController::makeArticleCollectionViewController()
{
    // This cast is unchecked too, so a source of another type would not be noticed here.
    return new MZRRecommendationCollectionViewController(
        std::static_pointer_cast<MZRRecommendationCollectionDataSource>(dataSource()), shopType());
}

void MZRArticleDetailRecommendationsDisplayViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::clearColor());
    setHidesScopeBar(true);
    contentView()->scopeView()->setHidden(true);
}
