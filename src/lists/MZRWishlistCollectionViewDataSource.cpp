/*
 * Feeds the wish list's collection view: section 0 holds the saved articles, section 1 the
 * recommendations drawn from them. A load of the list ends by asking for recommendations, which
 * takes two requests, first for links and then for the articles behind them. Rows look up their
 * store availability in a cache keyed by article and store and ask the backend for what it lacks.
 * The row buttons go to the backend too, and finishRowAction takes the article out of the list on
 * success. Callbacks hold a weak pointer to m_self, and generation counters tell a replaced load
 * from the current one.
 */
#include "MZRWishlistCollectionViewDataSource.h"

#include "GVKTheming.h"
#include "MZRActionSheetController.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRJSONMapping.h"
#include "MZRMorvinNextRecommendationCollectionViewCell.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreAvailabilityView.h"
#include "MZRStoreInfo.h"
#include "MZRTitleAndActionButtonCollectionHeaderView.h"
#include "MZRWZWLink.h"
#include "MZRWishlistArticleListCellView.h"
#include "MZRWishlistArticleListCollectionViewCell.h"
#include "MZRWishlistCollectionViewDataSourceDelegate.h"
#include "MZRWishlistNotificationView.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

#include <QSet>

#include <algorithm>
#include <utility>

using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

// The destructive style of an action sheet's action.
constexpr unsigned kDestructiveActionStyle = 2;

// A variant that holds no article gives a null pointer, so callers test the result before using
// it.
std::shared_ptr<MZRShopArticle> articleOf(const QVariant& object)
{
    return object.value<std::shared_ptr<MZRShopArticle>>();
}

// The decimal string of a whole number; empty for anything else, so that no text from an
// answer ever becomes part of a request's path.
QString integerString(const QVariant& value)
{
    // Text is parsed and written anew, so the number 42 and the text "42" both give "42", and
    // "007" gives "7". That lets ids be compared as strings whichever type they came in. "12a" or
    // an invalid variant gives an empty string.
    if (!value.isValid() || !mzr_number::isNumber(value)) {
        bool numeric = false;
        const qlonglong number = value.toString().toLongLong(&numeric);
        return numeric ? QString::number(number) : QString();
    }
    return QString::number(mzr_number::integerValue(value));
}

} // namespace

// m_self owns a small box with a plain pointer to this object. When the data source is destroyed
// the box goes with it, and lock() in a callback still waiting returns null. Locking keeps the box
// alive, not the data source.
MZRWishlistCollectionViewDataSource::MZRWishlistCollectionViewDataSource()
    : m_self(std::make_shared<MZRWishlistCollectionViewDataSource*>(this))
{
    setShouldReplaceData(true);
}

MZRWishlistCollectionViewDataSource::~MZRWishlistCollectionViewDataSource() = default;

CollectionView* MZRWishlistCollectionViewDataSource::collectionView() const { return m_collectionView; }

void MZRWishlistCollectionViewDataSource::setCollectionView(CollectionView* collectionView) { m_collectionView = collectionView; }

MZRStoreAvailabilityView* MZRWishlistCollectionViewDataSource::headerView() const { return m_headerView; }

MZRWishlistNotificationView* MZRWishlistCollectionViewDataSource::footerView() const { return m_footerView; }

QString MZRWishlistCollectionViewDataSource::workIdString(const QVariant& workId) { return integerString(workId); }

QString MZRWishlistCollectionViewDataSource::availabilityKey(const QVariant& articleId, const QString& storeId)
{
    // Article 4711 in store 12 gives "4711@12", and without a store "4711@". The separator keeps
    // article 1 in store 23 apart from article 12 in store 3.
    return integerString(articleId) + u'@' + storeId;
}

// --- Loading the wish list ---------------------------------------------------------------

void MZRWishlistCollectionViewDataSource::updateWishlistDataUseUpdateInterval(bool useUpdateInterval)
{
    // Set before loadMore, because loadNextPage reads the flag to choose between the forced
    // request and the one bound to the update interval.
    m_forceNoCachedDataFetch = !useUpdateInterval;
    loadMore();
}

