/*
 * Exercises the tablet's category list together with its side menu, from the pushed container down
 * to the query of each article request. The fixture loads a category tree, puts a navigation
 * controller into a landscape window, and offers push() to open a category's container and wait
 * for its first page. Tests then act on the menu by taps or direct calls and compare three places
 * that must agree: the list, the menu and the stored user settings. Requests are answered by a
 * scripted backend and time is a clock moved by hand, so settled() has to run before anything that
 * depends on an answer is checked.
 */
#include "ArticleListFixture.h"

#include "MZRAlertController.h"
#include "MZRAppURLTargets.h"
#include "MZRBackendService.h"
#include "MZRFilter.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRSimpleOptionsTableViewController.h"
#include "MZRSortOption.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"
#include "MZRWebShopCategoryDetailContainerViewController_iPad.h"
#include "MZRWebShopCategoryDetailViewController.h"
#include "MZRWebShopCategoryDetailViewController_iPad.h"
#include "MZRWebShopCategorySideMenuTableViewController_iPad.h"
#include "MZRWebShopHooks.h"
#include "MZRWebShopSideMenuFilterCell.h"
#include "MZRWebShopSideMenuTableViewSectionHeaderView.h"

#include "SyntheticTap.h"

#include "foundation/UserDefaults.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

#include <QUrlQuery>

namespace {

using articlelists::kArticlesPath;
using List = MZRWebShopCategoryDetailViewController_iPad;
using Menu = MZRWebShopCategorySideMenuTableViewController_iPad;
using Container = MZRWebShopCategoryDetailContainerViewController_iPad;

// Counts the menu's reloads.
class CountingMenu : public Menu {
public:
    using Menu::Menu;
    // Counts first and then forwards, so the menu under test still rebuilds its table as usual.
    void reloadData() override
    {
        ++reloads;
        Menu::reloadData();
    }
    int reloads = 0;
};

// Runs each test with the tablet idiom, default settings and a loaded category tree. Tests that
// need another window root replace `navigation`, since push() goes through that member.
class TabletCategoryListTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the settings and the tree request below rely on what it
        // prepares.
        ArticleListTest::SetUp();
        MZRUserSettings::registerDefaultSettings(platform::UserDefaults::standardUserDefaults(), {});
        bool done = false;
        MZRWebService::categoryTreeWithStartId({}, 3, [&done](const QJsonValue& tree, const platform::Error&) {
            MZRShopCategory::createShopCategoriesWithDictionary(tree);
            done = true;
        });
        // The tree must be in place before a test starts, because push() looks categories up by
        // id. A failure here ends the set-up at once, and `done` stays alive for the callback
        // while the wait runs.
        ASSERT_TRUE(runUntil([&done] { return done; }));
        // A copy of the shared targets, because a test may install the list's own target into
        // them; TearDown writes the copy back.
        previousTargets = MZRAppURLTargets::shared();
        root = new platform::ui::ViewController;
        navigation = new platform::ui::NavigationController(root);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        // Forgets the requests of the set-up, so that a test sees only the ones it caused itself.
        backend.clearRequests();
    }
    void TearDown() override
    {
        // Lets outstanding answers arrive while the controllers still exist. The result is
        // ignored, since there is nothing left to check.
        settled();
        window.setRootViewController(nullptr);
        // Deferred deletions are posted events. Sending them here destroys the discarded
        // controllers now, before the shared targets are restored and the base fixture is taken
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MZRAppURLTargets::shared() = previousTargets;
        ArticleListTest::TearDown();
    }

    // Nothing out (a failed request's resend waits on the clock) and the answers' turns run,
    // with the turns those queue (the menu applies an answer's changes a turn later).
    bool settled()
    {
        // Each round waits for the requests to finish and then moves the clock by 2.5, which
        // releases a resend that is waiting for its time. Four rounds add up to 10 on the clock,
        // and the loop ends early once nothing is out.
        for (int attempt = 0; attempt < 4 && MZRWebService::networkActivityCount() > 0; ++attempt) {
            testsupport::runUntil([] { return MZRWebService::networkActivityCount() == 0; }, 2000);
            home.clock().advance(2.5);
        }
        // A request that is still out after those rounds makes the result false, so callers can
        // assert on it instead of checking half-loaded state.
        if (!runUntil([] { return MZRWebService::networkActivityCount() == 0; }))
            return false;
        return testsupport::runUntilMainQueueIdle();
    }
    // Pushes the container of the category and waits for its first page.
    List* push(const std::shared_ptr<MZRShopCategory>& category, const std::function<void(List&)>& configure = {})
    {
        // `configure` gets the list before its container is pushed, so a setting such as the
        // disabled panel is already there when the list first appears.
        auto* container = new Container(category);
        if (configure)
            configure(*container->categoryDetailViewController());
        navigation->pushViewController(container, false);
        window.layoutIfNeeded();
        EXPECT_TRUE(settled());
        return container->categoryDetailViewController();
    }
    // The id must belong to the tree loaded in SetUp, as the category found is passed on
    // unchecked.
    List* push(const QString& categoryId) { return push(MZRShopCategory::findCategoryWithID(categoryId)); }
    // Finds the header view shown for a section, or null if there is none. The layout comes first
    // because the table places its headers there. Headers without a superview, or inside a hidden
    // one, are skipped, since a tap on them would not stand for a user's tap.
    MZRWebShopSideMenuTableViewSectionHeaderView* header(Menu& menu, uint section)
    {
        menu.view()->layoutIfNeeded();
        for (auto* candidate : menu.tableView()->findChildren<MZRWebShopSideMenuTableViewSectionHeaderView*>())
            if (candidate->section() == section && candidate->superview() && !candidate->superview()->isHidden())
                return candidate;
        return nullptr;
    }
    // Gives an empty query when no article request was made, so a comparison then fails on an
    // empty value instead of reading past the list's end.
    QUrlQuery lastArticleRequest() const
    {
        const auto requests = backend.requestsTo(kArticlesPath);
        return requests.empty() ? QUrlQuery() : QUrlQuery(QString::fromStdString(requests.back().query));
    }
    // Reads the raw stored value by its key, past MZRUserSettings, so that the tests also hold the
    // key names fixed.
    static QVariant storedSetting(const char* key) { return platform::UserDefaults::standardUserDefaults().objectForKey(key); }

    // Declared before the window, so the tablet idiom holds while the window is built and until it
    // has been destroyed; members are destroyed in reverse order.
    testsupport::IdiomScope pad{platform::Device::Idiom::Pad};
    platform::ui::Window window{QRectF(0, 0, 1024, 768)};
    platform::ui::ViewController* root = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    MZRAppURLTargets previousTargets;
};

} // namespace

