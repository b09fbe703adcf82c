// The wish list page on screen against the local backend: rows and their availability,
// row actions, the hints, the toggle, the recommendation row and the footer.
#include "WishlistTestSupport.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "SyntheticTap.h"
#include "MZRActionSheetController.h"
#include "MZRArticlePagerStandIn.h"
#include "MZRDisplayDateFormat.h"
#include "MZRMorvinNextWishlistRecommendationsViewController.h"
#include "MZRMorvinNextRecommendationCollectionViewCell.h"
#include "MZRNavigationController.h"
#include "MZRReviewer.h"
#include "MZRRecommendationCellView.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreAvailabilityView.h"
#include "MZRStoreSelectionTableViewController.h"
#include "MZRUtils.h"
#include "MZRUserSettings.h"
#include "MZRViewControllerActivityIndicator.h"
#include "MZRWebService.h"
#include "MZRWishlistArticleCollectionViewController.h"
#include "MZRWishlistArticleListCellView.h"
#include "MZRWishlistArticleListCollectionViewCell.h"
#include "MZRWishlistCollectionViewDataSource.h"
#include "MZRWishlistNotificationView.h"
#include "MZRWishlistToolbar.h"
#include "MZRWebService.h"
#include "MZRWishlistViewController.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/CollectionViewLayoutAttributes.h"
#include "ui/Label.h"
#include "ui/TabBarController.h"
#include "ui/TransitionCoordinator.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace wishlisttest;
using platform::ui::IndexPath;

// Three books whose availability in store 4711 the local backend knows: limited with
// stock 1, not available with 0, and the standard answer, available with 5.
const QString kLimitedEAN = QStringLiteral("9783000010010");
const QString kMissingEAN = QStringLiteral("9783000010027");
const QString kOtherEAN = QStringLiteral("9783000099999");
// The store number is the last path segment, so a test can hold or count the requests of one store
// apart from those of the other. The numbers have to match the ones given to store() in the tests
// below.
const std::string kAvailabilityPath4711 = "/rest/availability/store/4711";
const std::string kAvailabilityPath4712 = "/rest/availability/store/4712";

// Puts the page on screen inside a navigation controller, a tab bar controller and a key window. A
// test sets up the list, the settings, the store and the backend's answers first and then calls
// showPage(); the accessors below go through m_page, which is null until then.
class WishlistPage : public WishlistTest {
protected:
    void TearDown() override
    {
        // The window goes first and the events still queued are run next, while the base fixture
        // is in place for whatever they touch. m_page and m_tabBar are plain pointers that are not
        // cleared here, so nothing may go through them afterwards.
        m_window.reset();
        testsupport::drainEvents();
        WishlistTest::TearDown();
    }

