/*
 * Drives the category article list screen against a scripted backend and a hand-moved clock, and
 * checks what the user would see and what goes out over the network. A test usually builds a
 * screen with showCategory or show, waits with firstPageShown or settled, acts through the scope
 * bar or an option sheet's changed block, and then reads the bar, the navigation stack, the
 * recorded page views or lastArticleRequest. The screens lean on process-wide state: the category
 * tree, the active sort option, the stored layout mode, the app URL targets, the tracking client
 * and the holder of the option sheets. SetUp loads the tree and swaps or saves the last three, and
 * TearDown puts those back. Waiting before checking matters throughout, because answers arrive
 * through the event loop and sheets move on the clock.
 */
#include "ArticleListFixture.h"

#include "MZRAlertController.h"
#include "MZRAppURLTargets.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRComplexOptionsTableViewController.h"
#include "MZRNavigationBarItems.h"
#include "MZROptionsNavigationControllerHolder.h"
#include "MZRScopeButton.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRSortOption.h"
#include "MZRToastView.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"
#include "MZRFavorite.h"
#include "MZRFilter.h"

#include "SyntheticTap.h"

#include "analytics/PageTrackingClient.h"
#include "foundation/SharedInstance.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/TabBarController.h"

#include <QUrlQuery>

namespace {

using platform::analytics::PageTrackingClient;

using articlelists::kArticlesPath;

// Page views as the tracking client gets them.
class RecordingTrackingClient : public PageTrackingClient {
public:
    // Keeps the content ids in the order they were reported and drops the parameters, so a test
    // can compare the whole list and notice a missing or a doubled page view.
    void trackPage(const QString& contentId, const QVariantMap&) override { pages.append(contentId); }
    QStringList pages;
};

// The previous shared objects are held in members from SetUp to TearDown, so a test may install
// targets or open sheets without leaving them to the next one.
class CategoryListScreenTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        ArticleListTest::SetUp();
        // The answer comes later through the event loop and its callback writes to this local, so
        // SetUp has to wait for it. The tests then find their categories by number among those the
        // callback has created.
        bool done = false;
        MZRWebService::categoryTreeWithStartId({}, 3, [&done](const QJsonValue& tree, const platform::Error&) {
            MZRShopCategory::createShopCategoriesWithDictionary(tree);
            done = true;
        });
        ASSERT_TRUE(runUntil([&done] { return done; }));
        // setShared hands back the client it replaces, which TearDown needs to restore it.
        previousTracking = PageTrackingClient::setShared(tracking);
        // Taken as a copy by value, so that targets a test installs later do not change what is
        // restored.
        previousTargets = MZRAppURLTargets::shared();
        // A fresh holder per test means openSheet cannot find a sheet that an earlier test left
        // open.
        previousSheets = platform::SharedInstance<MZROptionsNavigationControllerHolder>::replace(
            std::make_shared<MZROptionsNavigationControllerHolder>());
        // Forgets the tree request made above, so request counts in a test start with the screen's
        // own traffic.
        backend.clearRequests();
    }
    // The order counts: first the sheets go, then objects waiting for deletion, then the shared
    // targets and tracking client, and the base fixture last, so that destructors still run with
    // the test's surroundings in place.
    void TearDown() override
    {
        // The sheets' controller goes with the test, not with the program's statics.
        platform::SharedInstance<MZROptionsNavigationControllerHolder>::replace(previousSheets);
        // Objects released with deleteLater die when their DeferredDelete event is delivered.
        // Sending those events here destroys them now and not in the middle of a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MZRAppURLTargets::shared() = previousTargets;
        PageTrackingClient::setShared(previousTracking);
        ArticleListTest::TearDown();
    }

    // A plain root screen with the list pushed over it, in a phone-sized window.
    struct Shown {
        // The first three are plain pointers and the window is the one member that is owned. It is
        // destroyed with the Shown, so a test keeps the struct in a local for as long as it uses
        // the screen.
        platform::ui::ViewController* root = nullptr;
        MZRWebShopCategoryDetailViewController* screen = nullptr;
        platform::ui::NavigationController* navigation = nullptr;
        std::unique_ptr<platform::ui::Window> window;
    };
    // Puts the window on show before the push, so the screen appears on a stack that is already
    // visible. The push is not animated and the layout is forced, so the screen has its place and
    // size when this returns.
    Shown show(MZRWebShopCategoryDetailViewController* screen)
    {
        Shown shown;
        shown.root = new platform::ui::ViewController;
        shown.screen = screen;
        shown.navigation = new platform::ui::NavigationController(shown.root);
        shown.window = std::make_unique<platform::ui::Window>();
        shown.window->setRootViewController(shown.navigation);
        shown.window->makeKeyAndVisible();
        shown.navigation->pushViewController(screen, false);
        shown.window->layoutIfNeeded();
        return shown;
    }
    Shown showCategory(const QString& categoryId,
                       const std::function<void(MZRWebShopCategoryDetailViewController&)>& configure = {})
    {
        // The number has to belong to the tree loaded in SetUp. Tests of numbers outside it make
        // their category with categoryWithIdAndName and call show themselves.
        auto* screen = new MZRWebShopCategoryDetailViewController(MZRShopCategory::findCategoryWithID(categoryId));
        // Runs before the screen is pushed, so a setting made here already applies to the first
        // request. A sort option set this way is sent with page 1.
        if (configure)
            configure(*screen);
        return show(screen);
    }
    // Waits until nothing is out and the answers' turns of the main queue have run, with the
    // turns those queue.
    bool settled()
    {
        // A wait that times out gives false and does not fail the test by itself, so callers wrap
        // this in ASSERT_TRUE.
        if (!runUntil([] { return MZRWebService::networkActivityCount() == 0; }))
            return false;
        return testsupport::runUntilMainQueueIdle();
    }
    // Taps OK on the list's "category does not exist" alert; whether the stack then comes
    // back to `below`.
    bool okOnTheGoneAlertReturnsTo(MZRWebShopCategoryDetailViewController* screen,
                                   platform::ui::NavigationController* navigation, platform::ui::ViewController* below)
    {
        const auto alert = screen->alertController();
        // A missing alert is reported as false, which spares the caller a null dereference in the
        // tap below.
        if (!alert || !alert->alertController())
            return false;
        testsupport::tap(alert->alertController()->buttonForAction(0));
        // Moves the clock on after the tap, then polls the stack, since the return to the lower
        // screen need not have happened by the time tap returns.
        home.clock().advance(1.0);
        return runUntil([&] { return navigation->topViewController() == below; });
    }
    bool firstPageShown(const Shown& shown)
    {
        // The loading flag drops after a failed page as well, so this also serves the cases whose
        // first page answers 400. The settled call afterwards lets the work queued by the answer
        // finish before the bar is read.
        return runUntil([&] { return !shown.screen->isLoadingFirstContent(); }) && settled();
    }
    static MZRScopeBar* bar(const Shown& shown) { return shown.screen->contentView()->scopeView(); }
    static QStringList scopeKeys(const Shown& shown) { return bar(shown)->scopes().allKeys(); }
    static bool enabled(const Shown& shown, const QString& scope) { return bar(shown)->scopeButton(scope)->isEnabled(); }
    static bool selected(const Shown& shown, const QString& scope) { return bar(shown)->scopeButton(scope)->isSelected(); }
    QUrlQuery lastArticleRequest() const
    {
        // With no request recorded the query is empty, so queryItemValue gives an empty string and
        // the comparison fails in the test without reading past the end of the list.
        const auto requests = backend.requestsTo(kArticlesPath);
        return requests.empty() ? QUrlQuery() : QUrlQuery(QString::fromStdString(requests.back().query));
    }
    static platform::ui::ViewController* openSheet()
    {
        // There may be no sheet controller, hence the null check. Callers pass the result through
        // qobject_cast, which turns both null and a screen of another class into null, and assert
        // on that.
        platform::ui::NavigationController* sheets = MZROptionsNavigationControllerHolder::shared().navigationController(false);
        return sheets ? sheets->topViewController() : nullptr;
    }

    // Shared with the tracking client's slot, so the test can go on reading the pages while the
    // screens report to the same object.
    std::shared_ptr<RecordingTrackingClient> tracking = std::make_shared<RecordingTrackingClient>();
    std::shared_ptr<PageTrackingClient> previousTracking;
    MZRAppURLTargets previousTargets;
    std::shared_ptr<MZROptionsNavigationControllerHolder> previousSheets;
};