void MZRWishlistCollectionViewDataSource::loadNextPage(LoadMoreCompletionHandler completion)
{
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // The generation at the time of asking. resetPaging raises the counter, so the answer can tell
    // whether a reload has come in between.
    const quint64 load = m_loadGeneration;
    auto answer = [weak, completion, load](const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                                           const platform::Error& error) {
        const auto self = weak.lock();
        if (!self)
            return;
        QVariantList items;
        for (const auto& article : articles)
            items << QVariant::fromValue(article);
        // An account list emptied elsewhere is an answer too: the page empties with it,
        // unless a reload has replaced this load (the base then drops its answer).
        if (items.isEmpty() && !error && load == (*self)->m_loadGeneration)
            (*self)->setDisplayData({});
        // The completion gets the items before recommendations are asked for, since those are
        // built from displayData() and not from this answer.
        if (completion)
            completion(items, error);
        (*self)->loadMorvinNextRecommendations();
    };
    // The flag counts for one load: it is cleared before the request goes out, so the next page
    // load uses the update interval again unless a caller forces it once more.
    const bool force = m_forceNoCachedDataFetch;
    m_forceNoCachedDataFetch = false;
    if (force)
        MZRBackendService::wishlistWithCompletion(answer);
    else
        MZRBackendService::wishlistForUpdateInterval(kUpdateInterval, answer);
}

// Forgets the cached store states, so rows made after a reload ask for them anew, and moves the
// load generation on, so an empty answer to an earlier load no longer clears the page.
void MZRWishlistCollectionViewDataSource::resetPaging()
{
    m_availabilities.clear();
    ++m_loadGeneration;
}

// --- Sections and cells ------------------------------------------------------------------

qsizetype MZRWishlistCollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView& collectionView)
{
    (void)collectionView;
    // Both sections exist even when they have no items, so section 1 keeps its index, which the
    // code below tests for.
    return 2;
}

qint64 MZRWishlistCollectionViewDataSource::numberOfMorvinNextCells() const
{
    // The smaller of what was loaded and what fits in a row: 7 recommendations with a limit of 4
    // give 4 cells, 2 give 2. A negative limit counts as 0.
    return std::min<qint64>(qint64(m_morvinNextRecommendedArticles.size()), std::max<qint64>(0, m_maxNumberOfMorvinNextArticlesInRow));
}

qsizetype MZRWishlistCollectionViewDataSource::numberOfItemsInSection(CollectionView& collectionView, qsizetype section)
{
    (void)collectionView;
    if (section == 0)
        return displayData().size();
    if (section == 1)
        return qsizetype(numberOfMorvinNextCells());
    return 0;
}

platform::ui::CollectionViewCell* MZRWishlistCollectionViewDataSource::cellForItemAtIndexPath(CollectionView& collectionView,
                                                                                             const IndexPath& indexPath)
{
    if (indexPath.section() == 1)
        return recommendationCellForItemAtIndexPath(collectionView, indexPath);

    platform::ui::CollectionViewCell* cell = MZRArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    auto* listCell = qobject_cast<MZRWishlistArticleListCollectionViewCell*>(cell);
    // A cell of another class has no availability row, so it is returned as the base class made it
    // and nothing is asked for it.
    if (!listCell)
        return cell;
    MZRWishlistArticleListCellView* row = listCell->wishlistArticleView();
    row->setWishlistCellDelegate(this);
    // The cache also holds entries that still say "checking". A row made again while its request
    // is out therefore shows that state and sends no second request.
    if (const std::optional<Availability> cached = availabilityForIndexPath(indexPath)) {
        row->setAvailability(cached->state, cached->text);
        return cell;
    }
    // The grid finds this cell only once it is returned: a reused row would show another
    // article's or store's state until the answer came.
    row->setAvailability(MZRStoreAvailabilityStateView::kStoreAvailabilityChecking,
                         platform::localizedString(QStringLiteral("wishlist_store_availability_state_checking")));
    checkAvailabilityOfArticleAtIndexPath(indexPath);
    return cell;
}