    // Returns after one round of events, not after settle(), so a test can still see the page
    // before its requests are answered. A second call builds a new page, points m_page at it and
    // replaces the former window.
    MZRWishlistViewController* showPage()
    {
        m_page = new MZRWishlistViewController;
        auto* navigation = new MZRNavigationController(m_page);
        m_tabBar = new platform::ui::TabBarController;
        m_tabBar->setViewControllers({navigation});
        m_window = std::make_unique<platform::ui::Window>();
        m_window->setRootViewController(m_tabBar);
        m_window->makeKeyAndVisible();
        testsupport::drainEvents();
        return m_page;
    }
    // Twelve books on the list, shown in rows.
    void showTwelveBooksInRows()
    {
        std::vector<std::shared_ptr<MZRShopArticle>> articles;
        for (int index = 1; index <= 12; ++index)
            articles.push_back(article(1000 + index, 100));
        // The layout mode and the list are set before the page is built, so its first drawing
        // already has rows, with the ids 1001 to 1012.
        MZRUserSettings().setLayoutMode(1);
        wishlist().setArticles(articles);
        showPage();
        settle();
    }
    MZRWishlistArticleCollectionViewController* grid() const { return m_page->wishlistCollectionViewController(); }
    platform::ui::CollectionView* collection() const { return grid()->collectionView(); }
    MZRWishlistCollectionViewDataSource& source() const { return *m_page->wishlistDataSource(); }
    // Null means either that the item has no cell on screen or that its cell is of another type,
    // as in the grid layout. Layout runs first so that the cells match the current data. Cells are
    // reused, so ask again after each reload or scroll instead of keeping the pointer.
    MZRWishlistArticleListCellView* row(qsizetype item) const
    {
        collection()->layoutIfNeeded();
        auto* cell = qobject_cast<MZRWishlistArticleListCollectionViewCell*>(
            collection()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
        return cell ? cell->wishlistArticleView() : nullptr;
    }
    qsizetype rowsOnScreen() const { return rowsOnScreenFrom(0); }
    // Counts the unbroken run of rows that starts at the given item. With rows 2 to 5 on screen it
    // gives 4 from 2 but 0 from 0, so a scrolled list has to be counted from firstRowOnScreen().
    qsizetype rowsOnScreenFrom(qsizetype first) const
    {
        qsizetype count = 0;
        while (row(first + count))
            ++count;
        return count;
    }
    // The first row with a cell, -1 when there is none.
    qsizetype firstRowOnScreen() const
    {
        // Section 0 holds the wish list and section 1 the recommendations, so the search stays in
        // section 0.
        for (qsizetype item = 0; item < collection()->numberOfItemsInSection(0); ++item)
            if (row(item))
                return item;
        return -1;
    }
    QStringList alertIdentifiers() const
    {
        QStringList identifiers;
        for (const GVKFloatingAlert& alert : grid()->floatingAlertsViewController()->floatingAlerts())
            identifiers << alert.identifier();
        return identifiers;
    }
    bool activityIndicatorShown() const
    {
        // An indicator object may exist without being visible. It counts as shown when it has a
        // container view and that view hangs in a superview.
        auto* indicator = MZRViewControllerActivityIndicator::existingFor(*m_page);
        return indicator && indicator->activityIndicatorContainerView()
            && indicator->activityIndicatorContainerView()->superview();
    }

    // Declared before the window, so it is destroyed after it: members go in reverse order of
    // declaration.
    InstalledTheme theme;
    MZRWishlistViewController* m_page = nullptr;
    platform::ui::TabBarController* m_tabBar = nullptr;
    std::unique_ptr<platform::ui::Window> m_window;
};

TEST_F(WishlistPage, BookRowsAskTheirAvailabilityOnceAndKeepTheirOwnStateWhenRowsMove)
{
    // Availability is drawn in the list rows, so the layout is set to rows and a main store is
    // chosen before the page is built.
    MZRUserSettings().setLayoutMode(1);
    MZRStoreInfo::setMainStore(store(4711));
    const auto limited = article(1001, 100, MZRShopTypeBooks, kLimitedEAN);
    const auto missing = article(1002, 100, MZRShopTypeBooks, kMissingEAN);
    const auto ebook = article(1003, 100, MZRShopTypeEBooks);
    wishlist().setArticles({limited, missing, ebook});
    showPage();
    ASSERT_EQ(idsOf(source().displayData()), (QStringList{"1001", "1002", "1003"}));
    // The next wait reads row(1) without a null check, so two rows must be on screen before it
    // starts.
    ASSERT_GE(rowsOnScreen(), 2);
    // The state numbers as this test meets them: 1 for the limited book, 2 for the one not
    // available, and 0 for the standard answer further down.
    ASSERT_TRUE(runUntil([this] { return row(0)->availability() == 1 && row(1)->availability() == 2; }));
    settle();
    const std::size_t asked = availabilityRequests(4711);
    // The third article is an e-book and adds no request: with three rows on screen the expected
    // count is min(3, 2) = 2.
    EXPECT_EQ(asked, std::size_t(std::min<qsizetype>(rowsOnScreen(), 2))) << "one request per book row drawn";
    EXPECT_EQ(row(1)->storeAvailabilityView()->storeAvailabilityLabel()->text(), "0");

    // Drawn again, as when scrolled back: the cached answers, no request.
    collection()->reloadData();
    settle();
    EXPECT_EQ(availabilityRequests(4711), asked);
    EXPECT_EQ(row(0)->availability(), 1u);

    // The first row goes: the former second row keeps its own state and text.
    source().removeArticleFromWishlist(limited);
    ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 2; }));
    settle();
    // The reload fills the cells anew from the data, so the checks below see what a fresh drawing
    // gives and not what a cell kept from before the removal.
    collection()->reloadData();
    settle();
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 2);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->article(), missing);
    EXPECT_EQ(row(0)->availability(), 2u);
    EXPECT_EQ(row(0)->storeAvailabilityView()->storeAvailabilityLabel()->text(), "0");
    // Neither the removal nor the redraw asked again: the count is still the one taken after the
    // first drawing.
    EXPECT_EQ(availabilityRequests(4711), asked);

    // Another store: every book row is asked again, for that store.
    MZRStoreSelectionTableViewController picker(platform::ui::TableView::Style::Grouped, nullptr);
    // The picker is never shown. It serves as the sender argument while the call itself plays the
    // user's choice.
    m_page->didSelectStore(picker, store(4712));
    ASSERT_NE(row(0), nullptr);
    // The cached state 2 belongs to store 4711, so the row must drop it at once and not keep it
    // until the new answer comes.
    EXPECT_EQ(row(0)->availability(), MZRStoreAvailabilityStateView::kStoreAvailabilityChecking);
    EXPECT_EQ(MZRWebService::networkActivityCount(), 0) << "the rows ask after the frame that shows them";
    settle();
    ASSERT_TRUE(MZRStoreInfo::selectedStore());
    EXPECT_EQ(MZRStoreInfo::selectedStore()->storeId().toLongLong(), 4712) << "the temporary store";
    // One book is left beside the e-book, hence one request.
    EXPECT_EQ(availabilityRequests(4712), 1u);
    // The same book read 2 in store 4711. The backend knows it as not available for that store
    // alone, so here it gets the standard answer, state 0.
    EXPECT_EQ(row(0)->availability(), 0u) << "the standard answer for that store";
}

// A store record without a number names no store to ask: its book rows read "no
// statement", not "checking" for good.
TEST_F(WishlistPage, AStoreWithoutANumberLeavesNoBookRowChecking)
{
    MZRUserSettings().setLayoutMode(1);
    wishlist().setArticles({article(1001, 100, MZRShopTypeBooks, kLimitedEAN)});
    auto unnumbered = store(4711);
    // The record is otherwise that of store 4711, so it is still a chosen store, just one without
    // a number to put into the request path.
    unnumbered->setStoreId(QVariant());
    showPage();
    MZRStoreSelectionTableViewController picker(platform::ui::TableView::Style::Grouped, nullptr);
    m_page->didSelectStore(picker, unnumbered);
    ASSERT_NE(row(0), nullptr);
    // row(0) is tested inside the wait as well, because a reload during the wait may leave the
    // item without a cell for a moment.
    ASSERT_TRUE(runUntil([this] { return row(0) && row(0)->availability() == uint(MZRStoreAvailabilityUnknown); }));
    settle();
    // 4711 is the number the record had before it was cleared, so this would catch a request made
    // with the old number.
    EXPECT_EQ(availabilityRequests(4711), 0u);
}

