#pragma once

#include "MZRShopArticleCollectionViewController.h"

class MZRMorvinNextWishlistReommendationsCollectionViewDataSource;

// The grid of all works linked to the wish list: recommendation cells of the book grid's
// size, in a grid of its own that never follows the article lists' layout setting.
class MZRMorvinNextWishlistRecommendationsCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    MZRMorvinNextWishlistRecommendationsCollectionViewController(
        std::shared_ptr<MZRMorvinNextWishlistReommendationsCollectionViewDataSource> dataSource, MZRShopType shopType,
        QObject* parent = nullptr);

    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;
    void registerCollectionViewCells() override;
    // The base's insets, the first row 20 points (tablet) or 10 (phone) lower.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    void viewDidLoad() override;
};