platform::ui::CollectionReusableView* MZRWishlistCollectionViewDataSource::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const QString& kind, const IndexPath& indexPath)
{
    if (kind == CollectionView::elementKindSectionFooter) {
        auto* footer = qobject_cast<MZRWishlistNotificationView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, MZRWishlistNotificationView::defaultReuseIdentifier(), indexPath));
        // Only the footer of section 1 is remembered for footerView(); one made for another
        // section is returned without being kept.
        if (footer && indexPath.section() == 1)
            m_footerView = footer;
        return footer;
    }
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;
    if (indexPath.section() == 1)
        return recommendationHeaderAtIndexPath(collectionView, indexPath);

    auto* header = qobject_cast<MZRStoreAvailabilityView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
        kind, MZRStoreAvailabilityView::defaultReuseIdentifier(), indexPath));
    if (!header)
        return nullptr;
    // Kept before updateStoreInfoView() runs below, since that method fills the header through
    // this member and returns at once while it is null.
    m_headerView = header;
    header->availabilityLabel()->setText(platform::localizedString(QStringLiteral("wishlist_show_store_availability")));
    // A reused bar keeps its one action.
    if (!header->property("mzrWishlistAction").toBool()) {
        // The mark is a dynamic property on the view itself, so it is still there when the same
        // view is dequeued again, and addTarget is skipped.
        header->setProperty("mzrWishlistAction", true);
        std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
        header->actionButton()->addTarget(header, [weak] {
            if (const auto self = weak.lock())
                (*self)->storeAvailabilityActionButtonPressed();
        });
    }
    updateStoreInfoView();
    return header;
}

// --- Store availability ------------------------------------------------------------------

void MZRWishlistCollectionViewDataSource::storeAvailabilityActionButtonPressed()
{
    if (m_delegate)
        m_delegate->wishlistCollectionViewDatasourceDidPressStoreAvailabilityActionButton(*this);
}

void MZRWishlistCollectionViewDataSource::updateStoreInfoView()
{
    // The store can change before a header has been made. Nothing is lost then, because the header
    // is filled from the selected store when it is created.
    if (!m_headerView)
        return;
    const auto store = MZRStoreInfo::selectedStore();
    // With a store selected the button offers to change it and the two labels show; without one it
    // offers to show availability and both labels are hidden.
    m_headerView->actionButton()->setTitle(platform::localizedString(
        store ? QStringLiteral("wishlist_button_change_shop") : QStringLiteral("wishlist_button_show_availability")));
    m_headerView->availabilityLabel()->setHidden(!store);
    m_headerView->storeNameLabel()->setHidden(!store);
    if (store)
        m_headerView->storeNameLabel()->setText(store->centerNameOrAddress());
    m_headerView->setNeedsLayout();
}

// Looks the article up under the store selected now, so after a change of store the states cached
// for the former one are not found, yet they stay in the cache until resetPaging. No article or no
// entry gives no value.
std::optional<MZRWishlistCollectionViewDataSource::Availability>
MZRWishlistCollectionViewDataSource::availabilityForIndexPath(const IndexPath& indexPath) const
{
    const auto article = articleOf(objectForIndexPath(indexPath));
    const auto store = MZRStoreInfo::selectedStore();
    if (!article)
        return std::nullopt;
    const auto found = m_availabilities.constFind(availabilityKey(article->artikelId(), store ? integerString(store->storeId()) : QString()));
    if (found == m_availabilities.constEnd())
        return std::nullopt;
    return *found;
}

bool MZRWishlistCollectionViewDataSource::hasAvailabilityForIndexPath(const IndexPath& indexPath) const
{
    // True for an entry that still says "checking" as well: it tells that the article has been
    // asked about, not that an answer is there.
    return availabilityForIndexPath(indexPath).has_value();
}

