/*
 * Feeds the profile list with pages from a paging controller and owns the link between the list,
 * its one header and the delegate. The paging controller holds the reviewer, the position and the
 * total, so this class keeps no copy of them. The header is made on the first request and then
 * reused; a reviewer set before that is applied when it is made, and one set later goes to it
 * directly. Taps on a review text and on the layout button are turned into delegate calls, and
 * without a delegate they open and change no list.
 */
#include "MZRBooksellerProfileReviewsCollectionViewDataSource.h"

#include "MZRArticleReview.h"
#include "MZRBookSellerProfileHeaderView.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate.h"
#include "MZRBooksellerProfileReviewsListCellView.h"
#include "MZRBooksellerProfileReviewsListCollectionViewCell.h"
#include "MZRBooksellerProfileReviewsPagingController.h"
#include "MZRExpandableLabel.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleGridCollectionViewCell.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"

MZRBooksellerProfileReviewsCollectionViewDataSource::MZRBooksellerProfileReviewsCollectionViewDataSource(
    std::shared_ptr<MZRReviewer> reviewer)
    : m_pagingController(MZRBooksellerProfileReviewsPagingController::create())
{
    // No header exists yet, so this only reaches the paging controller, which has to be created
    // before.
    setReviewer(std::move(reviewer));
}

MZRBooksellerProfileReviewsCollectionViewDataSource::~MZRBooksellerProfileReviewsCollectionViewDataSource() = default;

const std::shared_ptr<MZRReviewer>& MZRBooksellerProfileReviewsCollectionViewDataSource::reviewer() const
{
    return m_pagingController->reviewer();
}

void MZRBooksellerProfileReviewsCollectionViewDataSource::setReviewer(std::shared_ptr<MZRReviewer> reviewer)
{
    // The controller gets its copy first, because the pointer may be moved into the header below.
    m_pagingController->setReviewer(reviewer);
    if (m_headerView)
        m_headerView->setupWithBookseller(std::move(reviewer));
}

// Null until the list has asked for its header, as are the two labels below.
platform::ui::Button* MZRBooksellerProfileReviewsCollectionViewDataSource::layoutToggleButton() const
{
    return m_headerView ? m_headerView->layoutToggleButton() : nullptr;
}

platform::ui::Label* MZRBooksellerProfileReviewsCollectionViewDataSource::reviewsTitleLabel() const
{
    return m_headerView ? m_headerView->reviewsTitleLabel() : nullptr;
}

platform::ui::Label* MZRBooksellerProfileReviewsCollectionViewDataSource::incrementLabel() const
{
    return m_headerView ? m_headerView->incrementLabel() : nullptr;
}

quint64 MZRBooksellerProfileReviewsCollectionViewDataSource::totalNumberOfItems() const
{
    return m_pagingController->totalNumberOfItems();
}

bool MZRBooksellerProfileReviewsCollectionViewDataSource::isMoreDataAvailable() const
{
    // Items handed over (a module's row) wait for the list's first page: there is more.
    return shouldReplaceData() || m_pagingController->moreArticlesAvailable();
}

void MZRBooksellerProfileReviewsCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    m_pagingController->nextShopArticlesWithCompletion(std::move(completion));
}

void MZRBooksellerProfileReviewsCollectionViewDataSource::resetPaging()
{
    // The reviewer stays: the list loads again from page 0.
    m_pagingController->reset();
}

platform::ui::CollectionViewCell* MZRBooksellerProfileReviewsCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    // The cell's class decides, not a stored layout mode, so the setup fits whichever cell the
    // base handed out.
    if (auto* grid = qobject_cast<MZRShopArticleGridCollectionViewCell*>(cell)) {
        grid->setShowsArticleMetaData(false);
    } else if (auto* list = qobject_cast<MZRBooksellerProfileReviewsListCollectionViewCell*>(cell)) {
        MZRExpandableLabel* label = list->reviewsArticleView()->reviewTextLabel();
        label->setDelegate(this);
        // The tag is how a tap finds its article again. It is set each time a cell is handed out,
        // since a reused cell would still carry the index of its former article.
        label->setTag(int(indexPath.item()));
    }
    return cell;
}

platform::ui::CollectionReusableView* MZRBooksellerProfileReviewsCollectionViewDataSource::viewForSupplementaryElementOfKind(
    platform::ui::CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    if (kind != platform::ui::CollectionView::elementKindSectionHeader)
        return MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
    // The header is dequeued once and the same view is returned from then on, which also keeps the
    // selected state of its layout button.
    if (!m_headerView) {
        auto* header = qobject_cast<MZRBookSellerProfileHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, MZRBookSellerProfileHeaderView::defaultReuseIdentifier(), indexPath));
        Q_ASSERT_X(header, "viewForSupplementaryElementOfKind", "Register MZRBookSellerProfileHeaderView for the header kind");
        // Where asserts are compiled out, a missing registration ends here with no header.
        if (!header)
            return nullptr;
        m_headerView = header;
        // Applies the reviewer known by now, which may still be null; setReviewer updates the
        // header when another comes.
        header->setupWithBookseller(reviewer());
        platform::ui::Button* toggle = header->layoutToggleButton();
        // Added only when the header is made. Added on every request, two handlers would flip the
        // button twice for one tap and end in the old layout.
        toggle->addTarget(header, [this, toggle] { changeLayout(toggle); });
        // Its height follows its texts.
        if (collectionView.collectionViewLayout())
            collectionView.collectionViewLayout()->invalidateLayout();
    }
    return m_headerView;
}

void MZRBooksellerProfileReviewsCollectionViewDataSource::didReceiveTapOnExpandableLabel(MZRExpandableLabel& label)
{
    if (!label.isExpandable())
        return;
    // A tag of 7 stands for item 7 of section 0, the position given in cellForItemAtIndexPath.
    const QVariant object = objectForIndexPath(platform::ui::IndexPath::forItem(label.tag(), 0));
    const auto article = object.value<std::shared_ptr<MZRShopArticle>>();
    const auto review = article ? article->listedReview() : nullptr;
    // An item that is no article, or an article without a listed review, opens nothing.
    if (!review || !m_delegate)
        return;
    m_delegate->booksellerProfileReviewsCollectionViewDataSourceShowFullReview(*this, review);
}

void MZRBooksellerProfileReviewsCollectionViewDataSource::changeLayout(platform::ui::Button* sender)
{
    if (!sender)
        return;
    // The button itself holds the layout state and is flipped before the delegate hears of it: the
    // first tap on an unselected button reports 1 (excerpts), the next one 0 (covers).
    sender->setSelected(!sender->isSelected());
    if (m_delegate)
        m_delegate->booksellerProfileReviewsCollectionViewDataSourceLayoutChanged(*this, sender->isSelected() ? 1 : 0);
}
