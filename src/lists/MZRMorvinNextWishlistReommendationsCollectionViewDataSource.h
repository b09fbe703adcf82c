#pragma once

#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRMorvinNextBooksellerRecords.h"
#include "MZRRecommendationCellView.h"

#include <memory>

class MZRMorvinNextWishlistReommendationsCollectionViewDataSource;
class MZRMorvinNextWishlistReommendationsPagingController;
class MZRReviewer;

// Told when the bookseller avatar of a recommendation is pressed.
class MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate {
public:
    virtual ~MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate() = default;
    virtual void wishlistCollectionViewDataSourceOpenBooksellerProfile(
        MZRMorvinNextWishlistReommendationsCollectionViewDataSource& dataSource,
        const std::shared_ptr<MZRReviewer>& bookseller) = 0;
};

// All works linked to the wish list's works, page by page, each cell with the avatar of
// the bookseller behind its own link. A reset empties the list, the links and the
// bookseller records.
class MZRMorvinNextWishlistReommendationsCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource,
                                                                    public MZRRecommendationCellViewDelegate {
public:
    MZRMorvinNextWishlistReommendationsCollectionViewDataSource();
    // Fetches the bookseller records with `fetch` (see MZRMorvinNextBooksellerRecords).
    explicit MZRMorvinNextWishlistReommendationsCollectionViewDataSource(MZRMorvinNextBooksellerRecords::Fetch fetch);
    ~MZRMorvinNextWishlistReommendationsCollectionViewDataSource() override;

    // Not owned; the screen.
    MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<MZRMorvinNextWishlistReommendationsPagingController>& pagingController() const
    {
        return m_pagingController;
    }
    const MZRMorvinNextBooksellerRecords& booksellerRecords() const { return m_booksellerRecords; }

    // The server's total, or the fetch limit when that is smaller.
    quint64 totalNumberOfItems() const override;
    // While the server has a next page (and, with a limit, the list is below it).
    bool isMoreDataAvailable() const override;

    // A recommendation cell also gets the bookseller of its article's work.
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    void recommendationCellView(MZRRecommendationCellView& cellView, const std::shared_ptr<MZRReviewer>& bookseller) override;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    MZRMorvinNextWishlistReommendationsCollectionViewDataSourceDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRMorvinNextWishlistReommendationsPagingController> m_pagingController;
    MZRMorvinNextBooksellerRecords m_booksellerRecords;
};