// Marks the article as being checked and, for a book with a store selected, asks the backend after
// the next drawing. In the other cases the mark stays in the cache, which keeps later rows for the
// same article and store from coming here again.
void MZRWishlistCollectionViewDataSource::checkAvailabilityOfArticleAtIndexPath(const IndexPath& indexPath)
{
    const auto article = articleOf(objectForIndexPath(indexPath));
    if (!article)
        return;
    const auto store = MZRStoreInfo::selectedStore();
    // Fixed here and carried through to the answer, so the result is filed under the store that
    // was asked about even if the user has chosen another by then.
    const QString storeId = store ? integerString(store->storeId()) : QString();
    // Cached at once, so a row drawn again before the answer asks nothing more. The row
    // being made shows it already.
    m_availabilities.insert(availabilityKey(article->artikelId(), storeId),
                            {MZRStoreAvailabilityStateView::kStoreAvailabilityChecking,
                             platform::localizedString(QStringLiteral("wishlist_store_availability_state_checking"))});
    // A store without a number is answered too, with no statement: its row must not stay
    // on "checking".
    if (!store || article->shopType() != MZRShopTypeBooks)
        return;
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // Asked after the frame that shows the row: a request costs about as much to make as
    // the row itself, and a scroll step brings in several rows.
    platform::dispatchMainAfterDrawing([weak, article, storeId] {
        // The data source may be gone by the time the frame is drawn; the request is then not sent
        // at all.
        if (weak.expired())
            return;
        MZRBackendService::availabilityOfArticleWithId(
            integerString(article->artikelId()), article->ean(), storeId,
            [weak, article, storeId](int availability, const QVariant& stock, const platform::Error&) {
                // The stock value arrives as a variant and its text becomes the row's text. The
                // new entry takes the place of the "checking" one under the same key.
                if (const auto self = weak.lock())
                    (*self)->setAvailability(article, storeId, {uint(availability), stock.toString()});
            });
    });
}

void MZRWishlistCollectionViewDataSource::setAvailability(const std::shared_ptr<MZRShopArticle>& article,
                                                          const QString& storeId, const Availability& availability)
{
    if (!article)
        return;
    // Stored before the store is compared, so a late answer is not wasted. If store 12 was asked
    // about and 15 is selected now, the state is kept under 12 and the shown row is left alone.
    m_availabilities.insert(availabilityKey(article->artikelId(), storeId), availability);
    // Only while the selected store is still the one asked about.
    const auto store = MZRStoreInfo::selectedStore();
    if ((store ? integerString(store->storeId()) : QString()) != storeId)
        return;
    // No row is found when the article is scrolled off screen. Nothing more is needed then, as
    // cellForItemAtIndexPath reads the cache when the row is made again.
    if (MZRWishlistArticleListCellView* row = visibleRowOfArticle(article)) {
        // Holds back the accessible name until both calls are done, so the row changes it once.
        const MZRWishlistArticleListCellView::ContentChanges changes(*row);
        row->setAvailability(availability.state, availability.text);
        row->updateAvailability();
    }
}

MZRWishlistArticleListCellView* MZRWishlistCollectionViewDataSource::visibleRowOfArticle(const ArticlePtr& article) const
{
    if (!m_collectionView || !article)
        return nullptr;
    // Only a row on screen can show it: the few of them are asked, not the whole list. A
    // row is taken only while it shows that article (a reused one may show another).
    const QString wanted = integerString(article->artikelId());
    for (platform::ui::CollectionViewCell* cell : m_collectionView->visibleCells()) {
        auto* listCell = qobject_cast<MZRWishlistArticleListCollectionViewCell*>(cell);
        if (!listCell)
            continue;
        MZRWishlistArticleListCellView* row = listCell->wishlistArticleView();
        const auto shown = row->article();
        // A reload can bring a new object for the same article, so equal ids count as a match
        // besides the same pointer.
        if (shown && (shown == article || integerString(shown->artikelId()) == wanted))
            return row;
    }
    return nullptr;
}

