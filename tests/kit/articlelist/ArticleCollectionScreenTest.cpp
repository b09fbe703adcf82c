/*
 * Drives a whole article list screen in a window against a local backend, from the first load
 * through paging, failures, mode changes and turns to its release. A test shows a list, lets the
 * event loop run until a condition holds, and then reads alerts, toasts, the loading indicator,
 * the data source and the collection view. Faults are queued in the backend and hit the next
 * matching request, so they have to be added before the load they are meant for and cleared before
 * the next one. The stored layout mode is shared between lists, so tests that depend on it set it
 * before showing one.
 */
#include "ArticleListFixture.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticleGridCollectionViewCell.h"
#include "MZRShopArticleListCellView.h"
#include "MZRShopArticleListCollectionViewCell.h"
#include "MZRToastView.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/TransitionCoordinator.h"

using namespace articlelists;
using platform::ui::CollectionView;
using platform::ui::IndexPath;

namespace {

class ArticleCollectionScreen : public ArticleListTest {
protected:
    QList<GVKFloatingAlert> alerts(const Shown& shown) const
    {
        return shown.list->floatingAlertsViewController()->floatingAlerts();
    }
    // Searches the window's whole object tree, so a toast counts wherever in it the toast is
    // attached.
    QList<MZRToastView*> toasts(const Shown& shown) const { return shown.window->findChildren<MZRToastView*>(); }
    // The item at the top left of the visible area.
    static IndexPath topLeftItem(MZRShopArticleCollectionViewController& list)
    {
        CollectionView* view = list.collectionView();
        view->layoutIfNeeded();
        // The point is in content coordinates. At the top the offset is minus the inset, so an
        // inset of 64 gives -64 + 64 = 0, the first row; further down, the inset skips what lies
        // under the covered strip.
        return view->indexPathForItemAtPoint(view->contentOffset() + QPointF(10, view->contentInset().top()));
    }
    // The window turned as the device turns it: its views take the new size first, and its
    // next layout pass tells the screens.
    static void turn(const Shown& shown)
    {
        platform::ui::Window& window = *shown.window;
        // Swaps width and height, so 320 by 480 becomes 480 by 320 and a second turn restores the
        // first size.
        window.setFrame(QRectF(window.frame().topLeft(), window.frame().size().transposed()));
        window.layoutIfNeeded();
        // The list is laid out as well, so that offsets and item frames read after the turn belong
        // to the new size.
        shown.list->collectionView()->layoutIfNeeded();
    }
};

// Hears the list's selections.
class Selections : public MZRShopArticleCollectionViewControllerDelegate {
public:
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController&, const QVariant& article,
                                     const IndexPath& indexPath) override
    {
        selected.append({article, indexPath});
    }
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController&) override
    {
        ++loads;
    }
    QList<QPair<QVariant, IndexPath>> selected;
    int loads = 0;
};

} // namespace

TEST_F(ArticleCollectionScreen, AFailedFirstLoadShowsOneAlertWhoseRetryAsksAgain)
{
    // Every answer fails until the backend is back.
    backend.addFault({kArticlesPath, "GET", -1, 404});
    Shown shown = show(kLargeCategory);
    EXPECT_TRUE(indicatorShown(*shown.host));
    ASSERT_TRUE(runUntil([&] { return !alerts(shown).isEmpty(); }));

    ASSERT_EQ(alerts(shown).size(), 1);
    // Held by value, so that its action can still be run after the list has taken the alert down.
    const GVKFloatingAlert alert = alerts(shown).first();
    EXPECT_TRUE(alert.identifier().startsWith(kMZRFAGenericError));
    ASSERT_EQ(alert.actions().size(), 1u);
    EXPECT_TRUE(toasts(shown).isEmpty());
    EXPECT_FALSE(indicatorShown(*shown.host));
    EXPECT_TRUE(shown.articles->displayData().isEmpty());

    backend.clearFaults();
    // Forgets the failed requests, so that the count further down covers the retry alone.
    backend.clearRequests();
    bool retried = false;
    // The completion runs before this call returns: no events are processed between here and the
    // checks that follow.
    alert.actions().front()->executeWithCompletion([&retried] { retried = true; });
    EXPECT_TRUE(retried);
    EXPECT_TRUE(indicatorShown(*shown.host)) << "the retry shows the indicator at once";
    EXPECT_TRUE(shown.list->isLoading());
    ASSERT_TRUE(loaded(shown, 1));
    EXPECT_EQ(articleRequests(), 1);
    EXPECT_TRUE(alerts(shown).isEmpty()) << "a later success clears the alert";
    EXPECT_FALSE(indicatorShown(*shown.host));
    EXPECT_TRUE(toasts(shown).isEmpty());
}