// Follows the settings through three lists: defaults on the first, the user's changes read by the
// second, and a disabled panel that overrides the pin on the third.
TEST_F(TabletCategoryListTest, ThePanelSettingsStartFromTheirDefaultsAndKeepTheUsersChoices)
{
    List* first = push("100101");
    Menu* menu = first->sideMenuTableViewController();
    EXPECT_TRUE(first->isSideMenuPinned());
    EXPECT_TRUE(menu->pinButton()->isSelected());
    // Section 0 holds the filters and section 1 the subcategories, so a fresh user sees the
    // filters closed and the subcategories open.
    EXPECT_EQ(menu->sectionExpandedStates(), (QHash<uint, bool>{{0, false}, {1, true}}));
    EXPECT_TRUE(first->articleDisplayViewController()->hidesScopeBar());

    testsupport::tap(menu->pinButton());
    EXPECT_FALSE(first->isSideMenuPinned());
    EXPECT_FALSE(menu->pinButton()->isSelected());
    EXPECT_EQ(storedSetting("MZRUserDefaultsiPadSettingsSidepanelPinnedKey"), QVariant(false));

    ASSERT_TRUE(header(*menu, 0));
    testsupport::tap(header(*menu, 0));
    // The key is compared letter for letter, including its spelling. Renaming it would make
    // choices that users have already stored unreadable.
    EXPECT_EQ(storedSetting("MZRUserDefaultsiPadlSettingsSidepaneFilterOpenKey"), QVariant(true));
    testsupport::tap(header(*menu, 1));
    EXPECT_EQ(storedSetting("MZRUserDefaultsiPadSettingsSidepanelSubcategoriesOpenKey"), QVariant(false));

    List* next = push("100102");
    EXPECT_FALSE(next->isSideMenuPinned()) << "the next list starts as the user left the last";
    EXPECT_EQ(next->sideMenuTableViewController()->sectionExpandedStates(), (QHash<uint, bool>{{0, true}, {1, false}}));

    // The pin was stored as false above. It is set to true again so that the unpinned result below
    // can only come from the disabled panel.
    MZRUserSettings().setIPadSettingsSidepanelPinned(true);
    List* disabled = push(MZRShopCategory::findCategoryWithID("100103"), [](List& list) { list.setSliderPanelDisabled(true); });
    EXPECT_FALSE(disabled->isSideMenuPinned()) << "a disabled panel is not pinned from the setting";
}