// --- Row actions -------------------------------------------------------------------------

void MZRWishlistCollectionViewDataSource::wishlistArticleListCellViewDidPressDeleteButton(MZRWishlistArticleListCellView& cellView)
{
    // Removing needs a second step: the row's button opens a sheet, and only its destructive
    // action calls removeArticleFromWishlist.
    const auto article = cellView.article();
    if (!article)
        return;
    m_actionSheetController = MZRActionSheetController::controllerWithTitle(article->titel(), QString());
    m_actionSheetController->addCancelAction();
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // The callback holds the article and not the row, because the row may be reused for another
    // article while the sheet is open.
    m_actionSheetController->addActionWithTitleWithSyle(
        [weak, article](const QString&) {
            if (const auto self = weak.lock())
                (*self)->removeArticleFromWishlist(article);
        },
        platform::localizedString(QStringLiteral("wishlist_remove_action")), kDestructiveActionStyle);
    m_actionSheetController->showOnViewControllerAsPopoverFromView(nullptr, cellView.deleteButton());
}

void MZRWishlistCollectionViewDataSource::wishlistArticleListCellViewDidPressAddToShoppingCartButton(
    MZRWishlistArticleListCellView& cellView)
{
    const auto article = cellView.article();
    if (!article)
        return;
    // Announces the change before the request. finishRowAction sends the matching "did update"
    // call on failure as well as on success, so a delegate can pair the two.
    if (m_delegate)
        m_delegate->wishlistCollectionViewDataSourceWillUpdateWishlist(*this);
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // Success leads to finishRowAction, which also takes the article out of the shown wish list: a
    // move to the cart and a removal end the same way here.
    MZRBackendService::addArticleToShoppingCart(article, [weak, article](bool success, const platform::Error& error) {
        if (const auto self = weak.lock())
            (*self)->finishRowAction(article, success, error, "could not add article to shopping cart: %1");
    });
}

void MZRWishlistCollectionViewDataSource::removeArticleFromWishlist(const std::shared_ptr<MZRShopArticle>& article)
{
    if (!article)
        return;
    if (m_delegate)
        m_delegate->wishlistCollectionViewDataSourceWillUpdateWishlist(*this);
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // The row stays in the list until the backend confirms. The callback shares ownership of the
    // article, so it is still there for the lookup by id when the answer comes.
    MZRBackendService::removeArticleFromWishlist(article, [weak, article](bool success, const platform::Error& error) {
        if (const auto self = weak.lock())
            (*self)->finishRowAction(article, success, error, "could not remove article from wish list: %1");
    });
}

// The common end of both row actions. The failure text needs a %1, which is replaced by the
// error's description.
void MZRWishlistCollectionViewDataSource::finishRowAction(const ArticlePtr& article, bool success,
                                                          const platform::Error& error, const char* failure)
{
    // On failure the list is left as it was, and the delegate is still told that the update is
    // over.
    if (!success) {
        MZR_LOG_ERROR(QString::fromLatin1(failure).arg(error.localizedDescription()));
        if (m_delegate)
            m_delegate->wishlistCollectionViewDataSourceDidUpdateWishlist(*this);
        return;
    }
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // Runs after the row is gone from displayData(), with or without a collection view, since the
    // recommendations and the test for an empty list both read that data.
    const auto ended = [weak](bool) {
        const auto self = weak.lock();
        if (!self)
            return;
        MZRWishlistCollectionViewDataSource& source = **self;
        // An invalid date makes needsRecoUpdate() return true, so the next line asks for
        // recommendations that fit the shortened list whatever the time of the last load.
        source.m_morvinNextRecoUpdateDate = QDateTime();
        source.loadMorvinNextRecommendations();
        if (source.displayData().isEmpty())
            source.deletedLastArticle();
        if (source.m_delegate)
            source.m_delegate->wishlistCollectionViewDataSourceDidUpdateWishlist(source);
    };
    // Without a view there is nothing to animate: the data is changed directly and the closing
    // step is called by hand.
    if (!m_collectionView) {
        const qsizetype index = indexOfArticleWithId(article->artikelId());
        if (index >= 0)
            deleteItemAtIndexPath(IndexPath::forItem(index, 0));
        ended(true);
        return;
    }
    m_collectionView->performBatchUpdates(
        [weak, article] {
            const auto self = weak.lock();
            if (!self)
                return;
            MZRWishlistCollectionViewDataSource& source = **self;
            // A list reloaded meanwhile may no longer hold the row.
            const qsizetype index = source.indexOfArticleWithId(article->artikelId());
            if (index < 0)
                return;
            // The data and the view each lose one item inside the same batch. If only one of them
            // did, the view's item count would no longer match numberOfItemsInSection.
            source.deleteItemAtIndexPath(IndexPath::forItem(index, 0));
            if (source.m_collectionView)
                source.m_collectionView->deleteItemsAtIndexPaths({IndexPath::forItem(index, 0)});
        },
        ended);
}