// The order is part of the check, since the lists are compared as a whole. The layout scope stands
// last, so mid(0, 3) is the bar without it.
const QStringList kAllScopes{kMZRScopeSubcategories, kMZRScopeSorting, kMZRScopeFilter, kMZRScopeLayout};

} // namespace

TEST_F(CategoryListScreenTest, TheScopeBarFollowsTheCategoryAndItsPages)
{
    struct Case {
        const char* name;
        QString categoryId;
        bool hidesLayoutSwitch;
        bool pageFails;
        QStringList scopes;
        bool subcategoriesEnabled;
        bool filterEnabled;
    };
    // The third row has a category without children: its subcategories button stays in the bar but
    // is disabled. The last row shows the reverse, where the subcategories are known from the tree
    // while the filter groups would have come with the failed page.
    const std::vector<Case> cases{
        {"category with subcategories", "100101", false, false, kAllScopes, true, true},
        {"layout switch hidden", "100101", true, false, kAllScopes.mid(0, 3), true, true},
        {"no subcategories", "101", false, false, kAllScopes, false, true},
        {"failed first page: no filter groups", "100102", false, true, kAllScopes, true, false},
    };
    for (const Case& c : cases) {
        // The fault has to be in place before the screen is shown, because showing it sends the
        // request for the first page.
        if (c.pageFails)
            backend.addFault({.path = kArticlesPath, .status = 400});
        const Shown shown = showCategory(c.categoryId, [&](auto& screen) { screen.setHidesLayoutSwitch(c.hidesLayoutSwitch); });
        ASSERT_TRUE(firstPageShown(shown)) << c.name;
        EXPECT_EQ(scopeKeys(shown), c.scopes) << c.name;
        EXPECT_EQ(enabled(shown, kMZRScopeSubcategories), c.subcategoriesEnabled) << c.name;
        EXPECT_EQ(enabled(shown, kMZRScopeFilter), c.filterEnabled) << c.name;
        // An enabled filter button is not yet a selected one: selection marks a chosen value, and
        // none has been chosen here.
        EXPECT_FALSE(selected(shown, kMZRScopeFilter)) << c.name;
        // Sort options come with a page too.
        EXPECT_EQ(enabled(shown, kMZRScopeSorting), !c.pageFails) << c.name;
        // Faults outlive the screen of a round, so they are removed before the next category is
        // opened.
        backend.clearFaults();
    }
}

