/*
 * Holds the article grid to a single look: the constructor makes the layout mode exclusive, one
 * cell class answers for every mode, and mode 0 is set once the view has loaded. The data source
 * and the shop type go straight to the base, which does the rest.
 */
#include "MZRMorvinNextWishlistRecommendationsCollectionViewController.h"

#include "MZRMorvinNextRecommendationOverflowCollectionViewCell.h"
#include "MZRMorvinNextWishlistReommendationsCollectionViewDataSource.h"

#include "foundation/Device.h"
#include "ui/CollectionView.h"

MZRMorvinNextWishlistRecommendationsCollectionViewController::MZRMorvinNextWishlistRecommendationsCollectionViewController(
    std::shared_ptr<MZRMorvinNextWishlistReommendationsCollectionViewDataSource> dataSource, MZRShopType shopType,
    QObject* parent)
    : MZRShopArticleCollectionViewController(std::move(dataSource), shopType, parent)
{
    setExclusiveLayoutMode(true);
}

MZRShopArticleCellClass MZRMorvinNextWishlistRecommendationsCollectionViewController::cellClassForLayoutMode(quint64 mode) const
{
    (void)mode;
    return MZRShopArticleCellClass::of<MZRMorvinNextRecommendationOverflowCollectionViewCell>();
}

void MZRMorvinNextWishlistRecommendationsCollectionViewController::registerCollectionViewCells()
{
    // The base registers the cell of every mode, which is this one.
    MZRShopArticleCollectionViewController::registerCollectionViewCells();
}

void MZRMorvinNextWishlistRecommendationsCollectionViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    // The extra is added to the top margin only: a proposed top of 64 becomes 84 on a tablet and
    // 74 on a phone.
    const double lower = platform::Device::isPad() ? 20 : 10;
    MZRShopArticleCollectionViewController::setViewContentInsetWithProposedInsets(insets + QMarginsF(0, lower, 0, 0));
}

void MZRMorvinNextWishlistRecommendationsCollectionViewController::viewDidLoad()
{
    MZRShopArticleCollectionViewController::viewDidLoad();
    // Set after the base has loaded, so that it replaces any mode chosen during loading.
    setLayoutMode(0);
}