void MZRWishlistCollectionViewDataSource::deletedLastArticle()
{
    if (m_delegate)
        m_delegate->lastArticleDeleted(*this);
    // Cells read both lists with the same index, so they are emptied together.
    m_morvinNextRecommendedArticles.clear();
    m_reviewerIds.clear();
}

qsizetype MZRWishlistCollectionViewDataSource::indexOfArticleWithId(const QVariant& articleId) const
{
    // Compares ids in their normalised decimal form and returns the first match, or -1 when the
    // list does not hold the article. Callers test for that before they build an index path.
    const QString wanted = integerString(articleId);
    const QVariantList& shown = displayData();
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const auto article = articleOf(shown.at(index));
        if (article && integerString(article->artikelId()) == wanted)
            return index;
    }
    return -1;
}

void MZRWishlistCollectionViewDataSource::deleteItemAtIndexPath(const IndexPath& indexPath)
{
    // Works on a copy and hands it back through setDisplayData. Only the data changes; telling the
    // collection view is up to the caller. An index outside the list is ignored: with three
    // articles, item 3 does nothing.
    QVariantList shown = displayData();
    if (indexPath.item() < 0 || indexPath.item() >= shown.size())
        return;
    shown.removeAt(indexPath.item());
    setDisplayData(shown);
}

// --- Recommendations -----------------------------------------------------------------------

bool MZRWishlistCollectionViewDataSource::needsRecoUpdate() const
{
    // No date means that nothing has been loaded yet or that finishRowAction has reset it.
    if (!m_morvinNextRecoUpdateDate.isValid())
        return true;
    const QDateTime written = MZRArticleList::defaultWishlist().lastUpdateDate();
    // A wish list written at 10:05 after a load asked for at 10:00 needs new recommendations.
    // Equal times, or a list without a date, do not.
    return written.isValid() && written > m_morvinNextRecoUpdateDate;
}

bool MZRWishlistCollectionViewDataSource::hasMoreRecommendations() const
{
    // Compares the cells shown with the number of links received, not with the articles found for
    // them: 10 links and 4 cells mean there is more.
    return numberOfMorvinNextCells() < m_numberOfMorvinNextRecos;
}

void MZRWishlistCollectionViewDataSource::showMoreDovavurazuRecommendations()
{
    if (m_delegate)
        m_delegate->wishlistCollectionViewDataSourceOpenMoreMorvinNextRecommendations(*this);
}

void MZRWishlistCollectionViewDataSource::recommendationCellView(MZRRecommendationCellView& cellView,
                                                                 const std::shared_ptr<MZRReviewer>& bookseller)
{
    (void)cellView;
    if (m_delegate && bookseller)
        m_delegate->openReviewerProfile(*this, bookseller);
}