// A pin changed on another list (in another tab) is the panel's as well as the button's when
// this list shows again: the button is read at every appearance, and the panel with it.
TEST_F(TabletCategoryListTest, APinChangedOnAnotherListIsTakenByThePanelWhenTheListShowsAgain)
{
    List* first = push("100101");
    Menu* menu = first->sideMenuTableViewController();
    ASSERT_TRUE(first->isSideMenuPinned());
    // The list starts pinned, so false and then true makes both rounds a real change.
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned);
        // Covering the list and popping back gives it a new appearance. The setting changes in
        // between, while the list is not on top.
        navigation->pushViewController(new platform::ui::ViewController, false);
        window.layoutIfNeeded();
        MZRUserSettings().setIPadSettingsSidepanelPinned(pinned);
        navigation->popViewController(false);
        window.layoutIfNeeded();
        EXPECT_EQ(menu->pinButton()->isSelected(), pinned);
        EXPECT_EQ(first->isSideMenuPinned(), pinned);
        // A pin is refused while the panel still slides, so the next round must not begin before
        // the slide is over.
        home.clock().advance(1.0); // the panel's slide ends
    }
}

// Shows the menu alone as the window's root, without a list, so the article requests are the ones
// this test makes itself.
TEST_F(TabletCategoryListTest, TheMenuFollowsEachPageOfItsCategoryOnceAndOnlyThrough)
{
    const auto category = MZRShopCategory::findCategoryWithID("100101");
    const auto other = MZRShopCategory::findCategoryWithID("100102");
    auto* menu = new CountingMenu(category);
    window.setRootViewController(menu);
    window.layoutIfNeeded();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(menu->filters().empty());

    // Nothing here hands the answer to the menu: the call gets nullptr as its last argument, so
    // the menu has to learn of the page by itself.
    const auto page = [this](const std::shared_ptr<MZRShopCategory>& of) {
        MZRBackendService::nextShopArticlesOfCategory(of, {}, QString(), 1, nullptr);
        return settled();
    };
    // Showing the menu may already have reloaded it, so the count starts from zero at this point.
    menu->reloads = 0;
    ASSERT_TRUE(page(category));
    EXPECT_EQ(menu->reloads, 1) << "filters, total and sort options of one answer: one reload";
    EXPECT_FALSE(menu->filters().empty());
    EXPECT_EQ(menu->filters().size(), category->filters().size());
    EXPECT_EQ(menu->totalNumberOfArticles(), category->totalNumberOfArticlesValue());
    EXPECT_GT(menu->totalNumberOfArticles(), 0);
    EXPECT_EQ(menu->sortOptions().size(), category->sortOptions().size());

    ASSERT_TRUE(page(other));
    EXPECT_EQ(menu->reloads, 1) << "another category's page is not this menu's";

    // A filter choice greys the menu; a failed page must still end that.
    menu->setEnabled(false);
    // With a count of -1 the fault also meets the resends, so the page fails for good and
    // settled() waits through all attempts.
    backend.addFault({.path = kArticlesPath, .count = -1, .status = 500});
    ASSERT_TRUE(page(category));
    // The total goes from 1 to 2, which means a failed page also causes a single reload.
    EXPECT_EQ(menu->reloads, 2);
    EXPECT_TRUE(menu->tableView()->isUserInteractionEnabled());
}

// The menu's subcategories missed as the list opened (their request failed) are asked for
// again with the list's next page, as the phone asks again at its next rebuild.
TEST_F(TabletCategoryListTest, SubcategoriesMissedAtOpeningAreAskedForWithTheNextPage)
{
    // The fault is added after SetUp has loaded the main tree, so the category is still found and
    // only the list's own request for its subcategories fails.
    backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .status = 500});
    List* list = push("100101");
    Menu* menu = list->sideMenuTableViewController();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->subcategories().isEmpty());
    // From here on the tree path answers again. Without this the second attempt would fail like
    // the first.
    backend.clearFaults();

    MZRBackendService::nextShopArticlesOfCategory(MZRShopCategory::findCategoryWithID("100101"), {}, QString(), 1, nullptr);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(menu->subcategories().isEmpty());
}