TEST_F(CategoryListScreenTest, OnlyAnotherSortOptionReloadsAndBecomesTheSortOfEveryList)
{
    const Shown shown = showCategory("100101");
    ASSERT_TRUE(firstPageShown(shown));
    // The sort shared by the lists, read before anything is changed; a list without a sort of its
    // own has to send it with its first page.
    const QString active = MZRSortOption::activeSortOptionCategory()->parameterValue();
    EXPECT_EQ(lastArticleRequest().queryItemValue("sortierung"), active);

    shown.screen->didSelectScope(*bar(shown), kMZRScopeSorting);
    auto* sheet = qobject_cast<MZRSimpleOptionsTableViewController*>(openSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->options().allKeys().size(), qsizetype(shown.screen->category()->sortOptions().size()));
    // Counted before the first choice, so the same number serves both checks: unchanged after the
    // active option, one more after the other one.
    const size_t before = backend.requestsTo(kArticlesPath).size();
    // Calling the block stands in for a tap on a row of the sheet.
    sheet->optionsChangedBlock()({active});
    // Without this wait a reload that was wrongly started might not be recorded yet, and the count
    // would look right by accident.
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.requestsTo(kArticlesPath).size(), before) << "the active option changes nothing";

    sheet->optionsChangedBlock()({QStringLiteral("Preis_asc")});
    ASSERT_TRUE(firstPageShown(shown));
    ASSERT_EQ(backend.requestsTo(kArticlesPath).size(), before + 1);
    EXPECT_EQ(lastArticleRequest().queryItemValue("sortierung"), "Preis_asc");
    // Another order makes the loaded articles useless, so the list starts again from page 1.
    EXPECT_EQ(lastArticleRequest().queryItemValue("seite"), "1");
    // The choice is written to the shared option too, not just to this list.
    EXPECT_EQ(MZRSortOption::activeSortOptionCategory()->parameterValue(), "Preis_asc");
    home.clock().advance(1.0);
    // Compares the beginning alone, which leaves room for further text after the option's name on
    // the button.
    EXPECT_TRUE(bar(shown)->scopeButton(kMZRScopeSorting)->titleForState(platform::ui::Button::Normal).startsWith("Preis aufsteigend"));
}

// A list opened with a sort of its own (an inspiration's module) names and ticks that
// sort, and the sort of every list is a change for it.
TEST_F(CategoryListScreenTest, AListWithASortOfItsOwnShowsItAndTakesTheSharedOneAsAChange)
{
    const QString shared = MZRSortOption::activeSortOptionCategory()->parameterValue();
    // A precondition of the last step: were the shared sort already Preis_asc, choosing it would
    // be no change, no request would go out and the test would show nothing.
    ASSERT_NE(shared, "Preis_asc");
    const Shown shown = showCategory("100101", [](auto& screen) { screen.categoryDataSource()->setSortOption("Preis_asc"); });
    ASSERT_TRUE(firstPageShown(shown));
    EXPECT_EQ(lastArticleRequest().queryItemValue("sortierung"), "Preis_asc");
    EXPECT_TRUE(bar(shown)->scopeButton(kMZRScopeSorting)->titleForState(platform::ui::Button::Normal).startsWith("Preis aufsteigend"));

    shown.screen->didSelectScope(*bar(shown), kMZRScopeSorting);
    auto* sheet = qobject_cast<MZRSimpleOptionsTableViewController*>(openSheet());
    ASSERT_TRUE(sheet);
    // The tick comes from the list's own sort, not from the shared option, which still has its old
    // value here.
    EXPECT_EQ(sheet->currentSelectedOptions(), QSet<QString>{"Preis_asc"});
    // The shared sort is the active option for other lists but differs from this one's, so it has
    // to cause a reload.
    sheet->optionsChangedBlock()({shared});
    ASSERT_TRUE(firstPageShown(shown));
    EXPECT_EQ(lastArticleRequest().queryItemValue("sortierung"), shared);
}

