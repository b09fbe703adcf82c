#pragma once

#include "MZRArrayCollectionViewDataSource.h"

#include "foundation/Error.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MZRLoadMoreFooterView;

// Ends every page load. Sender: the data source (as a
// MZRFetchMoreArrayCollectionViewDataSource pointer). User info: the loading state under
// MZRNotificationDataLoadingStateKey (always, a qulonglong), the page's items as taken
// over under MZRNotificationResultsKey (a QVariantList, only when not empty), the error
// under MZRNotificationErrorKey (only on failure).
inline const QString MZRLoadMoreFinishedNotification = QStringLiteral("MZRLoadMoreFinishedNotification");
inline const QString MZRNotificationDataLoadingStateKey = QStringLiteral("MZRNotificationDataLoadingStateKey");

// A server list shown page by page. Subclasses fetch a page in loadNextPage() and hand
// the answer to the completion they are given; the data source merges it and posts
// MZRLoadMoreFinishedNotification. One page is out at a time: loadMore() while a page is
// out does nothing, and resetData() drops the answer of a page asked for before it.
// Loading state bits: 1 nothing was shown before the page, 2 the page held no items,
// 4 the load failed.
class MZRFetchMoreArrayCollectionViewDataSource : public MZRArrayCollectionViewDataSource {
public:
    using LoadMoreCompletionHandler = std::function<void(const QVariantList& items, const platform::Error& error)>;

    MZRFetchMoreArrayCollectionViewDataSource();
    ~MZRFetchMoreArrayCollectionViewDataSource() override;

    // A successful page replaces the list instead of being appended; the limit is not
    // applied then.
    bool shouldReplaceData() const { return m_shouldReplaceData; }
    void setShouldReplaceData(bool replace) { m_shouldReplaceData = replace; }
    // The most items the list may hold; 0 means no limit.
    quint64 limitOfFetchedArticles() const { return m_limitOfFetchedArticles; }
    void setLimitOfFetchedArticles(quint64 limit) { m_limitOfFetchedArticles = limit; }
    // The footer last handed to the collection view (owned by it).
    MZRLoadMoreFooterView* loadMoreFooterView() const { return m_loadMoreFooterView; }
    void setLoadMoreFooterView(MZRLoadMoreFooterView* footer) { m_loadMoreFooterView = footer; }
    // Merges a page and posts the notification; made on first read.
    LoadMoreCompletionHandler loadMoreCompletionHandler();
    void setLoadMoreCompletionHandler(LoadMoreCompletionHandler handler) { m_loadMoreCompletionHandler = std::move(handler); }
    // Yes: the next page loads when the last cell shows and the footer spins; no: the
    // footer shows a load-more button.
    virtual bool infiniteScrolling() const { return true; }

    // Starts the footer's spinner and asks for the next page, unless one is out.
    virtual void loadMore();
    bool isLoadingMore() const { return m_pageInFlight; }
    // The last page came without error and brought nothing: the list waits for the
    // footer's button before it asks for the next.
    bool isWaitingAfterAnEmptyPage() const { return m_pausedAfterEmptyPage && !m_pageInFlight; }
    // Empties the list and the paging state for a fresh start; a page still out is
    // forgotten and its answer dropped.
    void resetData();
    // Base: below the limit (never with limit 0).
    virtual bool isMoreDataAvailable() const;
    // Base: the limit.
    virtual quint64 totalNumberOfItems() const { return m_limitOfFetchedArticles; }
    virtual QString loadMoreButtonTitle() const;
    // How the list reports a failed page: a lost connection with the offline alert or
    // toast, a server or data fault with the load-error ones, and a failure the list
    // reports its own way (a server's "gone") with neither.
    enum class LoadFailure { LostConnection, ServerOrDataFault, ReportedElsewhere };
    // Base: mzr_isConnectionFailure tells the first two apart.
    virtual LoadFailure loadFailureKind(const platform::Error& error) const;
    // The footer button's action.
    void loadMorePressed() { loadMore(); }

    // Also asks for the next page when the last cell is provided and more data is there.
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    // The load-more footer (registered as MZRLoadMoreFooterView::defaultReuseIdentifier()
    // for the footer kind); nothing for other kinds.
    platform::ui::CollectionReusableView* viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& collectionView, const QString& kind,
        const platform::ui::IndexPath& indexPath) override;

protected:
    // For the cell at `indexPath` just provided: the next page when it is the last cell of
    // an endless list with more to come, unless a failed page waits for its retry.
    void loadMoreIfLastItem(const platform::ui::IndexPath& indexPath);
    // Requests the page after the last one and calls the completion with its answer on
    // a later turn of the main queue (typically through a paging controller).
    virtual void loadNextPage(LoadMoreCompletionHandler completion);
    // Forgets the paging state (typically `reset` on the paging controller).
    virtual void resetPaging();

private:
    void finishPage(const QVariantList& items, const platform::Error& error);

    bool m_shouldReplaceData = false;
    quint64 m_limitOfFetchedArticles = 0;
    QPointer<MZRLoadMoreFooterView> m_loadMoreFooterView;
    LoadMoreCompletionHandler m_loadMoreCompletionHandler;
    bool m_pageInFlight = false;
    // A page failed: the last cell asks for no page until loadMore() is called otherwise.
    bool m_pausedAfterFailure = false;
    bool m_pausedAfterEmptyPage = false;
    quint64 m_generation = 0;
    // Completions hold this weakly: an answer for a data source that is gone is dropped.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource*> m_self;
};
