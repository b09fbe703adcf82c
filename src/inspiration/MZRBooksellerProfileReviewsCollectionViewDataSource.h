#pragma once

#include "MZRExpandableLabelDelegate.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"

#include <QPointer>

#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

class MZRBookSellerProfileHeaderView;
class MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate;
class MZRBooksellerProfileReviewsPagingController;
class MZRReviewer;

// The articles one bookseller reviewed, page by page, with the profile header above
// them. Grid cells show covers only; list cells show the review's excerpt, and a tap on
// a shortened excerpt asks the delegate to open the full review. The header is made
// once, the first time the list asks for it, and kept.
class MZRBooksellerProfileReviewsCollectionViewDataSource : public MZRFetchMoreArrayCollectionViewDataSource,
                                                            public MZRExpandableLabelDelegate {
public:
    explicit MZRBooksellerProfileReviewsCollectionViewDataSource(std::shared_ptr<MZRReviewer> reviewer = nullptr);
    ~MZRBooksellerProfileReviewsCollectionViewDataSource() override;

    // Not owned; an owner that goes first clears it.
    MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate* delegate) { m_delegate = delegate; }

    const std::shared_ptr<MZRBooksellerProfileReviewsPagingController>& pagingController() const { return m_pagingController; }
    const std::shared_ptr<MZRReviewer>& reviewer() const;
    // Another reviewer object starts the paging again; the header shows the reviewer.
    void setReviewer(std::shared_ptr<MZRReviewer> reviewer);

    // Null until the list first asks for its header (the list view owns it).
    MZRBookSellerProfileHeaderView* headerView() const { return m_headerView; }
    platform::ui::Button* layoutToggleButton() const;
    platform::ui::Label* reviewsTitleLabel() const;
    platform::ui::Label* incrementLabel() const;

    // The server's count of the reviewer's reviews.
    quint64 totalNumberOfItems() const override;
    bool isMoreDataAvailable() const override;

    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    // The header kind: the kept header (registered as MZRBookSellerProfileHeaderView);
    // the footer kind: the load-more footer.
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

    // Only a shortened excerpt opens the full review (the first review of the label's
    // article, the item given by the label's tag).
    void didReceiveTapOnExpandableLabel(MZRExpandableLabel& label) override;
    // Flips the toggle and tells the delegate the look: 1 list when selected, 0 grid.
    void changeLayout(platform::ui::Button* sender);

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRBooksellerProfileReviewsPagingController> m_pagingController;
    QPointer<MZRBookSellerProfileHeaderView> m_headerView;
};