// Takes the menu's choices one after another on the same list: sort option, filter value, reset
// and layout. Each step starts from the state the one before left.
TEST_F(TabletCategoryListTest, TheMenusChoicesAskForTheFirstPageAgain)
{
    List* list = push("100101");
    Menu* menu = list->sideMenuTableViewController();
    ASSERT_FALSE(menu->filters().empty());

    // Removes the first page's request from the record, so the size check shows that a new sort
    // order sends exactly one request.
    backend.clearRequests();
    menu->activeSortOptionChanged(QStringLiteral("Preis_asc"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(backend.requestsTo(kArticlesPath).size(), 1u);
    // Pages loaded in the old order do not fit the new one, so the numbering starts again at 1.
    EXPECT_EQ(lastArticleRequest().queryItemValue("seite"), "1");
    EXPECT_EQ(lastArticleRequest().queryItemValue("sortierung"), "Preis_asc");
    EXPECT_EQ(MZRSortOption::activeSortOptionCategory()->parameterValue(), "Preis_asc") << "the phone's sort too";
    ASSERT_TRUE(menu->activeSortOption());
    EXPECT_EQ(menu->activeSortOption()->parameterValue(), "Preis_asc");

    // The tablet keys a value by its element's parameter: the price is sent as "PREIS".
    // (Its first value counts as applied, so the second one is a change.)
    std::shared_ptr<MZRFilter> price;
    for (const auto& filter : menu->filters())
        if (filter->name() == "Preis")
            price = filter;
    ASSERT_TRUE(price);
    // The picker takes its filter from the cell it is opened for, so a cell prepared by hand with
    // the price filter does the work of a table row.
    auto* cell = new MZRWebShopSideMenuFilterCell;
    cell->prepareWithObject(QVariant::fromValue(price));
    menu->view()->addSubview(cell);
    menu->showFilterOptionsForScopeCell(*cell);
    ASSERT_TRUE(menu->presentedPicker());
    // Row 2 is the second price value, which the request below carries as PREIS=10-20.
    menu->presentedPicker()->didSelectRowAtIndexPath(*menu->presentedPicker()->tableView(), platform::ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastArticleRequest().queryItemValue("PREIS"), "10-20") << lastArticleRequest().toString().toStdString();
    EXPECT_EQ(lastArticleRequest().queryItemValue("seite"), "1");
    EXPECT_TRUE(menu->tableView()->isUserInteractionEnabled()) << "the page's reload ends the grey";

    // After a reset the parameter has to be gone from the query, not merely be empty, hence
    // hasQueryItem().
    menu->resetButtonPressed();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(lastArticleRequest().hasQueryItem("PREIS"));

    // The expected mode is worked out from the one read here: 0 must become 1, and anything else
    // 0. The check does not depend on which layout a list starts with.
    const quint64 mode = list->collectionViewLayoutMode();
    testsupport::tap(menu->layoutToggleButton());
    EXPECT_EQ(list->collectionViewLayoutMode(), mode == 0 ? 1u : 0u);
}

// Checks both directions between two stacked lists: the new one copies the panel's states and the
// layout when it opens, and later changes on it reach the list beneath.
TEST_F(TabletCategoryListTest, ASubcategoryTakesTheStatesAlongAndItsChangesTravelDown)
{
    List* first = push("100101");
    Menu* menu = first->sideMenuTableViewController();
    // Subcategories come with a request of their own, so the first page alone does not guarantee
    // that they are there.
    ASSERT_TRUE(runUntil([&] { return !menu->subcategories().isEmpty(); }));
    first->setCollectionViewLayoutMode(1);
    testsupport::tap(header(*menu, 0));
    ASSERT_EQ(menu->sectionExpandedStates(), (QHash<uint, bool>{{0, true}, {1, true}}));

    // Row 0 of section 1 is the first subcategory. The container pushed for it must hold the very
    // same category object, since the shared pointers are compared.
    menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(0, 1));
    auto* container = qobject_cast<Container*>(navigation->topViewController());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->category(), menu->subcategories().first().value<std::shared_ptr<MZRShopCategory>>());
    List* second = container->categoryDetailViewController();
    EXPECT_TRUE(second->isSideMenuPinned());
    EXPECT_EQ(second->collectionViewLayoutMode(), 1u);
    EXPECT_EQ(second->sideMenuTableViewController()->sectionExpandedStates(), (QHash<uint, bool>{{0, true}, {1, true}}));
    EXPECT_FALSE(first->contentView()->isOptionSliderViewHidden()) << "a pinned panel stays";
    window.layoutIfNeeded();
    ASSERT_TRUE(settled());

    // Changed on the upper list only; the list beneath must take it over while it is covered.
    second->setCollectionViewLayoutMode(0);
    EXPECT_EQ(first->collectionViewLayoutMode(), 0u);
    testsupport::tap(second->sideMenuTableViewController()->pinButton());
    EXPECT_FALSE(second->isSideMenuPinned());
    EXPECT_FALSE(first->isSideMenuPinned());
    EXPECT_FALSE(menu->pinButton()->isSelected());

    // Back on the first list, its panel floating open: a choice closes it at once.
    navigation->popViewController(false);
    // The list is unpinned by now, so its panel is away until openSliderAction() floats it over
    // the content.
    ASSERT_TRUE(settled());
    first->contentView()->openSliderAction();
    home.clock().advance(0.5);
    testsupport::drainEvents();
    ASSERT_FALSE(first->contentView()->isOptionSliderViewHidden());
    // The same choice as before, but with a floating panel. It must be hidden without the clock
    // moving, whereas the pinned panel above stayed open.
    menu->didSelectRowAtIndexPath(*menu->tableView(), platform::ui::IndexPath::forRow(0, 1));
    EXPECT_TRUE(first->contentView()->isOptionSliderViewHidden());
}

