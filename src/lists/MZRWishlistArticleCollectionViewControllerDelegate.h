#pragma once

class MZRWishlistArticleCollectionViewController;

// Told when a load of the wish list has ended and the grid shows its outcome.
class MZRWishlistArticleCollectionViewControllerDelegate {
public:
    virtual ~MZRWishlistArticleCollectionViewControllerDelegate() = default;
    virtual void collectionDataLoaded(MZRWishlistArticleCollectionViewController& controller) = 0;
};