TEST_F(CategoryListScreenTest, TheFilterSheetListsTheGroupsAndSendsOnlyChosenValues)
{
    const Shown shown = showCategory("100101");
    ASSERT_TRUE(firstPageShown(shown));
    // Built from the category's filters, which arrive with a page of articles, so the first page
    // has to be there.
    const auto data = MZRWebShopCategoryDetailViewController::filterDataForCategory(shown.screen->category());
    ASSERT_FALSE(data.options.isEmpty());
    // The price group is keyed by its parameter name; its values carry "PREIS".
    ASSERT_TRUE(data.subOptions.contains("P2"));
    const auto price = data.subOptions.value("P2");
    // The group's first entry stands for no restriction. The real values begin at index 1, which
    // is why the next check skips one key.
    EXPECT_EQ(price.keyAtIndex(0), MZRFilterOptionAny);
    EXPECT_EQ(price.allKeys().mid(1), (QStringList{"0-10", "10-20", "20-"}));
    // The detail text is the number of hits in brackets.
    EXPECT_EQ(data.subOptionsDetailTexts.value("P2").value("0-10"), "(12)");
    // A group lists its applied values first: the price group's first one is checked.
    EXPECT_EQ(data.checkedOptions.value("P2"), "0-10");
    EXPECT_EQ(data.checkedOptions.value("VERLAG"), MZRFilterOptionAny);
    // A value without hits has to have no count, not a zero in brackets.
    for (const auto& details : data.subOptionsDetailTexts)
        EXPECT_FALSE(details.values().contains("(0)"));

    shown.screen->didSelectScope(*bar(shown), kMZRScopeFilter);
    // The same sheet stays in use for both choices below, so its enabled state can be followed
    // through two reloads.
    MZRComplexOptionsTableViewController* sheet = shown.screen->filtersTableViewController();
    ASSERT_TRUE(sheet);
    const qsizetype groups = data.options.count();
    // The lower limit is the number of groups, capped at 5, and the upper limit is always 2 more.
    // Three groups would give 3 and 5, nine would give 5 and 7.
    EXPECT_EQ(sheet->minLines(), std::min<qsizetype>(groups, 5));
    EXPECT_EQ(sheet->maxLines(), std::min<qsizetype>(groups, 5) + 2);

    struct Choice {
        const char* name;
        QHash<QString, QString> values;
        QStringList sentFilters;
        bool filterSelected;
    };
    // Holds an entry for each group, as the sheet reports its full state and not just the group
    // that was touched.
    MZRComplexOptionsTableViewController::SelectedOptions allAny;
    for (const QString& group : data.options.allKeys())
        allAny.insert(group, MZRFilterOptionAny);
    MZRComplexOptionsTableViewController::SelectedOptions onePrice = allAny;
    onePrice.insert("P2", "10-20");
    // In the first choice P2 is 10-20 and the other groups stand on any, so P2 alone may appear in
    // the request. In the second nothing may be sent and the button loses its selection.
    const std::vector<Choice> choices{
        {"one value", onePrice, {"P2"}, true},
        {"every group on any", allAny, {}, false},
    };
    // Parameters an article request carries without any filter. What remains after taking them out
    // is the list of filters sent, so a new standing parameter has to be added here.
    const QStringList fixed{"artikelProSeite", "bereich", "seite", "sortierung", "textModus", "werkArtikel"};
    for (const Choice& choice : choices) {
        sheet->optionsChangedBlock()(choice.values);
        // Checked straight after the block and before any waiting, because the sheet is enabled
        // again once the page has arrived.
        EXPECT_FALSE(sheet->isEnabled()) << choice.name << ": disabled while the list reloads";
        ASSERT_TRUE(firstPageShown(shown)) << choice.name;
        EXPECT_TRUE(sheet->isEnabled()) << choice.name;
        QStringList sent;
        for (const auto& [key, value] : lastArticleRequest().queryItems())
            if (!fixed.contains(key))
                sent << key;
        EXPECT_EQ(sent, choice.sentFilters) << choice.name;
        EXPECT_EQ(selected(shown, kMZRScopeFilter), choice.filterSelected) << choice.name;
    }
}