TEST_F(WishlistPage, WithoutAStoreNoRowAsksAndTheBarOffersToShowAvailability)
{
    MZRUserSettings().setLayoutMode(1);
    wishlist().setArticles({article(1001, 100, MZRShopTypeBooks, kLimitedEAN), article(1003, 100, MZRShopTypeEBooks)});
    showPage();
    settle();
    ASSERT_NE(row(0), nullptr);
    EXPECT_TRUE(row(0)->storeAvailabilityContainer()->isHidden());
    EXPECT_TRUE(backend.requests().empty() || availabilityRequests(4711) + availabilityRequests(4712) == 0);
    // Covers every store number: rfind with start position 0 returns 0 just when the path begins
    // with the prefix, and npos otherwise.
    for (const auto& request : backend.requests())
        EXPECT_NE(request.path.rfind("/rest/availability/", 0), 0u) << request.path;
    // The header is the bar over the rows. Without a store it hides the store name and its button
    // offers to show availability.
    ASSERT_NE(source().headerView(), nullptr);
    EXPECT_EQ(source().headerView()->actionButton()->titleForState(platform::ui::Button::Normal),
              platform::localizedString(QStringLiteral("wishlist_button_show_availability")));
    EXPECT_TRUE(source().headerView()->storeNameLabel()->isHidden());
}

TEST_F(WishlistPage, ASecondTapOnItsOwnTabDownloadsTheListWhateverItsAge)
{
    ASSERT_TRUE(login());
    showPage();
    settle();
    // Forgets the requests made by the login and the first showing, so the counts below belong to
    // the two calls that follow.
    backend.clearRequests();
    platform::ui::ViewController other;
    m_page->didSelectViewControllerWithPreviousViewController(*m_tabBar, &other);
    settle();
    // That nothing was downloaded can be told only after settling. A runUntil() on a count of 0
    // would end at once, before a late request could show up.
    EXPECT_EQ(wishlistDownloads(), 0u) << "coming from another tab: the list was just written";
    // With the page itself as the previous controller the call means a tap on the tab already
    // open. The list is as fresh as a moment before, yet this time it must download.
    m_page->didSelectViewControllerWithPreviousViewController(*m_tabBar, m_page);
    ASSERT_TRUE(runUntil([this] { return wishlistDownloads() == 1; }));
}

// The lists cleared while the page shows (here a logout) take its rows at once: they were
// of the lists that went, and a page already shown hears no appearance.
TEST_F(WishlistPage, ListsClearedWhileThePageShowsTakeItsRows)
{
    ASSERT_TRUE(login());
    wishlist().setArticles({article(1001, 100), article(1002, 100)});
    showPage();
    ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 2; }));
    settle();

    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    // The test calls neither reloadData() nor an appearance method here, so the page has to learn
    // of the clearing by itself.
    ASSERT_TRUE(runUntil([this] { return source().displayData().isEmpty(); }));
    settle();
    EXPECT_EQ(rowsOnScreen(), 0);
}

// The format picker covers the page without its disappearing: what its rows did to the
// wish list (an article moved to the cart, another format added) shows once it closed.
TEST_F(WishlistPage, WhatTheFormatPickerDidToTheListShowsOnceItClosed)
{
    // Each case names what happens while the picker is open and the ids the page must show
    // afterwards, in ascending order. In the first, 1001 leaves the list and 1002 stays; in the
    // second, 1003 joins the two.
    const struct {
        const char* name;
        std::function<void()> inPicker;
        QList<qint64> shown;
    } cases[] = {
        {"moved to the cart", [] { MZRBackendService::moveArticleToLocalShoppingCart(article(1001, 100)); }, {1002}},
        {"another format added", [] { MZRBackendService::moveArticleToLocalWishlist(article(1003, 100)); }, {1001, 1002, 1003}},
    };
    // The hooks are shared by the whole process, and the one set below captures the loop variable
    // by reference. The former hook is therefore put back after the loop.
    auto& hooks = MZRArticleFeatureHooks::shared();
    const auto previous = hooks.presentFormatPicker;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists start afresh for each case, since the first one leaves 1001 in the cart and
        // off the wish list.
        wishlist().setArticles({article(1001, 100), article(1002, 100)});
        MZRArticleList::defaultShoppingCart().removeAllArticles();
        showPage();
        ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 2; }));
        settle();
        // Stands in for the picker: it changes the list and then reports that it closed, all
        // within the call. No view covers the page, so the completion is the one sign the page
        // gets.
        hooks.presentFormatPicker = [&c](const std::shared_ptr<MZRShopArticle>&, platform::ui::ViewController&, bool,
                                         MZRArticleFeatureHooks::FormatPickerCompletion completion) {
            c.inPicker();
            completion(nullptr);
        };
        grid()->showFormatSelectorForArticle(article(1001, 100));
        settle();
        QList<qint64> shown;
        for (const QVariant& entry : source().displayData())
            shown << entry.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong();
        // Sorted because the set of articles matters here, not the order in which the page shows
        // them.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown);
    }
    hooks.presentFormatPicker = previous;
}

TEST_F(WishlistPage, AStoreChosenWhileTheListDownloadsKeepsTheDownload)
{
    ASSERT_TRUE(login());
    settle();
    // The backend lists two articles and the device one, so a page with two rows can only have got
    // them from the download.
    backend.lists().setWishlist(kUser, {{4101, 1}, {4102, 1}});
    wishlist().setArticlesWithAmount({article(4101, 41)}, {});
    // An hour-old write makes the list stale enough for the page to download it when it appears.
    wishlist().setLastUpdateDate(QDateTime::currentDateTimeUtc().addSecs(-3600));
    // The held answer keeps the download open until releaseHeldRequests(), which leaves a fixed
    // moment in which to choose the store.
    backend.addFault({.path = "/rest/de/wishlist", .method = "GET", .hold = true});
    showPage();
    // Waits until the request has reached the backend. A store chosen earlier would not fall into
    // the download.
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo("/rest/de/wishlist") == 1; }));
    ASSERT_TRUE(m_page->isLoadingFirstContent());
    MZRStoreSelectionTableViewController picker(platform::ui::TableView::Style::Grouped, nullptr);
    m_page->didSelectStore(picker, store(4712));
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([this] { return !m_page->isLoadingFirstContent(); })) << "the page's first load ends";
    settle();
    EXPECT_EQ(idsOf(source().displayData()).size(), 2) << idsOf(source().displayData()).join(u',').toStdString();
}