void MZRWishlistCollectionViewDataSource::loadMorvinNextRecommendations()
{
    // Built from the rows shown now. An empty list clears the recommendations, an unchanged one
    // returns without a request, and otherwise the request for links starts the chain that
    // recommendationLinksArrived continues.
    std::vector<ArticlePtr> articles;
    for (const QVariant& object : displayData())
        if (const auto article = articleOf(object))
            articles.push_back(article);
    // A list emptied by the account, a logout or another user's login shows nothing of the
    // works it held, as one whose last row was removed; an answer still out is dropped.
    if (articles.empty()) {
        // Raising the generation is what drops the answer still out: both callbacks compare their
        // own number with this one.
        ++m_recoGeneration;
        m_numberOfMorvinNextRecos = 0;
        m_reviewerIds.clear();
        // The exchange empties the list and hands back what it held, so the delegate is told only
        // if something was really taken away.
        if (!std::exchange(m_morvinNextRecommendedArticles, {}).empty() && m_delegate)
            m_delegate->wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(*this);
        recommendationLoadEnded();
        return;
    }
    if (!needsRecoUpdate())
        return;
    // A later load replaces one still out.
    const quint64 generation = ++m_recoGeneration;
    // The time of asking, not of the answer, becomes the update date later. With a request at
    // 10:00, a book added at 10:01 and the answer at 10:02, the date is 10:00 and the next check
    // sees the newer list.
    m_recoLoadAsked = platform::Clock::current().now();
    m_recoLoading = true;
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    MZRBackendService::recommendedArticlesForArticles(
        articles, 1, kRecommendationPageSize,
        [weak, generation](const MZRRecommendationGroups&, const std::shared_ptr<MZRPagingInfo>&,
                           const std::vector<std::shared_ptr<MZRWZWLink>>& links, const platform::Error&) {
            if (const auto self = weak.lock())
                (*self)->recommendationLinksArrived(links, generation);
        });
}

void MZRWishlistCollectionViewDataSource::recommendationLinksArrived(const std::vector<std::shared_ptr<MZRWZWLink>>& links,
                                                                     quint64 generation)
{
    // A replaced load ends silently, without recommendationLoadEnded(), because the load that took
    // its place, or the emptied list, reports the end itself.
    if (generation != m_recoGeneration)
        return;
    // Set before the test for empty links: with none, hasMoreRecommendations() turns false while
    // the cells already loaded stay. The update date is not moved, so needsRecoUpdate() answers as
    // before.
    m_numberOfMorvinNextRecos = qint64(links.size());
    // Without links the shown recommendations stay and the next load asks again.
    if (links.empty()) {
        recommendationLoadEnded();
        return;
    }

    // Read again from displayData(), since rows may have been removed since the links were asked
    // for.
    std::vector<ArticlePtr> wishlist;
    for (const QVariant& object : displayData())
        if (const auto article = articleOf(object))
            wishlist.push_back(article);
    // Booksellers follow the works their links name, never the links' positions.
    MZRMorvinNextRecommendationPairing pairing(wishlist);
    pairing.addLinks(links, kRecommendationPageSize);
    std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
    // The second request turns the work ids into articles. The callback carries its own copy of
    // the pairing, which is needed to join the articles that come back to their booksellers.
    MZRBackendService::listMetaDataOfArticlesWithWorkIds(
        pairing.workIds(), [weak, generation, pairing](const std::vector<ArticlePtr>& articles, const platform::Error& error) {
            const auto self = weak.lock();
            // Checked again because the list may have been emptied, or a newer load started,
            // during this second request.
            if (!self || generation != (*self)->m_recoGeneration)
                return;
            // A failed lookup is no load: what is shown stays, and the next load asks again.
            if (error) {
                (*self)->recommendationLoadEnded();
                return;
            }
            (*self)->recommendedArticlesArrived(pairing.recommendations(articles));
        });
}

