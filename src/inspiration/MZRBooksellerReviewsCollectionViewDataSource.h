#pragma once

#include "MZRBooksellerCellView.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRTableCellHeaderCollectionViewDataSource.h"

#include <QString>
#include <QUrl>

#include <memory>

// A tap on a bookseller's portrait in a tips list. Sender: the posting data source (as a
// MZRBooksellerReviewsCollectionViewDataSource pointer); user info: the MZRReviewer under
// "bookseller".
inline const QString MZRBooksellerProfileButtonPressedNotification = QStringLiteral("MZRBooksellerProfileButtonPressedNotification");

// The articles booksellers reviewed for one reviews module, page by page from page 0,
// one bookseller cell each. A tap on a portrait is posted for the screen that shows
// this list.
class MZRBooksellerReviewsCollectionViewDataSource : public MZRTableCellHeaderCollectionViewDataSource,
                                                     public MZRBooksellerCellViewDelegate {
public:
    MZRBooksellerReviewsCollectionViewDataSource();
    ~MZRBooksellerReviewsCollectionViewDataSource() override;

    // The module's reviews address, as the server gave it.
    const QUrl& reviewsURL() const { return m_reviewsURL; }
    void setReviewsURL(const QUrl& url) { m_reviewsURL = url; }

    QString loadMoreButtonTitle() const override;
    // The cell's bookseller view tells this list of its portrait taps.
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    // Posts the reviewer of the article's first review; an article without one posts nothing.
    void booksellerCellView(MZRBooksellerCellView& cellView, const std::shared_ptr<MZRShopArticle>& article,
                            platform::ui::Button* button) override;

protected:
    // The page after the one the server last reported; a failed page is asked again.
    void loadNextPage(LoadMoreCompletionHandler completion) override;
    void resetPaging() override;

private:
    QUrl m_reviewsURL;
    // Advanced by every reset, so that a page asked before it leaves the paging alone.
    quint64 m_pagingGeneration = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