// The pager opened on a row pages through the list as it was tapped: a download answered
// meanwhile replaces the page's list, not the pager's.
TEST_F(WishlistPage, APagerOpenedWhileTheListDownloadsKeepsTheListItWasOpenedOn)
{
    ASSERT_TRUE(login());
    settle();
    // The backend no longer lists 4101. After the download the page has one row, while the pager
    // was opened on two.
    backend.lists().setWishlist(kUser, {{4102, 1}});
    wishlist().setArticlesWithAmount({article(4101, 41), article(4102, 41)}, {});
    wishlist().setLastUpdateDate(QDateTime::currentDateTimeUtc().addSecs(-3600));
    backend.addFault({.path = "/rest/de/wishlist", .method = "GET", .hold = true});
    showPage();
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo("/rest/de/wishlist") == 1; }));
    grid()->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(1, 0));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(m_page->navigationController()->topViewController());
    ASSERT_NE(pager, nullptr);
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([this] { return idsOf(source().displayData()) == QStringList{"4102"}; }));
    settle();

    // Tells the page which index the pager displays and returns the id of the article the page
    // then selects, or an empty string when it selects none.
    const auto shownAt = [this, pager](qsizetype index) {
        m_page->didDisplayArticleAtIndex(*pager, index);
        return m_page->selectedArticle() ? QString::number(m_page->selectedArticle()->artikelId().toLongLong()) : QString();
    };
    // In the downloaded list index 0 is 4102 and index 1 does not exist. Getting 4101 and 4102
    // shows that the index is looked up in the list the pager was opened on.
    EXPECT_EQ(shownAt(0), "4101");
    EXPECT_EQ(shownAt(1), "4102");
}

TEST_F(WishlistPage, AnAvailabilityAnswerForARowThatNowShowsAnotherArticleOnlyFillsTheCache)
{
    MZRUserSettings().setLayoutMode(1);
    MZRStoreInfo::setMainStore(store(4711));
    samplebackend::Fault held;
    held.path = kAvailabilityPath4711;
    held.hold = true;
    backend.addFault(held);
    const auto limited = article(1001, 100, MZRShopTypeBooks, kLimitedEAN);
    wishlist().setArticles({limited});
    showPage();
    // The book's request must be out before the list changes, otherwise no late answer would
    // arrive for a row that shows something else.
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo(kAvailabilityPath4711) == 1; }));
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->availability(), MZRStoreAvailabilityStateView::kStoreAvailabilityChecking);

    // While the answer is out the list changes and the row's cell shows an e-book.
    const auto ebook = article(1003, 100, MZRShopTypeEBooks);
    wishlist().setArticles({ebook});
    // The layout right after the reload gives the first item its e-book cell before the answer is
    // released; the asserts below confirm that the swap has happened.
    grid()->reloadData();
    collection()->layoutIfNeeded();
    ASSERT_NE(row(0), nullptr);
    ASSERT_EQ(row(0)->article(), ebook);
    backend.releaseHeldRequests();
    settle();
    // The e-book has asked for nothing, so its row stays in this state. State 1 would mean that
    // the book's answer had ended up here.
    EXPECT_EQ(row(0)->availability(), MZRStoreAvailabilityStateView::kStoreAvailabilityChecking)
        << "the book's answer is not written into the e-book's row";
    EXPECT_EQ(availabilityRequests(4711), 1u);
    // "1" is the stock of the limited book, the text its answer would have written into the row.
    EXPECT_NE(row(0)->storeAvailabilityView()->storeAvailabilityLabel()->text(), "1");
}