// The clock is not moved between the two taps, so the second one falls into the slide started by
// the first. Panel, button and stored setting must then still agree on unpinned.
TEST_F(TabletCategoryListTest, ARefusedPinLeavesTheSettingAndButtonAsThePanelIs)
{
    List* list = push("100101");
    Menu* menu = list->sideMenuTableViewController();
    testsupport::tap(menu->pinButton());
    ASSERT_FALSE(list->isSideMenuPinned());
    // The panel is sliding out: a pin now is refused.
    testsupport::tap(menu->pinButton());
    EXPECT_FALSE(list->isSideMenuPinned());
    EXPECT_FALSE(menu->pinButton()->isSelected());
    EXPECT_EQ(storedSetting("MZRUserDefaultsiPadSettingsSidepanelPinnedKey"), QVariant(false));
}

// Both halves push another screen before the answer arrives. A title or a way back applied to
// whatever is on top, instead of to the list's own container, would show up here.
TEST_F(TabletCategoryListTest, ANamelessCategorysNameAndMissingCategoryAddressItsOwnContainer)
{
    // Registers the list as the target for category URLs in the shared targets, which TearDown
    // puts back.
    MZRWebShopCategoryDetailViewController::installAppURLTarget();
    MZRAppURLTargets::shared().showCategory(*root, 55555, 1);
    auto* named = qobject_cast<Container*>(navigation->topViewController());
    ASSERT_TRUE(named) << "the app URL opens the tablet's list";
    auto* heart = qobject_cast<platform::ui::Button*>(favBarButtonItem(*named)->customView());
    EXPECT_FALSE(heart->isEnabled()) << "a favourite is stored with its title";
    // Has a title of its own, so the test can tell if the late category name went to the wrong
    // screen.
    auto* above = new platform::ui::ViewController;
    above->setTitle(QStringLiteral("above"));
    navigation->pushViewController(above, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(named->title(), "Kategorie 55555");
    EXPECT_TRUE(heart->isEnabled());
    EXPECT_EQ(above->title(), "above");

    // The stack is now root, named, above, missing and, after the next push, a plain screen.
    // Confirming the alert must remove the last two and end on `above`.
    MZRAppURLTargets::shared().showCategory(*root, 90001, 1);
    auto* missing = qobject_cast<Container*>(navigation->topViewController());
    ASSERT_TRUE(missing);
    navigation->pushViewController(new platform::ui::ViewController, false);
    ASSERT_TRUE(settled());
    const auto alert = missing->categoryDetailViewController()->alertController();
    ASSERT_TRUE(alert && alert->alertController());
    testsupport::tap(alert->alertController()->buttonForAction(0));
    home.clock().advance(1.0);
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == above; }))
        << "back to the screen below the list's container";

    // The factory returns a raw pointer and this container is never pushed, so the unique_ptr has
    // to delete it.
    std::unique_ptr<platform::ui::ViewController> made(
        MZRWebShopHooks::defaultCategoryDetailContainerViewController_iPad(MZRShopCategory::findCategoryWithID("100101")));
    EXPECT_TRUE(qobject_cast<Container*>(made.get()));
}