TEST_F(ArticleCollectionScreen, OnlyAFailedFurtherPageToastsAndEmptyPagesShowNothing)
{
    struct Case {
        const char* name;
        bool firstPageShown;
        samplebackend::Fault fault;
        qulonglong state;
        bool toast;
    };
    // Each fault hits a single request. The first is answered with a 404; the other two get a
    // well-formed page with no articles and no next page, which ends the list without counting as
    // an error.
    const Case cases[] = {
        {"a further page failed", true, {kArticlesPath, "GET", 1, 404}, 6, true},
        {"a further page came back empty", true, {kArticlesPath, "GET", 1, 0, 0, articlePageBody(0, false)}, 2, false},
        {"the first page came back empty", false, {kArticlesPath, "GET", 1, 0, 0, articlePageBody(0, false)}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a count of 1 the fault spoils whichever article request comes next. For the first
        // page it must be queued before the list is shown, for a further page only once the first
        // is in.
        if (!c.firstPageShown)
            backend.addFault(c.fault);
        Shown shown = show(kLargeCategory);
        if (c.firstPageShown) {
            ASSERT_TRUE(loaded(shown, 1));
            backend.addFault(c.fault);
            shown.articles->loadMore();
        }
        // 99 is none of the expected states, so any other value means that the notification has
        // come.
        qulonglong state = 99;
        // Passing the data source as the last argument limits the observer to this case's list.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification,
            [&state](const platform::Notification& notification) {
                state = notification.userInfo.value(MZRNotificationDataLoadingStateKey).toULongLong();
            },
            static_cast<const void*>(shown.articles.get()));
        ASSERT_TRUE(runUntil([&] { return state != 99; }));
        // The block writes to a local of this round, so it must be gone before the round ends.
        platform::NotificationCenter::defaultCenter().removeObserver(this);

        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(alerts(shown).isEmpty());
        EXPECT_EQ(toasts(shown).size(), c.toast ? 1 : 0);
        if (c.toast) {
            // A 404 is the server's fault, not the connection's.
            EXPECT_EQ(toasts(shown).first()->title(), platform::localizedString(QStringLiteral("offline_no_service_title")));
        }
        backend.clearFaults();
    }
}