TEST_F(CategoryListScreenTest, TheFilterSheetIsAsHighAsItsGroupsAllow)
{
    // Two groups give 2 to 4 lines, eight 5 to 7.
    const auto groupsJSON = [](int count) {
        // Makes an answer without articles but with the given number of filter groups. Each group
        // has a single value with 0 hits, which also serves the check that such a value shows no
        // count.
        QJsonArray groups;
        for (int i = 0; i < count; ++i)
            groups.append(QJsonObject{{"parameter", QStringLiteral("G%1").arg(i)},
                                      {"bezeichnung", QStringLiteral("Gruppe %1").arg(i)},
                                      {"inaktiveElemente", QJsonArray{QJsonObject{{"parameter", QStringLiteral("G%1").arg(i)},
                                                                                  {"bezeichnung", "Wert"},
                                                                                  {"anzahlTreffer", 0},
                                                                                  {"parameterwert", "1"}}}}});
        // Says that no further page follows, so the list has nothing more to load after this
        // answer.
        const QJsonObject page{{"artikelliste", QJsonArray()},
                               {"gesamtanzahlArtikel", 0},
                               {"asn", QJsonObject{{"gruppen", groups}}},
                               {"paginierung", QJsonObject{{"aktuelleSeite", 1}, {"naechsteSeiteVerfuegbar", false}}}};
        return QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString();
    };
    // Two groups lie below the cap of 5 and eight above it, so both branches of the limit are run.
    for (const auto& [count, lines] : std::vector<std::pair<int, qsizetype>>{{2, 2}, {8, 5}}) {
        backend.addFault({.path = kArticlesPath, .body = groupsJSON(count)});
        const Shown shown = showCategory("100103");
        ASSERT_TRUE(firstPageShown(shown));
        shown.screen->showFilterOptions();
        ASSERT_TRUE(shown.screen->filtersTableViewController());
        EXPECT_EQ(shown.screen->filtersTableViewController()->minLines(), lines) << count;
        EXPECT_EQ(shown.screen->filtersTableViewController()->maxLines(), lines + 2) << count;
        for (const auto& details : shown.screen->filtersTableViewController()->subOptionsDetailTexts())
            EXPECT_TRUE(details.isEmpty()) << "0 hits show no count";
        // Both rounds use the same holder of sheets, so the first sheet is closed and the clock
        // moved on before another screen opens its own.
        shown.screen->filtersTableViewController()->close();
        home.clock().advance(1.0);
    }
}

TEST_F(CategoryListScreenTest, ALayoutChangeReachesTheScreensBelowAndOnlyASharedModeIsStored)
{
    // Gives the stored mode a known start; the screen opened next is expected to take it over.
    MZRUserSettings().setLayoutMode(0);
    const Shown shown = showCategory("100101");
    ASSERT_TRUE(firstPageShown(shown));
    EXPECT_EQ(shown.screen->collectionViewLayoutMode(), 0u);

    shown.screen->openSubcategoryWithID(shown.screen->subcategories().front()->categoryId());
    auto* pushed = qobject_cast<MZRWebShopCategoryDetailViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(pushed);
    // The screen below is of the same class, so the cast alone would also succeed if nothing had
    // been pushed.
    ASSERT_NE(pushed, shown.screen);
    // The layout scope opens no sheet: choosing it switches the mode at once, here from 0 to 1.
    pushed->didSelectScope(*pushed->contentView()->scopeView(), kMZRScopeLayout);
    EXPECT_EQ(pushed->collectionViewLayoutMode(), 1u);
    EXPECT_EQ(shown.screen->collectionViewLayoutMode(), 1u) << "the screen below follows";
    // Read through a new settings object, so the value has to come from the store and not from a
    // copy the screen holds.
    EXPECT_EQ(MZRUserSettings().layoutMode(), 1u);
    // Switches back from 1 to 0, which shows that the screen below follows in both directions and
    // leaves 0 in the store for the last check.
    pushed->toggleContentLayoutAction();
    EXPECT_EQ(shown.screen->collectionViewLayoutMode(), 0u);

    shown.navigation->popViewController(false);
    // From here the mode belongs to this screen: the toggle takes it to 1 while the stored value
    // stays at 0.
    shown.screen->setExclusiveLayoutMode(true);
    shown.screen->toggleContentLayoutAction();
    EXPECT_EQ(shown.screen->collectionViewLayoutMode(), 1u);
    EXPECT_EQ(MZRUserSettings().layoutMode(), 0u) << "an exclusive mode is not stored";
}