// A row the cache knows nothing about shows "checking" until its own answer comes: a new
// row, a reused one scrolled in, and every row after another store was chosen.
TEST_F(WishlistPage, ARowWithoutAnAnswerShowsCheckingUntilItsAnswerComes)
{
    MZRUserSettings().setLayoutMode(1);
    MZRStoreInfo::setMainStore(store(4711));
    // Twelve books, more than one screen holds: two with known answers at the top and ten more to
    // scroll to.
    std::vector<std::shared_ptr<MZRShopArticle>> books{article(1001, 100, MZRShopTypeBooks, kLimitedEAN),
                                                       article(1002, 100, MZRShopTypeBooks, kMissingEAN)};
    for (qint64 id = 1011; id <= 1020; ++id)
        books.push_back(article(id, 101));
    wishlist().setArticles(books);
    // Both stores are held from the start, since the test moves from one to the other. Several
    // rows ask at once, so the hold has to cover more than a single request.
    for (const std::string& path : {kAvailabilityPath4711, kAvailabilityPath4712}) {
        samplebackend::Fault held;
        held.path = path;
        held.count = -1;
        held.hold = true;
        backend.addFault(held);
    }
    const QString checking = platform::localizedString(QStringLiteral("wishlist_store_availability_state_checking"));
    // Looks at the rows on screen, wherever the list is scrolled to. A failed ASSERT_GT leaves
    // this lambda and not the test, so the steps after the call still run.
    const auto expectChecking = [&](const char* when) {
        const qsizetype shown = rowsOnScreenFrom(firstRowOnScreen());
        ASSERT_GT(shown, 0) << when;
        for (qsizetype item = firstRowOnScreen(); item < firstRowOnScreen() + shown; ++item) {
            EXPECT_EQ(row(item)->availability(), MZRStoreAvailabilityStateView::kStoreAvailabilityChecking) << when << ", row " << item;
            EXPECT_EQ(row(item)->storeAvailabilityView()->storeAvailabilityLabel()->text(), checking) << when << ", row " << item;
        }
    };

    // A request may reach the backend after a release and wait for the next one: release
    // until the rows looked at have their answers.
    const auto releaseUntil = [this](const std::function<bool()>& answered) {
        return runUntil([this, &answered] {
            backend.releaseHeldRequests();
            return answered();
        });
    };

    showPage();
    // Two open requests mean that both top rows have asked and neither has been answered.
    ASSERT_TRUE(runUntil([this] { return row(0) && backend.openRequestsTo(kAvailabilityPath4711) >= 2; }));
    expectChecking("new rows");

    ASSERT_TRUE(releaseUntil([this] { return row(0)->availability() == 1 && row(1)->availability() == 2; }));
    EXPECT_EQ(row(1)->storeAvailabilityView()->storeAvailabilityLabel()->text(), "0");

    // Scrolled to the end: the cells of the answered rows show other books now.
    collection()->setContentOffset(QPointF(0, collection()->contentSize().height() - collection()->bounds().height()));
    collection()->layoutIfNeeded();
    // The last screenful has to begin past item 2, so that the two answered rows have left the
    // screen and what is visible belongs to other books.
    ASSERT_GT(firstRowOnScreen(), 2);
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo(kAvailabilityPath4711) >= 1; }));
    expectChecking("rows scrolled in");

    // Back at the top the answers come from the cache; then another store.
    backend.releaseHeldRequests();
    collection()->setContentOffset(QPointF(0, 0));
    collection()->layoutIfNeeded();
    // Read without waiting: the row shows its state as soon as it is laid out, so the answer comes
    // from the cache.
    ASSERT_EQ(row(1)->availability(), 2u);
    MZRStoreSelectionTableViewController picker(platform::ui::TableView::Style::Grouped, nullptr);
    // The cached answers are for store 4711 and say nothing about 4712, so even the rows just seen
    // with an answer go back to checking.
    m_page->didSelectStore(picker, store(4712));
    collection()->layoutIfNeeded();
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo(kAvailabilityPath4712) >= 2; }));
    expectChecking("another store");
    EXPECT_EQ(source().headerView()->storeNameLabel()->text(), store(4712)->centerNameOrAddress());

    // Ends the holding for requests still to come. Those already held need a release, which the
    // next wait does on each pass.
    backend.clearFaults();
    ASSERT_TRUE(releaseUntil([this] { return row(1)->availability() == 0; })) << "the standard answer of that store";
    backend.releaseHeldRequests();
    settle();
}

TEST_F(WishlistPage, RowActionsDeleteTheRowOnlyOnSuccessAndOnlyWhileTheListStillHoldsIt)
{
    ASSERT_TRUE(login());
    backend.lists().setWishlist(kUser, {{1001, 1}, {1002, 1}, {1003, 1}});
    // An empty date marks the list as never written, so the page downloads the three articles when
    // it appears.
    wishlist().setLastUpdateDate(QDateTime());
    showPage();
    ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 3; }));
    settle();
    // Taken from what the page shows, so the test does not depend on the order in which the
    // downloaded articles are listed.
    const auto first = source().displayData().at(0).value<std::shared_ptr<MZRShopArticle>>();
    const QString firstId = QString::number(first->artikelId().toLongLong());

    // Refused: the row stays and the indicator goes.
    samplebackend::Fault refused;
    // The path names a single article, for example /rest/de/wishlist/1001/, so the refusal meets
    // this removal and not the list download.
    refused.path = "/rest/de/wishlist/" + firstId.toStdString() + "/";
    refused.method = "DELETE";
    refused.status = 400;
    backend.addFault(refused);
    servicetest::LogCapture log;
    source().removeArticleFromWishlist(first);
    // Read before any waiting: the indicator appears within the call, while the answer is still to
    // come.
    EXPECT_TRUE(activityIndicatorShown());
    settle();
    EXPECT_FALSE(activityIndicatorShown());
    EXPECT_EQ(source().displayData().size(), 3);
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(log.linesWith(QStringLiteral("could not remove article from wish list")).size(), 1);

    // Accepted: that row goes, in one batch.
    source().removeArticleFromWishlist(first);
    settle();
    EXPECT_FALSE(idsOf(source().displayData()).contains(firstId));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 2);

    // A list reloaded while the answer is out no longer holds the row: nothing goes.
    const auto second = source().displayData().at(0).value<std::shared_ptr<MZRShopArticle>>();
    samplebackend::Fault slow;
    slow.path = "/rest/de/wishlist/" + std::to_string(second->artikelId().toLongLong()) + "/";
    slow.method = "DELETE";
    // The delay leaves time to exchange the list below before the removal is answered.
    slow.delayMs = 300;
    backend.addFault(slow);
    source().removeArticleFromWishlist(second);
    const auto other = article(1004, 100);
    // Read before the exchange, because the shown data changes with it. The new list is 1004 and
    // this article, with the one being removed gone.
    const auto third = source().displayData().at(1).value<std::shared_ptr<MZRShopArticle>>();
    wishlist().setArticles({other, third});
    grid()->reloadData();
    settle();
    // The row to remove was at index 0, where 1004 now stands. A removal that trusted the old
    // index would take 1004 away.
    EXPECT_EQ(idsOf(source().displayData()), (QStringList{"1004", QString::number(third->artikelId().toLongLong())}));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 2);
}