// What the user reads tells a lost connection from a server that failed: only a load
// that got no answer offers to check the connection.
TEST_F(ArticleCollectionScreen, AFailedLoadSaysWhetherTheConnectionWasLostOrTheServerFailed)
{
    // Both are built with an empty retry block, only to compare their texts with what the list
    // shows.
    const GVKFloatingAlert offline = mzr_offlineFloatingAlertWithRetryActionBlock({});
    const GVKFloatingAlert serviceFailed = mzr_loadErrorFloatingAlertWithRetryActionBlock({});
    const QString offlineToast = platform::localizedString(QStringLiteral("offline_toast_title"));
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool lostConnection;
    };
    // The faults stay until cleared, because the repeated GET must fail like the first. Only the
    // dropped connection brings no answer; a cut-off JSON body or an HTML page is an answer, if an
    // unreadable one, and counts as the server's failure.
    const Case cases[] = {
        {"connection dropped", {.path = kArticlesPath, .count = -1, .drop = true}, true},
        {"HTTP 500", {.path = kArticlesPath, .count = -1, .status = 500}, false},
        {"HTTP 414", {.path = kArticlesPath, .count = -1, .status = 414}, false},
        {"JSON cut short", {.path = kArticlesPath, .count = -1, .body = R"({"artikelliste": [)"}, false},
        {"a page of HTML", {.path = kArticlesPath, .count = -1, .body = "<html></html>", .contentType = "text/html"}, false},
    };
    // A failed GET is sent again two seconds later, on the virtual clock.
    const auto runJumping = [this](const std::function<bool()>& condition) {
        // Asks the condition before moving the clock, so no time passes once it holds. Each jump
        // of 2.5 seconds is longer than the 2-second wait, so a single one brings the repeat
        // request due.
        return runUntil([&] {
            if (condition())
                return true;
            home.jumpOverShortDelay(2.5);
            return false;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GVKFloatingAlert& expected = c.lostConnection ? offline : serviceFailed;
        {
            // The first block fails the first page, which gives an alert. Its list is gone at the
            // closing brace, so the second block, which fails a further page and expects a toast,
            // starts with a fresh one.
            backend.addFault(c.fault);
            Shown shown = show(kLargeCategory);
            ASSERT_TRUE(runJumping([&] { return !alerts(shown).isEmpty(); }));
            ASSERT_EQ(alerts(shown).size(), 1);
            EXPECT_EQ(alerts(shown).first().title(), expected.title());
            EXPECT_EQ(alerts(shown).first().message(), expected.message());
            EXPECT_TRUE(toasts(shown).isEmpty());
            backend.clearFaults();
        }
        {
            // The faults were cleared at the end of the block above; without that this first page
            // would never arrive.
            Shown shown = show(kLargeCategory);
            ASSERT_TRUE(loaded(shown, 1));
            backend.addFault(c.fault);
            shown.articles->loadMore();
            ASSERT_TRUE(runJumping([&] { return !toasts(shown).isEmpty(); }));
            // A lost connection has a toast text of its own, while a server failure shows the same
            // title in toast and alert.
            EXPECT_EQ(toasts(shown).first()->title(), c.lostConnection ? offlineToast : serviceFailed.title());
            EXPECT_TRUE(alerts(shown).isEmpty());
            backend.clearFaults();
        }
    }
}

TEST_F(ArticleCollectionScreen, ListModeIsSharedBoundedOutlinedAndKeepsTheTopLeftArticle)
{
    MZRUserSettings().setLayoutMode(0);
    Shown shown = show(kLargeCategory);
    ASSERT_TRUE(loaded(shown, 20));
    MZRShopArticleCollectionViewController& list = *shown.list;
    // The reference is kept across the mode change, so the checks below also need the list to
    // adjust its layout object rather than replace it.
    const auto& layout = *list.layout();
    // Six is only the upper bound; with cells at least 100 wide, a 320-point row holds three.
    EXPECT_EQ(layout.maxNumberOfItemsPerRow(), 6u);
    EXPECT_FALSE(layout.showsCellOutlines()) << "books have no outlines in the grid";
    EXPECT_EQ(layout.minimumItemSize(), QSizeF(100, 165));
    testsupport::screenshot(shown.window.get(), testsupport::screenshotPath(QStringLiteral("article-grid-phone.png")));

    // At three per row the rows start at 0, 3, 6 and 9, so item 9 can stand at the left edge in
    // the grid. In the list each item has its own row, so it can be top left there too.
    list.collectionView()->scrollToItemAtIndexPath(IndexPath::forItem(9, 0), CollectionView::ScrollPositionTop);
    ASSERT_EQ(topLeftItem(list), IndexPath::forItem(9, 0));

    list.setLayoutMode(1);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u);
    EXPECT_EQ(layout.maxNumberOfItemsPerRow(), 2u);
    EXPECT_EQ(layout.calculatedNumberOfColumns(), 1u) << "one 320-point list cell per phone row";
    EXPECT_TRUE(layout.showsCellOutlines());
    EXPECT_EQ(layout.minimumItemSize(), QSizeF(320, 155));
    EXPECT_EQ(shown.articles->cellReuseIdentifier(), QStringLiteral("MZRShopArticleListCollectionViewCell"));
    EXPECT_EQ(topLeftItem(list), IndexPath::forItem(9, 0));
    const QList<platform::ui::CollectionViewCell*> cells = list.collectionView()->visibleCells();
    ASSERT_FALSE(cells.isEmpty());
    for (platform::ui::CollectionViewCell* cell : cells)
        EXPECT_TRUE(qobject_cast<MZRShopArticleListCollectionViewCell*>(cell));

    // The same mode again applies nothing: the list is not snapped back to a row.
    const QPointF between = list.collectionView()->contentOffset() + QPointF(0, 37);
    // 37 is less than the 155 points of a list row, so the offset lies inside a row and a snap to
    // a row's start would show as a change.
    list.collectionView()->setContentOffset(between);
    list.setLayoutMode(1);
    EXPECT_EQ(list.collectionView()->contentOffset(), between);

    list.collectionView()->scrollToItemAtIndexPath(IndexPath::forItem(0, 0), CollectionView::ScrollPositionTop);
    testsupport::screenshot(shown.window.get(), testsupport::screenshotPath(QStringLiteral("article-list-phone.png")));
}