TEST_F(CategoryListScreenTest, OnlyAListedSubcategoryIsPushed)
{
    const Shown shown = showCategory("100101");
    ASSERT_TRUE(firstPageShown(shown));
    ASSERT_FALSE(shown.screen->subcategories().empty());
    // An empty number and one that is not among the subcategories both have to leave the stack as
    // it is.
    for (const QString& unknown : {QString(), QStringLiteral("9123456")}) {
        shown.screen->openSubcategoryWithID(unknown);
        EXPECT_EQ(shown.navigation->topViewController(), shown.screen) << unknown.toStdString();
    }

    // Through the sheet: the choice is pushed once the sheet has gone.
    const auto subcategory = shown.screen->subcategories().back();
    shown.screen->didSelectScope(*bar(shown), kMZRScopeSubcategories);
    // Six steps of 0.05 move the clock by 0.3 in all. Events are drained between the steps, so
    // work queued by one step runs before the next.
    for (int step = 0; step < 6; ++step) {
        home.clock().advance(0.05);
        testsupport::drainEvents();
    }
    auto* sheet = qobject_cast<MZRSimpleOptionsTableViewController*>(openSheet());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->options().count(), qsizetype(shown.screen->subcategories().size()));
    // Ties the row to the category: the options are in the order of the subcategories, so the last
    // row stands for the last subcategory.
    EXPECT_EQ(sheet->options().keyAtIndex(sheet->options().count() - 1), subcategory->categoryId());
    sheet->didSelectRowAtIndexPath(*sheet->tableView(), platform::ui::IndexPath::forRow(sheet->options().count() - 1, 0));
    // The sheet closes and slides out on the clock.
    // (The sheet's controller is a child of the window's root while it shows.)
    const auto pushedScreen = [&shown] {
        // Gives null while the list itself is on top, and also for a screen of another class,
        // since the failed cast is then returned as it is.
        auto* top = qobject_cast<MZRWebShopCategoryDetailViewController*>(shown.navigation->topViewController());
        return top != shown.screen ? top : nullptr;
    };
    // Stops at the first step that shows the new screen and gives up after 20 steps, which is 1.0
    // on the clock, so a push that never comes fails the assertion below and does not hang the
    // test.
    for (int step = 0; step < 20 && !pushedScreen(); ++step) {
        home.clock().advance(0.05);
        testsupport::drainEvents();
    }
    auto* pushed = pushedScreen();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->category(), subcategory);
    // The list below is the delegate of the one it pushed.
    EXPECT_EQ(pushed->delegate(), shown.screen);
}

// A category found gone while the user is in another tab says so when its screen shows
// again: over the other tab its alert, and the pop its OK makes, would act out of sight.
TEST_F(CategoryListScreenTest, AGoneCategoryAnsweredInAnotherTabIsToldWhenItsScreenShowsAgain)
{
    // Holds the answer back until releaseHeldRequests, which leaves time to change the tab while
    // the request is out.
    backend.addFault({.path = "/rest/de/navigation/tree", .hold = true});
    auto* root = new platform::ui::ViewController;
    auto* navigation = new platform::ui::NavigationController(root);
    auto* other = new platform::ui::ViewController;
    auto* tabs = new platform::ui::TabBarController;
    tabs->setViewControllers({navigation, other});
    platform::ui::Window window;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    // An empty name makes the screen ask the backend for it, and that request is the one being
    // held.
    auto* screen = new MZRWebShopCategoryDetailViewController(MZRShopCategory::categoryWithIdAndName("90001", QString()));
    navigation->pushViewController(screen, false);
    window.layoutIfNeeded();
    // The request has to be out before the tab changes; otherwise the test would cover a screen
    // that asks while hidden, not one that is answered while hidden.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/rest/de/navigation/tree") == 1; }));
    tabs->setSelectedIndex(1);
    backend.releaseHeldRequests();
    ASSERT_TRUE(settled());
    // An alert could be presented from the tab bar, from the visible tab or through the list's own
    // controller, so the three places are checked one by one.
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_FALSE(other->presentedViewController());
    EXPECT_FALSE(screen->alertController() && screen->alertController()->alertController()) << "nothing over the other tab";

    // Showing the tab again is the sole trigger here: no new answer is released, so the screen
    // must have kept the outcome.
    tabs->setSelectedIndex(0);
    window.layoutIfNeeded();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen->alertController() && screen->alertController()->alertController());
    EXPECT_TRUE(okOnTheGoneAlertReturnsTo(screen, navigation, root));
}

// Inside another screen (the tablet's inspiration frames hold the list so), OK on the gone
// alert goes back below the screen that stands on the stack.
TEST_F(CategoryListScreenTest, OKOnTheGoneAlertOfAListInsideAnotherScreenReturnsBelowThatScreen)
{
    auto* root = new platform::ui::ViewController;
    auto* navigation = new platform::ui::NavigationController(root);
    platform::ui::Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    // The stack holds root and frame, and the list is just a child of frame. Looking for the list
    // itself on the stack would find nothing, so the way back has to start from the screen that
    // contains it.
    auto* frame = new platform::ui::ViewController;
    auto* screen = new MZRWebShopCategoryDetailViewController(MZRShopCategory::categoryWithIdAndName("90001", QString()));
    frame->addChildViewController(screen);
    frame->view()->addSubview(screen->view());
    navigation->pushViewController(frame, false);
    window.layoutIfNeeded();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen->alertController() && screen->alertController()->alertController());
    EXPECT_TRUE(okOnTheGoneAlertReturnsTo(screen, navigation, root));
}