TEST_F(WishlistPage, TheRowButtonsRemoveAfterAskingAndMoveToTheCart)
{
    MZRUserSettings().setLayoutMode(1);
    const auto first = article(1001, 100);
    const auto second = article(1002, 100);
    wishlist().setArticles({first, second});
    showPage();
    settle();
    ASSERT_NE(row(0), nullptr);
    ASSERT_EQ(row(0)->article(), first);

    // Remove asks first, with the article's title; cancelling keeps the row.
    testsupport::tap(row(0)->deleteButton());
    // The tap has not removed anything yet. The data source keeps the sheet it opened, and the
    // test reaches the alert through it.
    MZRActionSheetController* sheet = source().actionSheetController();
    ASSERT_NE(sheet, nullptr);
    platform::ui::AlertController* alert = sheet->alertController();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), first->titel());
    QStringList titles;
    int removeIndex = -1;
    // Finds the remove action by its localized title, so the test does not rely on the order of
    // the buttons. The titles are gathered for the failure message, and -1 makes the assert below
    // fail.
    for (int index = 0; index < alert->actions().size(); ++index) {
        titles << alert->actions().at(index).title;
        if (alert->actions().at(index).title == platform::localizedString(QStringLiteral("wishlist_remove_action")))
            removeIndex = index;
    }
    ASSERT_GE(removeIndex, 0) << titles.join(u',').toStdString();
    testsupport::tap(alert->buttonForAction(removeIndex));
    ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 1; }));
    settle();
    EXPECT_FALSE(wishlist().containsArticle(first));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 1);

    // To the cart: off the wish list, onto the cart.
    ASSERT_EQ(row(0)->article(), second);
    // With the first article gone, the second has moved up to item 0, so it is this row's button
    // that is tapped.
    testsupport::tap(row(0)->addToShoppingCartButton());
    ASSERT_TRUE(runUntil([this] { return source().displayData().isEmpty(); }));
    settle();
    EXPECT_TRUE(MZRArticleList::defaultShoppingCart().containsArticle(second));
    EXPECT_FALSE(wishlist().containsArticle(second));
    EXPECT_EQ(alertIdentifiers(), QStringList{kMZRWishlistEmptyFloatingAlert}) << "the last row gone: the empty hint";
}

TEST_F(WishlistPage, ALoggedOutUserSeesTheLocalListAtOnceWithALoginHintUntilClosedOnce)
{
    wishlist().setArticles({article(1001, 100), article(1002, 100), article(1003, 100)});
    showPage();
    // Checked before settle(): the local rows are there without waiting for anything.
    EXPECT_EQ(source().displayData().size(), 3) << "at once";
    settle();
    EXPECT_EQ(wishlistDownloads(), 0u);
    ASSERT_EQ(alertIdentifiers(), QStringList{kMZRWhishlistLoginFloatingAlert});

    GVKFloatingAlertsViewController* alerts = grid()->floatingAlertsViewController();
    // Copied before the removal, because the delegate call below needs the hint after it has left
    // the list of alerts.
    const GVKFloatingAlert hint = alerts->floatingAlerts().first();
    EXPECT_TRUE(hint.isClosable());
    alerts->removeFloatingAlertWithIdentifier(kMZRWhishlistLoginFloatingAlert);
    // Plays the user's close: the alert goes first and the grid is told next. The grid then stores
    // a flag under the hint's own identifier, which is what keeps the hint away later.
    grid()->didCloseFloatingAlert(*alerts, &hint);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(kMZRWhishlistLoginFloatingAlert));

    home.relaunch();
    // Calls the appearance directly, the point at which the hint would come back if the stored
    // flag were not honoured.
    grid()->viewWillAppear(false);
    settle();
    EXPECT_TRUE(alertIdentifiers().isEmpty()) << "a closed hint stays away, also after a restart";
}

TEST_F(WishlistPage, WhenTheLoginHintsActionEndsTheHintGoesAndTheListLoadsAgain)
{
    wishlist().setArticles({article(1001, 100)});
    wishlist().setLastUpdateDate(QDateTime());
    showPage();
    settle();
    ASSERT_EQ(alertIdentifiers(), QStringList{kMZRWhishlistLoginFloatingAlert});
    GVKFloatingAlertsViewController* alerts = grid()->floatingAlertsViewController();
    // value(0) gives an empty action when there is none, so the assert reports it instead of an
    // index error.
    const auto action = alerts->floatingAlerts().first().actions().value(0);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->title(), platform::localizedString(QStringLiteral("wishlist_login_floating_alert_button")));

    // The form logged the user in; the action ends.
    backend.lists().setWishlist(kUser, {{1001, 1}, {1002, 1}});
    ASSERT_TRUE(login());
    // Cleared once more after the login, so that nothing the login may have written to the date
    // keeps the list from counting as stale.
    wishlist().setLastUpdateDate(QDateTime());
    backend.clearRequests();
    grid()->didExecuteFloatingAlertAction(*alerts, action);
    // Read without waiting: the hint leaves within the call, before the download is answered.
    EXPECT_FALSE(alertIdentifiers().contains(kMZRWhishlistLoginFloatingAlert));
    ASSERT_TRUE(runUntil([this] { return wishlistDownloads() == 1; })) << "downloaded, as the list is stale";
    EXPECT_EQ(source().displayData().size(), 2);
    settle();
    EXPECT_TRUE(alertIdentifiers().isEmpty());
}

TEST_F(WishlistPage, BackFromThePagerTheGridScrollsToTheArticleShownLast)
{
    showTwelveBooksInRows();
    const double top = collection()->contentOffset().y();
    const auto fifth = source().displayData().at(4).value<std::shared_ptr<MZRShopArticle>>();
    // The state a closed pager leaves behind: the page remembers the article shown last.
    // collectionDataLoaded() uses it for the scroll and clears it, so a later load does not scroll
    // there again.
    m_page->setSelectedArticle(fifth);
    m_page->collectionDataLoaded(*grid());
    EXPECT_EQ(m_page->selectedArticle(), nullptr);
    // The offset need not have moved when the call returns, so the test waits for the movement and
    // settles before it measures.
    ASSERT_TRUE(runUntil([this, top] { return collection()->contentOffset().y() > top; }));
    settle();
    const QRectF cell = collection()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(4, 0))->frame;
    // The bounds' origin follows the content offset, so this rectangle and the cell's frame share
    // the same coordinates. The insets are taken off because the bars cover that part.
    const QRectF visible = collection()->bounds().marginsRemoved(collection()->contentInset());
    EXPECT_NEAR(cell.center().y(), visible.center().y(), 1.0) << "centred";
}