TEST_F(ArticleCollectionScreen, AnExclusiveModeNeitherReadsNorWritesTheSetting)
{
    // The stored mode is 1, so an exclusive list that read it would not start with 0.
    MZRUserSettings().setLayoutMode(1);
    Shown shared = show(kLargeCategory);
    Shown exclusive = show(kLargeCategory, MZRShopTypeGames, [](MZRShopArticleCollectionViewController& list) {
        list.setExclusiveLayoutMode(true);
    });
    EXPECT_EQ(exclusive.list->layoutMode(), 0u);
    EXPECT_TRUE(exclusive.list->layout()->showsCellOutlines()) << "games have outlines in the grid";

    // The two lists are set to opposite modes, and then the other way round, so that a value
    // leaking in either direction shows. After the first pair the exclusive list has 1 and the
    // setting 0; after the second it is 0 and 1.
    exclusive.list->setLayoutMode(1);
    EXPECT_EQ(exclusive.list->layoutMode(), 1u);
    shared.list->setLayoutMode(0);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u);
    EXPECT_EQ(exclusive.list->layoutMode(), 1u);
    exclusive.list->setLayoutMode(0);
    shared.list->setLayoutMode(1);
    EXPECT_EQ(exclusive.list->layoutMode(), 0u);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u);
}