// The filter section is opened first, as a closed one might show no rows anyway. Its missing rows
// at the end then come from the lost filters.
TEST_F(TabletCategoryListTest, AFailedLaterPageLeavesTheMenuWithoutFilterGroups)
{
    List* list = push("100101");
    Menu* menu = list->sideMenuTableViewController();
    ASSERT_TRUE(header(*menu, 0));
    testsupport::tap(header(*menu, 0));
    ASSERT_FALSE(menu->filters().empty());
    ASSERT_FALSE(menu->indexPathsForSection(0).isEmpty());

    backend.addFault({.path = kArticlesPath, .status = 400});
    // Asks for page 2, which fails. The 20 articles of page 1 stay in the data source while the
    // menu drops its filters.
    list->dataSource()->loadMore();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastArticleRequest().queryItemValue("seite"), "2");
    EXPECT_EQ(list->dataSource()->displayData().size(), 20) << "the shown page stays";
    EXPECT_TRUE(menu->filters().empty());
    EXPECT_TRUE(menu->indexPathsForSection(0).isEmpty());
    EXPECT_TRUE(menu->isSectionEmpty(0));
}

namespace {

// After two turns the pinned panel ended about one tab bar above the tab bar, its last
// row cut.
TEST_F(TabletCategoryListTest, AfterATurnAndBackThePanelAndTheListReachTheTabBarAsBefore)
{
    // Replaces the fixture's navigation controller with one inside a tab bar, so push() opens the
    // list above the bar.
    navigation = new platform::ui::NavigationController(new platform::ui::ViewController);
    auto* tabs = new platform::ui::TabBarController;
    tabs->setViewControllers({navigation});
    window.setRootViewController(tabs);
    window.layoutIfNeeded();
    List* list = push("100101");
    ASSERT_TRUE(list->isSideMenuPinned());
    MZRSideMenuContainerView_iPad* area = list->contentView();
    // Collects four frames. The area's own is moved to window coordinates: mapTo() counts pixels,
    // so the result is divided by the device scale. An area with its frame at (0, 0) whose origin
    // maps to (0, 64) is listed at (0, 64). The other three stay relative to their own parents.
    const auto frames = [&] {
        window.layoutIfNeeded();
        const QPointF origin = area->mapTo(&window, QPoint()) / platform::Device::scale();
        return QList<QRectF>{area->frame().translated(origin - area->frame().topLeft()),
                             area->optionSliderViewContainer()->frame(),
                             list->sideMenuTableViewController()->view()->frame(),
                             area->contentViewContainer()->frame()};
    };
    // The panel container's bottom is relative to the area, so adding the area's top gives its
    // place in the window, which is 768 high at this point.
    const QList<QRectF> before = frames();
    // The panel ends on the tab bar.
    EXPECT_EQ(before[0].top() + before[1].bottom(), 768 - platform::ui::TabBarController::kTabBarHeight);

    // The orientation belongs to the device, not to this test's window, so it is remembered and
    // put back at the end.
    const platform::Device::Orientation orientation = platform::Device::orientation();
    // Two full rounds, because an error that adds up with each turn may not show after the first.
    // The last turn is back to landscape, the shape the window started with.
    for (const bool portrait : {true, false, true, false}) {
        // The orientation changes before the window's size, so the layout for the new size already
        // sees the new orientation.
        platform::Device::setOrientation(portrait ? platform::Device::Orientation::Portrait
                                                  : platform::Device::Orientation::Landscape);
        window.setFrame(portrait ? QRectF(0, 0, 768, 1024) : QRectF(0, 0, 1024, 768));
        window.layoutIfNeeded();
        ASSERT_TRUE(settled());
        const QList<QRectF> now = frames();
        EXPECT_EQ(now[0].top() + now[1].bottom(), window.bounds().height() - platform::ui::TabBarController::kTabBarHeight)
            << (portrait ? "portrait" : "landscape");
    }
    platform::Device::setOrientation(orientation);
    // Compares all four frames exactly, so the list's content area has to return to its place as
    // well as the panel.
    EXPECT_EQ(frames(), before);
}

} // namespace
