/*
 * Adds page-by-page loading to the array data source. Providing the last cell, or pressing the
 * footer's button, leads to loadMore, which marks a page as out and calls the subclass's
 * loadNextPage; the answer passes the generation check and by default reaches finishPage, which
 * merges it and posts the notification. m_pageInFlight lets one page out at a time, m_generation
 * tells answers from before a reset, and m_pausedAfterFailure keeps a failed or empty page from
 * being asked for again at once. Observers must reload the view themselves, since the merge only
 * changes the list.
 */
#include "MZRFetchMoreArrayCollectionViewDataSource.h"

#include "MZRBackendNotifications.h"
#include "MZRErrorTypes.h"
#include "MZRLoadMoreFooterView.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"

namespace {

void logNotImplemented(const char* operation)
{
    MZR_LOG_ERROR(QStringLiteral("%1 Not Implemented. This message must be overridden in a subclass!")
                      .arg(QString::fromLatin1(operation)));
}

} // namespace

// Callbacks share a holder of this pointer instead of the pointer itself. m_self is its lasting
// owner, so once the data source is destroyed, weak copies no longer lock and late answers do
// nothing.
MZRFetchMoreArrayCollectionViewDataSource::MZRFetchMoreArrayCollectionViewDataSource()
    : m_self(std::make_shared<MZRFetchMoreArrayCollectionViewDataSource*>(this))
{
}

MZRFetchMoreArrayCollectionViewDataSource::~MZRFetchMoreArrayCollectionViewDataSource() = default;

MZRFetchMoreArrayCollectionViewDataSource::LoadMoreCompletionHandler
MZRFetchMoreArrayCollectionViewDataSource::loadMoreCompletionHandler()
{
    // A handler set from outside takes the place of this one, and then merging and posting are up
    // to it. Setting an empty one brings the default back on the next call.
    if (!m_loadMoreCompletionHandler) {
        std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource*> weakSelf = m_self;
        m_loadMoreCompletionHandler = [weakSelf](const QVariantList& items, const platform::Error& error) {
            if (const auto self = weakSelf.lock())
                (*self)->finishPage(items, error);
        };
    }
    return m_loadMoreCompletionHandler;
}

void MZRFetchMoreArrayCollectionViewDataSource::loadMore()
{
    // Two pages asked for at once would both be page n + 1: one would come twice.
    if (m_pageInFlight)
        return;
    m_pageInFlight = true;
    m_pausedAfterFailure = false;
    m_pausedAfterEmptyPage = false;
    if (m_loadMoreFooterView)
        m_loadMoreFooterView->startProgress();
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource*> weakSelf = m_self;
    // Captured by value: if resetData runs while a page of generation 3 is out, the member becomes
    // 4 and the answer carrying 3 is dropped below.
    const quint64 generation = m_generation;
    loadNextPage([weakSelf, generation](const QVariantList& items, const platform::Error& error) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        MZRFetchMoreArrayCollectionViewDataSource& source = **self;
        // The flag check also drops a second call of the same completion while no new page is out,
        // which would otherwise merge the page twice.
        if (generation != source.m_generation || !source.m_pageInFlight)
            return;
        // Cleared before the handler runs, so an observer that reloads or calls loadMore in
        // response can start the next page.
        source.m_pageInFlight = false;
        source.loadMoreCompletionHandler()(items, error);
    });
}

void MZRFetchMoreArrayCollectionViewDataSource::resetData()
{
    // Clearing the flag alone is not enough: once a new page is out, an old answer would be taken
    // for its answer.
    ++m_generation;
    m_pageInFlight = false;
    m_pausedAfterFailure = false;
    m_pausedAfterEmptyPage = false;
    setDisplayData({});
    // The list may show no footer after the reset, and nothing else would stop its spinner.
    if (m_loadMoreFooterView)
        m_loadMoreFooterView->stopProgress();
    m_loadMoreFooterView = nullptr;
    resetPaging();
}

bool MZRFetchMoreArrayCollectionViewDataSource::isMoreDataAvailable() const
{
    return static_cast<quint64>(displayData().size()) < m_limitOfFetchedArticles;
}

MZRFetchMoreArrayCollectionViewDataSource::LoadFailure
MZRFetchMoreArrayCollectionViewDataSource::loadFailureKind(const platform::Error& error) const
{
    return mzr_isConnectionFailure(error) ? LoadFailure::LostConnection : LoadFailure::ServerOrDataFault;
}

QString MZRFetchMoreArrayCollectionViewDataSource::loadMoreButtonTitle() const
{
    return platform::localizedString(QStringLiteral("generic_load_more"));
}

void MZRFetchMoreArrayCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    (void)completion;
    logNotImplemented("MZRFetchMoreArrayCollectionViewDataSource::loadMore");
}

void MZRFetchMoreArrayCollectionViewDataSource::resetPaging()
{
    logNotImplemented("MZRFetchMoreArrayCollectionViewDataSource::resetData");
}