TEST_F(CategoryListScreenTest, ANamelessCategoryIsNamedOrClosedWhenTheBackendDoesNotKnowIt)
{
    struct Case {
        const char* name;
        QString categoryId;
        int treeStatus;
        QString title;
        bool alert;
    };
    // A tree status of 0 sets no fault. In the third row the name fails but the articles arrive,
    // so the list stays without a title or an alert. In the fourth the name fails too, and the
    // articles' answer alone shows that the category is gone.
    const std::vector<Case> cases{
        {"known", "100103", 0, "Kategorie 100103", false},
        {"unknown", "90001", 0, "", true},
        {"failed", "100104", 400, "", false},
        {"unknown, its name failed", "90001", 400, "", true},
    };
    for (const Case& c : cases) {
        // The recorder lives for the whole test, so the page views of the round before have to be
        // dropped.
        tracking->pages.clear();
        if (c.treeStatus)
            backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .status = c.treeStatus});
        auto* screen = new MZRWebShopCategoryDetailViewController(MZRShopCategory::categoryWithIdAndName(c.categoryId, QString()));
        const Shown shown = show(screen);
        // Read before any waiting, while the name is still being asked for.
        auto* heart = qobject_cast<platform::ui::Button*>(favBarButtonItem(*screen)->customView());
        EXPECT_FALSE(heart->isEnabled()) << c.name << ": a favourite is stored with its title";
        // Something pushed over the screen meanwhile.
        auto* above = new platform::ui::ViewController;
        // Pushed before the answers are handled, so OK has to remove this screen together with the
        // list to get back to root.
        shown.navigation->pushViewController(above, false);
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(shown.screen->title(), c.title) << c.name;
        EXPECT_EQ(heart->isEnabled(), !c.title.isEmpty()) << c.name;
        const auto alert = shown.screen->alertController();
        // The && turns the pointers into a plain bool, which can be compared with the expected
        // value whether or not there is an alert controller.
        ASSERT_EQ(alert && alert->alertController(), c.alert) << c.name;
        if (c.alert) {
            ASSERT_TRUE(okOnTheGoneAlertReturnsTo(shown.screen, shown.navigation, shown.root)) << c.name;
        } else {
            // Root, the list and the screen above it: without an alert nothing may have been
            // popped.
            EXPECT_EQ(shown.navigation->viewControllers().size(), 3) << c.name;
        }
        // For the first row this gives .sortiment.kategorie 100103.100103, with the title in lower
        // case. Without a title no page view is expected at all.
        const QStringList expectedPages =
            c.title.isEmpty() ? QStringList{} : QStringList{QStringLiteral(".sortiment.%1.%2").arg(c.title.toLower(), c.categoryId)};
        EXPECT_EQ(tracking->pages, expectedPages) << c.name << ": a page view waits for the name";
        backend.clearFaults();
    }
}

TEST_F(CategoryListScreenTest, ACategoryTheServerDoesNotKnowShowsItsGoneAlertAndNoOfflineAlert)
{
    // Registers the screen as the handler for category links, which showCategory below depends on.
    // TearDown restores the earlier targets.
    MZRWebShopCategoryDetailViewController::installAppURLTarget();
    // The list's alert controller and its article list, on either device.
    struct Screen {
        std::shared_ptr<MZRAlertController> alert;
        MZRShopArticleCollectionViewController* list = nullptr;
    };
    struct Case {
        const char* name;
        platform::Device::Idiom idiom;
        QRectF frame;
        // Finds the list from the top of the stack, since the tablet puts a container around it. A
        // screen of another class gives an empty Screen, which the assertion on its list catches.
        std::function<Screen(platform::ui::ViewController*)> screen;
    };
    const Case cases[] = {
        {"phone", platform::Device::Idiom::Phone, {0, 0, 375, 667},
         [](platform::ui::ViewController* top) {
             auto* list = qobject_cast<MZRWebShopCategoryDetailViewController*>(top);
             return list ? Screen{list->alertController(), list->articleCollectionViewController()} : Screen{};
         }},
        {"tablet", platform::Device::Idiom::Pad, {0, 0, 1024, 768},
         [](platform::ui::ViewController* top) {
             auto* container = qobject_cast<MZRWebShopCategoryDetailContainerViewController_iPad*>(top);
             if (!container)
                 return Screen{};
             MZRWebShopCategoryDetailViewController_iPad* list = container->categoryDetailViewController();
             return Screen{list->alertController(), list->articleCollectionViewController()};
         }},
    };
    for (const Case& c : cases) {
        // Three ways of opening on two devices make six rounds, each with a window and a stack of
        // its own.
        for (const int way : {0, 1, 2}) {
            const bool named = way == 1;
            // Opened by its number, whose name's request fails otherwise than "not found":
            // the articles' 404 tells.
            const bool nameFails = way == 2;
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(named ? "opened with its name" : nameFails ? "opened by its number, its name failed" : "opened by its number");
            if (nameFails)
                backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .status = 400});
            // Has to come before the screens are made, because the device decides which class is
            // opened.
            testsupport::IdiomScope idiom(c.idiom);
            auto* root = new platform::ui::ViewController;
            auto* navigation = new platform::ui::NavigationController(root);
            platform::ui::Window window(c.frame);
            window.setRootViewController(navigation);
            window.makeKeyAndVisible();
            // Drops the requests of earlier rounds, or the wait for an article request below would
            // be satisfied at once.
            backend.clearRequests();

            if (named) {
                // As a module's link or a stored start page opens it: no name is asked for, and
                // the articles answer 404.
                const auto category = MZRShopCategory::categoryWithIdAndName(QStringLiteral("99999999"), QStringLiteral("Sachbuch"));
                // The two branches make different classes, so one is cast to the common base to
                // give the expression a single type.
                navigation->pushViewController(platform::Device::isPad()
                                                   ? static_cast<platform::ui::ViewController*>(
                                                         new MZRWebShopCategoryDetailContainerViewController_iPad(category))
                                                   : new MZRWebShopCategoryDetailViewController(category),
                                               false);
            } else {
                // As mzrshop://category/99999999?action=show opens it: name and articles answer 404.
                MZRAppURLTargets::shared().showCategory(*root, 99999999, int(MZRShopTypeBooks));
            }
            window.layoutIfNeeded();
            platform::ui::ViewController* top = navigation->topViewController();
            ASSERT_TRUE(c.screen(top).list);
            // Nothing may be out yet at this moment, and settled would then return too early.
            // Waiting for the article request first makes sure there is an answer to wait for.
            ASSERT_TRUE(runUntil([&] { return !backend.requestsTo(kArticlesPath).empty(); }));
            ASSERT_TRUE(settled());
            // Fetched again after the answers, as the alert controller may not have existed when
            // the screen was opened.
            const Screen screen = c.screen(top);
            ASSERT_TRUE(screen.alert && screen.alert->alertController()) << "the category is gone";
            EXPECT_TRUE(screen.list->floatingAlertsViewController()->floatingAlerts().isEmpty()) << "no offline alert";
            EXPECT_TRUE(window.findChildren<MZRToastView*>().isEmpty());
            window.setRootViewController(nullptr);
            backend.clearFaults();
        }
    }
}

