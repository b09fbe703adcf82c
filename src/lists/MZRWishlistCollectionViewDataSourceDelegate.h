#pragma once

#include <memory>

class MZRReviewer;
class MZRWishlistCollectionViewDataSource;

// The wish list page hears from its data source when row actions start and end, when
// recommendations are in place, and what the user asks the page to open.
class MZRWishlistCollectionViewDataSourceDelegate {
public:
    virtual ~MZRWishlistCollectionViewDataSourceDelegate() = default;
    virtual void wishlistCollectionViewDatasourceDidPressStoreAvailabilityActionButton(
        MZRWishlistCollectionViewDataSource& dataSource) = 0;
    // A removal or a move to the cart emptied the article section.
    virtual void lastArticleDeleted(MZRWishlistCollectionViewDataSource& dataSource) = 0;
    virtual void wishlistCollectionViewDataSourceWillUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource) = 0;
    // Also after a failed row action.
    virtual void wishlistCollectionViewDataSourceDidUpdateWishlist(MZRWishlistCollectionViewDataSource& dataSource) = 0;
    virtual void wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(
        MZRWishlistCollectionViewDataSource& dataSource) = 0;
    virtual void openReviewerProfile(MZRWishlistCollectionViewDataSource& dataSource,
                                     const std::shared_ptr<MZRReviewer>& reviewer) = 0;
    virtual void wishlistCollectionViewDataSourceOpenMoreMorvinNextRecommendations(
        MZRWishlistCollectionViewDataSource& dataSource) = 0;
};