// The list, framed below its bar, keeps the book at its visible top when it shows again,
// instead of creeping up a row each time.
TEST_F(WishlistPage, ShowingThePageAgainKeepsTheTopBookInPlace)
{
    showTwelveBooksInRows();
    const auto topItem = [this] {
        // Probes 1 point below the top inset, just inside the first fully visible row and not on
        // the edge it shares with the row above.
        return collection()->indexPathForItemAtPoint(collection()->bounds().topLeft()
                                                     + QPointF(10, collection()->contentInset().top() + 1));
    };
    collection()->scrollToItemAtIndexPath(IndexPath::forItem(5, 0), platform::ui::CollectionView::ScrollPositionTop, false);
    settle();
    ASSERT_EQ(topItem(), IndexPath::forItem(5, 0));
    // Two rounds, because the slip would add up: a page that lost one row per showing would have
    // item 4 on top after the first and item 3 after the second.
    for (int time = 1; time <= 2; ++time) {
        m_page->navigationController()->pushViewController(new platform::ui::ViewController, false);
        m_page->navigationController()->popViewController(false);
        settle();
        EXPECT_EQ(topItem(), IndexPath::forItem(5, 0)) << "shown again, time " << time;
    }
}

TEST_F(WishlistPage, AnEmptyListShowsOnlyTheEmptyHintAndCollapsedSections)
{
    showPage();
    settle();
    EXPECT_EQ(alertIdentifiers(), QStringList{kMZRWishlistEmptyFloatingAlert});
    // The sizes are asked of the grid's own layout methods, so they give the answer for the list
    // as it is at that moment, without waiting for a layout.
    platform::ui::CollectionViewLayout& layout = *collection()->collectionViewLayout();
    EXPECT_EQ(grid()->referenceSizeForHeaderInSection(*collection(), layout, 0)->height(), 0.001);
    EXPECT_EQ(grid()->referenceSizeForHeaderInSection(*collection(), layout, 1)->height(), 0.0);
    EXPECT_EQ(grid()->referenceSizeForFooterInSection(*collection(), layout, 1)->height(), 10.0);

    // Articles arrive: the hint goes at the next redraw, the sections open.
    wishlist().setArticles({article(1001, 100)});
    // The hint is checked right after this call, with no events in between: the redraw itself has
    // to take it away.
    grid()->reloadData();
    EXPECT_FALSE(alertIdentifiers().contains(kMZRWishlistEmptyFloatingAlert));
    EXPECT_EQ(grid()->referenceSizeForHeaderInSection(*collection(), layout, 0)->height(), 70.0);
    EXPECT_EQ(grid()->referenceSizeForFooterInSection(*collection(), layout, 1)->height(), 70.0);
}

// A download that brings articles to a list empty on the device takes the empty hint away
// with the rows it shows.
TEST_F(WishlistPage, ADownloadThatFillsAnEmptyListTakesTheEmptyHintAway)
{
    ASSERT_TRUE(login());
    settle();
    backend.lists().setWishlist(kUser, {{4101, 1}, {4102, 1}});
    wishlist().setArticles({});
    // The list is empty on the device but has been written an hour ago, so the page first shows
    // nothing and then downloads the two articles.
    wishlist().setLastUpdateDate(QDateTime::currentDateTimeUtc().addSecs(-3600));
    showPage();
    ASSERT_TRUE(runUntil([this] { return source().displayData().size() == 2; }));
    settle();
    EXPECT_FALSE(alertIdentifiers().contains(kMZRWishlistEmptyFloatingAlert));
}

TEST_F(WishlistPage, TheToggleSwitchesTheSharedLayoutBetweenGridAndListRows)
{
    MZRUserSettings().setLayoutMode(0);
    wishlist().setArticles({article(1001, 100), article(1002, 100)});
    showPage();
    settle();
    EXPECT_FALSE(m_page->toolbar()->layoutToggleButton()->isSelected());
    EXPECT_NE(qobject_cast<MZRShopArticleGridCollectionViewCell*>(collection()->cellForItemAtIndexPath(IndexPath::forItem(0, 0))),
              nullptr);

    // Called directly in place of a tap. Each press flips the mode, 0 to 1 and back to 0, and the
    // stored setting, the page and the button have to agree.
    m_page->toolbar()->layoutButtonPressed();
    EXPECT_TRUE(m_page->toolbar()->layoutToggleButton()->isSelected());
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u);
    EXPECT_EQ(m_page->layoutMode(), 1u);
    ASSERT_NE(row(0), nullptr) << "list rows with their buttons";
    EXPECT_FALSE(row(0)->deleteButton()->isHidden());

    m_page->toolbar()->layoutButtonPressed();
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
    // row() finds a cell here but of the grid's type, so its cast gives null.
    EXPECT_EQ(row(0), nullptr);
}