void MZRWishlistCollectionViewDataSource::recommendedArticlesArrived(
    const std::vector<MZRMorvinNextRecommendation>& recommendations)
{
    // Books added while the answer was on its way are not in it: they ask again next time.
    m_morvinNextRecoUpdateDate = m_recoLoadAsked;
    // Both lists are rebuilt in step. An entry without an article is skipped for both, so the id
    // at an index belongs to the article at that index.
    m_morvinNextRecommendedArticles.clear();
    m_reviewerIds.clear();
    for (const auto& recommendation : recommendations) {
        if (!recommendation.article)
            continue;
        m_morvinNextRecommendedArticles.push_back(recommendation.article);
        m_reviewerIds << recommendation.booksellerId;
    }
    if (m_delegate)
        m_delegate->wishlistCollectionViewDataSourceDidLoadMorvinNextRecommendations(*this);
    // Comes after the delegate call, so m_recoLoading is still true while the delegate takes in
    // the new recommendations.
    recommendationLoadEnded();
}

void MZRWishlistCollectionViewDataSource::recommendationLoadEnded()
{
    // Cleared before the handler runs, so the handler already sees the load as finished. The
    // handler is optional.
    m_recoLoading = false;
    if (m_recommendationLoadEnded)
        m_recommendationLoadEnded();
}

platform::ui::CollectionViewCell* MZRWishlistCollectionViewDataSource::recommendationCellForItemAtIndexPath(
    CollectionView& collectionView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(collectionView.dequeueReusableCellWithReuseIdentifier(
        mzr_defaultReuseIdentifier<MZRMorvinNextRecommendationCollectionViewCell>(), indexPath));
    if (!cell)
        return nullptr;
    // A negative item counts as 0, which also keeps the conversion to an unsigned index from
    // giving a huge number.
    const auto item = std::size_t(std::max<qsizetype>(0, indexPath.item()));
    // The view may ask for an item the list no longer has. It still gets a cell, left as it was
    // dequeued.
    if (item >= m_morvinNextRecommendedArticles.size())
        return cell;
    cell->prepareWithObject(QVariant::fromValue(m_morvinNextRecommendedArticles.at(item)));
    MZRRecommendationCellView* view = cell->recommendationView();
    // Sends the cell's bookseller calls to recommendationCellView(), which passes them on to the
    // delegate.
    view->setDelegate(this);
    m_booksellers.showBookseller(qsizetype(item) < m_reviewerIds.size() ? m_reviewerIds.at(qsizetype(item)) : QString(), *view);
    return cell;
}

platform::ui::CollectionReusableView* MZRWishlistCollectionViewDataSource::recommendationHeaderAtIndexPath(
    CollectionView& collectionView, const IndexPath& indexPath)
{
    auto* header = qobject_cast<MZRTitleAndActionButtonCollectionHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
        CollectionView::elementKindSectionHeader, MZRTitleAndActionButtonCollectionHeaderView::defaultReuseIdentifier(),
        indexPath));
    if (!header)
        return nullptr;
    setFontClass(*header->titleLabel(), QStringLiteral("FRbLa"));
    header->titleLabel()->setText(platform::localizedString(QStringLiteral("webshop_detail_reco_header_title")));
    platform::ui::Button* more = header->actionButton();
    more->setTitle(platform::localizedString(QStringLiteral("generic_more_text")));
    setFontClass(*more, QStringLiteral("FB3"));
    // A reused header keeps its one action.
    if (!header->property("mzrWishlistAction").toBool()) {
        // As with the store header, the mark stays on the reused view, so the action is added once
        // per view.
        header->setProperty("mzrWishlistAction", true);
        std::weak_ptr<MZRWishlistCollectionViewDataSource*> weak = m_self;
        more->addTarget(header, [weak] {
            if (const auto self = weak.lock())
                (*self)->showMoreDovavurazuRecommendations();
        });
    }
    // Worked out each time the header is made, because the number of links or of cells that fit
    // may have changed since the view was last used.
    more->setHidden(!hasMoreRecommendations());
    header->setNeedsLayout();
    return header;
}
