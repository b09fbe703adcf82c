#pragma once

#include "MZRMorvinNextWishlistReommendationsCollectionViewDataSource.h"
#include "MZRShopArticleDisplayViewController.h"

#include <memory>

class MZRMorvinNextWishlistRecommendationsCollectionViewController;

// The "more" screen of the wish list's recommendations: every work linked to the wish
// list's works, page by page, each with the bookseller behind its link. Made for each
// press of the button; a tapped article opens the article pager over the list, the
// avatar the bookseller's profile.
class MZRMorvinNextWishlistRecommendationsViewController
    : public MZRShopArticleDisplayViewController,
      public MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate {
    Q_OBJECT

public:
    explicit MZRMorvinNextWishlistRecommendationsViewController(QObject* parent = nullptr);
    // Fetches the bookseller records with `fetch` (see MZRMorvinNextBooksellerRecords).
    explicit MZRMorvinNextWishlistRecommendationsViewController(MZRMorvinNextBooksellerRecords::Fetch fetch,
                                                                QObject* parent = nullptr);
    ~MZRMorvinNextWishlistRecommendationsViewController() override;

    const std::shared_ptr<MZRMorvinNextWishlistReommendationsCollectionViewDataSource>& recosDataSource() const
    {
        return m_recosDataSource;
    }
    MZRMorvinNextWishlistRecommendationsCollectionViewController* recosCollectionViewController();

    // The grid gets the proposed insets, beside the book grid's margins.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;
    void wishlistCollectionViewDataSourceOpenBooksellerProfile(MZRMorvinNextWishlistReommendationsCollectionViewDataSource& dataSource,
                                                               const std::shared_ptr<MZRReviewer>& bookseller) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRMorvinNextWishlistReommendationsCollectionViewDataSource> m_recosDataSource;
};