TEST_F(WishlistPage, TheRecommendationRowShowsWhatFitsAndItsPagerGoesThroughAllOfThem)
{
    wishlist().setArticles({article(5011, 501)});
    // Seven recommendations for the one work on the list, with the ids 3001 to 3007 and all from
    // bookseller 77. Seven is more than either width below can show.
    std::vector<Link> links;
    for (int index = 1; index <= 7; ++index)
        links.push_back({501, 3000 + index, {77}});
    answerRecommendations(links);
    showPage();
    ASSERT_TRUE(runUntil([this] { return source().morvinNextRecommendedArticles().size() == 7; }));
    settle();
    // As many 90-point cells as fit between the insets, sharing the room: on a 375-point
    // phone three of 118 points.
    ASSERT_EQ(grid()->view()->bounds().width(), 375.0);
    // Four cells of 90 points would take 360 of the 375 and leave too little for insets and gaps,
    // so three share the room: 3 times 118 is 354, with 21 points left over.
    EXPECT_EQ(grid()->recoCellSize(), QSizeF(118, 155));
    EXPECT_EQ(source().maxNumberOfMorvinNextArticlesInRow(), 3);
    // Seven have been fetched but the section shows three. The row limits what is drawn, not what
    // the data source holds.
    EXPECT_EQ(collection()->numberOfItemsInSection(1), 3);
    // Each cell shows the bookseller of its work's link, fetched once.
    ASSERT_TRUE(runUntil([this] {
        // Waits for the last of the three cells; the loop below then looks at each of them.
        auto* cell = qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(
            collection()->cellForItemAtIndexPath(IndexPath::forItem(2, 1)));
        return cell && cell->recommendationView()->reviewer();
    }));
    for (qsizetype item = 0; item < collection()->numberOfItemsInSection(1); ++item) {
        auto* cell = qobject_cast<MZRMorvinNextRecommendationCollectionViewCell*>(
            collection()->cellForItemAtIndexPath(IndexPath::forItem(item, 1)));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->recommendationView()->reviewer()) << item;
        EXPECT_EQ(cell->recommendationView()->reviewer()->reviewerId().toLongLong(), 77);
    }
    // Three cells show the same bookseller, yet one request was made, so they share the answer.
    EXPECT_EQ(requestsTo("/rest/reviews/bewerter/77").size(), 1u);

    // Turned: once the turn has ended, the row holds as many as the new width takes.
    platform::ui::TransitionCoordinator coordinator;
    const QSizeF portrait = grid()->view()->frame().size();
    const QSizeF landscape(portrait.height(), portrait.width());
    // Plays a rotation in its order: the new size is announced, the frame changes, the steps
    // alongside run, and the completions come last. The row count may change only in that last
    // step.
    grid()->viewWillTransitionToSize(landscape, coordinator);
    grid()->view()->setFrame(QRectF(grid()->view()->frame().topLeft(), landscape));
    coordinator.runAlongsideSteps();
    EXPECT_EQ(collection()->numberOfItemsInSection(1), 3) << "not before the turn has ended";
    coordinator.runCompletions();
    collection()->layoutIfNeeded();
    // The grid's 574-point height becomes its width: six cells of 92 points.
    ASSERT_EQ(landscape.width(), 574.0);
    // In 574 points six cells of at least 90 take 540 and a seventh would need 630. Shared out, 6
    // times 92 is 552, with 22 points left over.
    EXPECT_EQ(grid()->recoCellSize(), QSizeF(92, 155));
    EXPECT_EQ(source().maxNumberOfMorvinNextArticlesInRow(), 6);
    EXPECT_EQ(collection()->numberOfItemsInSection(1), 6);
    // Back to the upright size, this time without a transition, so the reload has to bring the row
    // into line before the tap below.
    grid()->view()->setFrame(QRectF(grid()->view()->frame().topLeft(), portrait));
    grid()->reloadData();

    grid()->didSelectItemAtIndexPath(*collection(), IndexPath::forItem(1, 1));
    auto* pager = qobject_cast<MZRArticlePagerStandIn*>(m_page->navigationController()->topViewController());
    ASSERT_NE(pager, nullptr);
    // Item 1 of the row is also index 1 of the pager: the row shows the first part of the same
    // list.
    EXPECT_EQ(pager->selectedArticleIndex(), 1);
    // The pager's source holds all seven although the row showed three, so the user can page
    // beyond what was on screen.
    EXPECT_EQ(m_page->morvinNextRecosPagingDataSource()->displayData().size(), 7);
    EXPECT_EQ(m_page->morvinNextRecosPagingDataSource()->limitOfFetchedArticles(), 7u);
    EXPECT_FALSE(m_page->isLoadingFirstContent()) << "the list and its recommendations have come";
    // A recommendation paged to selects no row of the wish list to scroll back to (its index
    // is no index of the list).
    m_page->didDisplayArticleAtIndex(*pager, 0);
    EXPECT_FALSE(m_page->selectedArticle()) << "not the wish list's first book";

    // The header's "more" opens the full list.
    m_page->navigationController()->popViewController(false);
    source().showMoreDovavurazuRecommendations();
    auto* more = qobject_cast<MZRMorvinNextWishlistRecommendationsViewController*>(
        m_page->navigationController()->topViewController());
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->title(), platform::localizedString(QStringLiteral("morvin_next_wishlist_recos_title")));
}

TEST_F(WishlistPage, TheFooterTellsTheLastWriteAndNoDateForAListNeverWritten)
{
    // The footer is built alone, without a page, and reads the shared wish list, which has no
    // write date yet in this test.
    MZRWishlistNotificationView footer(QRectF(0, 0, 320, 70));
    EXPECT_EQ(footer.notificationLabel()->text(), platform::localizedString(QStringLiteral("wishlist_notification_label_never")));
    // A percent sign left in the text would be a placeholder that nobody filled in.
    EXPECT_FALSE(footer.notificationLabel()->text().contains(QStringLiteral("%")));

    const QDateTime written(QDate(2026, 3, 5), QTime(14, 7));
    // Nothing is called on the footer after this, so its label has to follow the list's date by
    // itself.
    wishlist().setLastUpdateDate(written);
    EXPECT_TRUE(footer.notificationLabel()->text().contains(mzr_dateTimeString(written))) << footer.notificationLabel()->text().toStdString();
    // Fixes the format as well, with two digits for day and month, so 5 and 3 read 05 and 03. The
    // check above uses the app's own formatter and would pass with whatever format that gives.
    EXPECT_TRUE(footer.notificationLabel()->text().contains(QStringLiteral("05.03.2026, 14:07")));
}

} // namespace