TEST_F(ArticleCollectionScreen, TheFooterHasRoomWhileMoreArticlesMayCome)
{
    struct Case {
        const char* name;
        bool nextPage;
        bool alwaysDisplaysFooter;
        QSizeF footer;
    };
    // The footer takes the full width of 320 when a next page is announced or when it is always
    // displayed; either is enough. Otherwise its size is zero in both directions.
    const Case cases[] = {
        {"more to come", true, false, {320, 60}},
        {"the last page is in", false, false, {0, 0}},
        {"always displayed", false, true, {320, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the first answer by a page of four articles whose second argument says whether
        // another page follows.
        backend.addFault({kArticlesPath, "GET", 1, 0, 0, articlePageBody(4, c.nextPage)});
        Shown shown = show(kLargeCategory, MZRShopTypeBooks, [&c](MZRShopArticleCollectionViewController& list) {
            list.setAlwaysDisplaysFooter(c.alwaysDisplaysFooter);
        });
        ASSERT_TRUE(loaded(shown, 4));
        CollectionView& view = *shown.list->collectionView();
        // Asks the list directly, as the layout's delegate, so the result does not depend on
        // scrolling the footer into view.
        EXPECT_EQ(shown.list->referenceSizeForFooterInSection(view, *view.collectionViewLayout(), 0), c.footer);
        backend.clearFaults();
    }
}

TEST_F(ArticleCollectionScreen, AHandlerGivenDuringTheFirstLoadIsDroppedOtherwiseItWaitsForTheNextLoad)
{
    Shown shown = show(kLargeCategory);
    ASSERT_TRUE(shown.list->isLoading());
    int dropped = 0;
    // The first page is already on its way: this call neither starts a second request nor keeps
    // its handler, which is why the counter stays at 0 after the page is in.
    shown.list->loadContentWithCompletion([&dropped](bool) { ++dropped; });
    ASSERT_TRUE(loaded(shown, 20));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(articleRequests(), 1);

    // A list shown again is idle with its items: loading content reloads only.
    shown.navigation->pushViewController(new platform::ui::ViewController, false);
    shown.navigation->popViewController(false);
    EXPECT_FALSE(shown.list->isLoading());
    QList<bool> calls;
    shown.list->loadContentWithCompletion([&calls](bool finished) { calls.append(finished); });
    // Gives a request or call that should not happen the chance to show up before the counts are
    // read.
    testsupport::drainEvents();
    EXPECT_EQ(articleRequests(), 1);
    EXPECT_TRUE(calls.isEmpty());

    // The waiting handler belongs to the next load, here the second page, which brings the list
    // from 20 to 40 articles.
    shown.articles->loadMore();
    ASSERT_TRUE(loaded(shown, 40));
    EXPECT_EQ(calls, QList<bool>{true});
    shown.articles->loadMore();
    ASSERT_TRUE(loaded(shown, 60));
    EXPECT_EQ(calls.size(), 1) << "the handler runs once";
}

TEST_F(ArticleCollectionScreen, ComingBackOrAnActivationDuringTheFirstLoadSendsOneRequest)
{
    Shown shown = show(kLargeCategory);
    ASSERT_TRUE(shown.list->isLoading());
    // Both the return to the list and the activation are occasions to load content; with the first
    // page still out, neither may send a request or drop the one under way.
    shown.navigation->pushViewController(new platform::ui::ViewController, false);
    shown.navigation->popViewController(false);
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    EXPECT_TRUE(shown.list->isLoading()) << "the first page still out is kept";
    EXPECT_TRUE(indicatorShown(*shown.host));

    ASSERT_TRUE(loaded(shown, 20));
    testsupport::drainEvents();
    EXPECT_EQ(articleRequests(), 1);
    // The exact number matters: a first page taken in twice would give 40.
    EXPECT_EQ(shown.articles->displayData().size(), 20);
    EXPECT_FALSE(indicatorShown(*shown.host));

    // Once it is in, an activation only reloads.
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    testsupport::drainEvents();
    EXPECT_EQ(articleRequests(), 1);
}

// A reload with a handler (a new filter's, which enables its sheet again) keeps it through
// an activation while its first page is out: the handler runs once the page is in.
TEST_F(ArticleCollectionScreen, AnActivationDuringAReloadKeepsTheReloadsHandler)
{
    Shown shown = show(kLargeCategory);
    ASSERT_TRUE(loaded(shown, 20));
    testsupport::drainEvents();
    int handled = 0;
    // The reset has to come first. On a list that still has its items, loadContentWithCompletion
    // only reloads and leaves the handler waiting for a later page.
    shown.list->resetContent();
    // This call starts the load itself, so its handler is kept, unlike one that arrives while the
    // first load is already running.
    shown.list->loadContentWithCompletion([&handled](bool) { ++handled; });
    ASSERT_TRUE(shown.list->isLoading());
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    ASSERT_TRUE(loaded(shown, 20));
    testsupport::drainEvents();
    EXPECT_EQ(handled, 1);
    // One request for the first showing and one for the reload; the activation adds none.
    EXPECT_EQ(articleRequests(), 2);
}

TEST_F(ArticleCollectionScreen, AListLeftWhileItsOfflineAlertShowsIsFreed)
{
    // Built by hand so that the test holds no owning pointer: the data source is moved into the
    // list, and only a weak pointer stays here. With a shared pointer left over, it could never
    // expire.
    auto articles = std::make_shared<CategoryArticles>(kUnknownCategory);
    const std::weak_ptr<CategoryArticles> weakArticles = articles;
    // A QPointer turns null when its object is destroyed, which is how the release is noticed
    // below.
    QPointer<MZRShopArticleCollectionViewController> list =
        new MZRShopArticleCollectionViewController(std::move(articles), MZRShopTypeBooks);
    auto* navigation = new platform::ui::NavigationController(new platform::ui::ViewController);
    platform::ui::Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    navigation->pushViewController(new ListHost(list), false);
    ASSERT_TRUE(runUntil([&] { return !list->floatingAlertsViewController()->floatingAlerts().isEmpty(); }));
    // The copy keeps the retry action alive beyond the list that made it.
    const GVKFloatingAlert alert = list->floatingAlertsViewController()->floatingAlerts().first();

    navigation->popViewController(false);
    // The list may be deleted only after the pop has returned, so the event loop runs until it is
    // gone.
    EXPECT_TRUE(runUntil([&] { return list.isNull(); }));
    EXPECT_TRUE(weakArticles.expired()) << "its data source goes with it";

    // The alert's retry outlived the list: it does nothing now.
    const int requests = articleRequests();
    bool done = false;
    // Without its list the action still calls the completion, so a caller waiting on it is not
    // left hanging, but it sends no request.
    alert.actions().front()->executeWithCompletion([&done] { done = true; });
    testsupport::drainEvents();
    EXPECT_TRUE(done);
    EXPECT_EQ(articleRequests(), requests);
}

TEST_F(ArticleCollectionScreen, ATappedArticleGoesToTheDelegateAndAPickedFormatOpensItsPage)
{
    MZRUserSettings().setLayoutMode(1);
    // Declared before the list and so destroyed after it; the list is given only its address.
    Selections selections;
    Shown shown = show(kLargeCategory, MZRShopTypeBooks,
                       [&selections](MZRShopArticleCollectionViewController& list) { list.setDelegate(&selections); });
    ASSERT_TRUE(loaded(shown, 20));
    EXPECT_EQ(selections.loads, 1);
    CollectionView* view = shown.list->collectionView();
    // Cells exist only for laid-out, visible items, so this must come before asking for the cell
    // of item 1.
    view->layoutIfNeeded();
    auto* cell = qobject_cast<MZRShopArticleListCollectionViewCell*>(view->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_TRUE(cell);
    testsupport::tap(cell);
    ASSERT_EQ(selections.selected.size(), 1);
    EXPECT_EQ(selections.selected.first().first, shown.articles->displayData().at(1));
    EXPECT_EQ(selections.selected.first().second, IndexPath::forItem(1, 0));

    // The hook is shared by the whole process, so its present value is kept to be put back.
    const auto standIn = MZRArticleFeatureHooks::shared().presentFormatPicker;
    std::shared_ptr<MZRShopArticle> askedFor;
    MZRArticleFeatureHooks::FormatPickerCompletion answer;
    MZRArticleFeatureHooks::shared().presentFormatPicker =
        [&](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter,
            bool hidesDownloadContent, MZRArticleFeatureHooks::FormatPickerCompletion completion) {
            EXPECT_EQ(&presenter, shown.list);
            EXPECT_FALSE(hidesDownloadContent) << "a list offers the downloads too";
            askedFor = article;
            // The completion is stored instead of called, so that the test can give a cancel first
            // and a choice afterwards.
            answer = std::move(completion);
        };
    MZRShopArticleListCellView* articleView = cell->articleView();
    articleView->formatSelectorButtonPressed(articleView->additionalFormatsButton());
    // Put back before the ASSERT below, which leaves the test when it fails; the replacement
    // refers to locals and must not outlive them.
    MZRArticleFeatureHooks::shared().presentFormatPicker = standIn;
    ASSERT_TRUE(answer);
    EXPECT_EQ(askedFor, articleView->article());

    answer(nullptr);
    EXPECT_EQ(shown.navigation->viewControllers().size(), 1) << "a cancel opens nothing";
    // Item 5 is not the tapped item 1, so the page's title proves that the picked article is
    // opened and not the one the picker was asked for.
    const auto picked = shown.articles->displayData().at(5).value<std::shared_ptr<MZRShopArticle>>();
    answer(picked);
    auto* page = qobject_cast<MZRPlaceholderViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(page) << "the article page's stand-in";
    EXPECT_EQ(page->title(), QStringLiteral("Artikel %1").arg(picked->artikelId().toLongLong()));

    // Until the article feature is there, the picker's stand-in is a titled screen too.
    shown.navigation->popViewController(false);
    articleView->formatSelectorButtonPressed(articleView->additionalFormatsButton());
    page = qobject_cast<MZRPlaceholderViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("Formate %1").arg(articleView->article()->artikelId().toLongLong()));
}

TEST_F(ArticleCollectionScreen, ASizeChangeKeepsTheMiddleArticleInTheMiddle)
{
    MZRUserSettings().setLayoutMode(0);
    Shown shown = show(kLargeCategory);
    CollectionView* view = shown.list->collectionView();
    // The bounds start at the content offset, so the result is in content coordinates. Bounds from
    // 1000 to 1480 with a top inset of 64 leave 1064 to 1480, with the middle at 1272.
    const auto visibleMiddle = [view] { return view->bounds().marginsRemoved(view->contentInset()).center(); };

    // Still empty: nothing to keep.
    const QPointF emptyOffset = view->contentOffset();
    turn(shown);
    EXPECT_EQ(view->contentOffset(), emptyOffset);
    turn(shown);

    ASSERT_TRUE(loaded(shown, 20));
    // Three pages leave enough rows above and below item 30 for it to reach the middle in either
    // orientation; near an end the offset would be held at the limit.
    shown.articles->loadMore();
    ASSERT_TRUE(loaded(shown, 40));
    shown.articles->loadMore();
    ASSERT_TRUE(loaded(shown, 60));
    view->scrollToItemAtIndexPath(IndexPath::forItem(30, 0), CollectionView::ScrollPositionTop);
    view->layoutIfNeeded();
    // Chosen once, before the first turn. Both turns are checked against this same article, so a
    // drift that adds up shows as well.
    const IndexPath middle = view->indexPathForItemAtPoint(visibleMiddle());
    ASSERT_FALSE(middle.isEmpty());

    for (const char* to : {"landscape", "portrait"}) {
        turn(shown);
        EXPECT_NEAR(view->layoutAttributesForItemAtIndexPath(middle)->frame.center().y(), visibleMiddle().y(), 0.5) << to;
    }
}

// Kept in the middle, an article further down than the first rows came up after a turn and
// back: a list at its top showed its first row cut. At its top it stays there.
TEST_F(ArticleCollectionScreen, AListAtItsTopStaysAtItsTopOverATurnAndBack)
{
    MZRUserSettings().setLayoutMode(0);
    Shown shown = show(kLargeCategory);
    ASSERT_TRUE(loaded(shown, 20));
    CollectionView* view = shown.list->collectionView();
    view->layoutIfNeeded();
    const double top = -view->contentInset().top();
    ASSERT_EQ(view->contentOffset().y(), top);
    for (const char* to : {"landscape", "portrait"}) {
        turn(shown);
        // The inset is read again after each turn, since it may differ between the two
        // orientations.
        EXPECT_EQ(view->contentOffset().y(), -view->contentInset().top()) << to;
    }
    EXPECT_EQ(topLeftItem(*shown.list), IndexPath::forItem(0, 0));
}