TEST_F(CategoryListScreenTest, APageViewNamesTheCategory)
{
    // The name is given, so the page view does not depend on an answer to a name request.
    auto category = MZRShopCategory::categoryWithIdAndName(QStringLiteral("1234"), QStringLiteral("Krimi"));
    const Shown shown = show(new MZRWebShopCategoryDetailViewController(category));
    ASSERT_TRUE(settled());
    EXPECT_EQ(tracking->pages, QStringList{".sortiment.krimi.1234"});
    const auto favorite = shown.screen->favoriteItem();
    ASSERT_TRUE(favorite);
    EXPECT_EQ(favorite->type(), quint64(MZRFavoriteTypeCategory));
    // The favourite keeps the name as written, while the page view above uses it in lower case.
    EXPECT_EQ(favorite->title(), "Krimi");
}

TEST_F(CategoryListScreenTest, ACategoryAppURLOpensItsList)
{
    MZRWebShopCategoryDetailViewController::installAppURLTarget();
    auto* root = new platform::ui::ViewController;
    auto* navigation = new platform::ui::NavigationController(root);
    platform::ui::Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    // This number is in the loaded tree, so the list has to use that very category object and not
    // make a second one.
    MZRAppURLTargets::shared().showCategory(*root, 100101, 1);
    auto* stored = qobject_cast<MZRWebShopCategoryDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->category(), MZRShopCategory::findCategoryWithID("100101"));

    // A number outside the loaded tree still opens a list: the category is made from the number
    // and the shop type in the call, and its title is checked after the backend has answered.
    MZRAppURLTargets::shared().showCategory(*root, 55555, int(MZRShopTypeEBooks));
    auto* byId = qobject_cast<MZRWebShopCategoryDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(byId);
    // Both lists are of the same class, so this shows that a second one was opened and the first
    // not just left on top.
    ASSERT_NE(byId, stored);
    EXPECT_EQ(byId->category()->categoryId(), "55555");
    EXPECT_EQ(byId->category()->shopType(), MZRShopTypeEBooks);
    ASSERT_TRUE(settled());
    EXPECT_EQ(byId->title(), "Kategorie 55555");
}

TEST_F(CategoryListScreenTest, AFailedLaterPageLeavesNoFilterToChoose)
{
    const Shown shown = showCategory("100101");
    ASSERT_TRUE(firstPageShown(shown));
    ASSERT_TRUE(enabled(shown, kMZRScopeFilter));

    // Set after the first page has arrived, so the failure hits the request for page 2.
    backend.addFault({.path = kArticlesPath, .status = 400});
    shown.screen->categoryDataSource()->loadMore();
    ASSERT_TRUE(runUntil([&] { return !shown.screen->categoryDataSource()->isLoadingMore(); }));
    ASSERT_TRUE(settled());
    // The failed request is recorded like any other, which proves that page 2 was really asked
    // for.
    EXPECT_EQ(lastArticleRequest().queryItemValue("seite"), "2");
    EXPECT_EQ(shown.screen->categoryDataSource()->displayData().size(), 20) << "the shown page stays";
    // The filters go with the failed page although the articles stay, and the button follows the
    // category's filters, so there is no outdated group left to choose from.
    EXPECT_TRUE(shown.screen->category()->filters().empty());
    EXPECT_FALSE(enabled(shown, kMZRScopeFilter));
}