platform::ui::CollectionViewCell* MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::CollectionViewCell* cell =
        MZRArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    loadMoreIfLastItem(indexPath);
    return cell;
}

void MZRFetchMoreArrayCollectionViewDataSource::loadMoreIfLastItem(const platform::ui::IndexPath& indexPath)
{
    // With 20 items, item 19 is the last; an empty list never matches.
    const bool last = displayData().size() == indexPath.item() + 1;
    if (last && infiniteScrolling() && !m_pausedAfterFailure && isMoreDataAvailable())
        loadMore();
}

platform::ui::CollectionReusableView* MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(
    platform::ui::CollectionView& collectionView, const QString& kind, const platform::ui::IndexPath& indexPath)
{
    if (kind != platform::ui::CollectionView::elementKindSectionFooter)
        return nullptr;
    platform::ui::CollectionReusableView* view = collectionView.dequeueReusableSupplementaryViewOfKind(
        kind, MZRLoadMoreFooterView::defaultReuseIdentifier(), indexPath);
    auto* footer = qobject_cast<MZRLoadMoreFooterView*>(view);
    Q_ASSERT_X(footer, "viewForSupplementaryElementOfKind", "Register MZRLoadMoreFooterView for the footer kind");
    // Kept so that loadMore and finishPage can reach the spinner; the QPointer turns null if the
    // footer is destroyed.
    m_loadMoreFooterView = footer;
    if (!footer)
        return view;
    // A reused footer may still spin for a page that a reset forgot.
    if (m_pageInFlight || (infiniteScrolling() && !m_pausedAfterFailure && isMoreDataAvailable()))
        footer->startProgress();
    else
        footer->stopProgress();
    // After a failed page an endless list waits for the button, its retry.
    const bool button = !infiniteScrolling() || (m_pausedAfterFailure && !m_pageInFlight);
    if (button) {
        footer->loadMoreButton()->setTitle(loadMoreButtonTitle());
        std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource*> weakSelf = m_self;
        // The action holds the weak pointer too, in case the footer outlives the data source.
        footer->setLoadMoreAction([weakSelf] {
            if (const auto self = weakSelf.lock())
                (*self)->loadMorePressed();
        });
        // Disabled once no more data is available, when a press would have nothing to fetch.
        footer->loadMoreButton()->setEnabled(isMoreDataAvailable());
    }
    footer->loadMoreButton()->setHidden(!button);
    return footer;
}

void MZRFetchMoreArrayCollectionViewDataSource::finishPage(const QVariantList& items, const platform::Error& error)
{
    if (m_loadMoreFooterView)
        m_loadMoreFooterView->stopProgress();
    // The list reloads after a failed page and makes its last cell again, which must not
    // ask for the page at once, and again after each failure, for as long as it fails. A
    // page that brought nothing yet says there is more is no progress either: asked for at
    // once, such answers would follow each other without end.
    m_pausedAfterFailure = bool(error) || items.isEmpty();
    m_pausedAfterEmptyPage = !error && items.isEmpty();

    // Taken before the merge, because bit 1 asks what was shown earlier. A first load that fails
    // without items gives 1 + 2 + 4 = 7; a later empty page without error gives 2.
    qulonglong state = 0;
    if (displayData().isEmpty())
        state |= 1;
    if (items.isEmpty())
        state |= 2;
    if (error)
        state |= 4;

    QVariantList taken = items;
    if (!items.isEmpty() && !error) {
        if (m_shouldReplaceData) {
            setDisplayData(items);
        } else {
            const quint64 shown = static_cast<quint64>(displayData().size());
            quint64 room = static_cast<quint64>(items.size());
            // With a limit of 100, 90 items shown and a page of 20, room is 10 and the page's last
            // 10 items are dropped. Testing shown against the limit first keeps the unsigned
            // subtraction from wrapping round.
            if (m_limitOfFetchedArticles != 0)
                room = shown >= m_limitOfFetchedArticles ? 0 : m_limitOfFetchedArticles - shown;
            taken = items.mid(0, static_cast<qsizetype>(std::min<quint64>(room, static_cast<quint64>(items.size()))));
            addDataToDisplayData(taken);
        }
    }

    // When the limit left no room, taken is empty although the page had items; the results key is
    // then left out while bit 2 stays clear.
    QVariantMap userInfo;
    if (!taken.isEmpty())
        userInfo.insert(MZRNotificationResultsKey, QVariant(taken));
    if (error)
        userInfo.insert(MZRNotificationErrorKey, QVariant::fromValue(error));
    userInfo.insert(MZRNotificationDataLoadingStateKey, QVariant::fromValue(state));
    platform::NotificationCenter::defaultCenter().post(MZRLoadMoreFinishedNotification,
                                                       static_cast<const void*>(this), userInfo);
}
