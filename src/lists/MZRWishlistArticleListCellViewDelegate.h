#pragma once

class MZRWishlistArticleListCellView;

// Told of the two buttons of a wish-list row; the wish list's data source removes the
// article or moves it to the cart.
class MZRWishlistArticleListCellViewDelegate {
public:
    virtual ~MZRWishlistArticleListCellViewDelegate() = default;
    virtual void wishlistArticleListCellViewDidPressDeleteButton(MZRWishlistArticleListCellView& cellView) = 0;
    virtual void wishlistArticleListCellViewDidPressAddToShoppingCartButton(MZRWishlistArticleListCellView& cellView) = 0;
};
