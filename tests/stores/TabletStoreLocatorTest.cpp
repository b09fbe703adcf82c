/*
 * Tests the tablet's store locator, a split screen whose menu switches the second pane between the
 * stores nearby (row 0) and all stores by region (row 1). The fixture sets the device idiom to Pad
 * and installs a location manager with a fixed position; both are global and are put back after
 * each test. A test builds the screen with show(), picks a row with choose(), and then reads
 * pane() and the stored selection. A change of shop is simulated by posting the tenant
 * notification, after which the tests check what is cleared at once and what loads again.
 */
#include "ServiceTestSupport.h"

#include "InstalledTheme.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRGeoLocationManager.h"
#include "MZRMandant.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreLocatorHeaderView.h"
#include "MZRStoreLocatorTableViewController_iPad.h"
#include "MZRStoreLocatorViewController_iPad.h"
#include "MZRStoreRegionsTableViewController.h"
#include "MZRSystemGeoLocationManager.h"
#include "MZRUserSettings.h"
#include "SyntheticTap.h"
#include "GVKFloatingAlertsViewController.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"
#include "ui/SplitViewController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

using platform::Device;
using platform::ui::IndexPath;
using servicetest::ServiceTest;

namespace {

// The fixture deletes only the window, never the screen or the menu themselves. The window is a
// plain pointer so that TearDown() can delete it while the idiom and the location manager of the
// test are still in place.
class TabletStoreLocatorTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        previousIdiom = Device::idiom();
        Device::setIdiom(Device::Idiom::Pad);
        // The call returns the manager it replaces, so one step installs the fixed position and
        // keeps the former manager for TearDown().
        previousManager = MZRGeoLocationManager::setSharedLocationManager(
            std::make_shared<MZRFixedGeoLocationManager>(platform::location::Coordinate(51.96, 7.63)));
    }
    // The window goes first, so the screen is taken down under the same idiom and location manager
    // it was built with. The modal search is static and would otherwise carry over into the next
    // test. Deleting a null window does nothing, which covers a test that has already deleted its
    // own.
    void TearDown() override
    {
        delete window;
        MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
        MZRGeoLocationManager::setSharedLocationManager(previousManager);
        Device::setIdiom(previousIdiom);
        ServiceTest::TearDown();
    }

    // Does not wait for a load, so callers settle or wait for the data they need. A second call
    // overwrites the window pointer; a test that shows the screen twice has to delete the first
    // window before.
    void show()
    {
        screen = new MZRStoreLocatorViewController_iPad;
        window = new platform::ui::Window(QRectF(0, 0, 1024, 768));
        window->setRootViewController(new platform::ui::NavigationController(screen));
        window->makeKeyAndVisible();
        menu = screen->menuViewController();
        ASSERT_TRUE(menu);
    }
    // value(1) gives null when the split screen has no second controller, so a comparison fails
    // instead of reading past the end.
    platform::ui::ViewController* pane() { return screen->splitViewController()->viewControllers().value(1); }
    QString stored() { return MZRUserSettings().activeStoreLocatorSelection(); }
    // Does the two halves of a tap by hand: the table marks the row, then the menu's handler
    // switches the pane. Without the first half the later checks of the selected row would have
    // nothing to find.
    void choose(qsizetype row)
    {
        menu->tableView()->selectRowAtIndexPath(IndexPath::forRow(row, 0));
        menu->didSelectRowAtIndexPath(*menu->tableView(), IndexPath::forRow(row, 0));
    }

    Device::Idiom previousIdiom = Device::Idiom::Phone;
    std::shared_ptr<MZRGeoLocationManager> previousManager;
    InstalledTheme theme;
    platform::ui::Window* window = nullptr;
    MZRStoreLocatorViewController_iPad* screen = nullptr;
    MZRStoreLocatorTableViewController_iPad* menu = nullptr;
};

TEST_F(TabletStoreLocatorTest, StartsOnTheStoresNearbyWhateverWasStored)
{
    // Stores the other item before the screen is built, so the checks below show that the start
    // ignores this value and replaces it with the key for the stores nearby.
    MZRUserSettings().setActiveStoreLocatorSelection(MZRAllStoresActionKey);
    show();
    EXPECT_EQ(screen->viewControllerIdentifier(), "MZRStoreLocatorViewController");
    EXPECT_EQ(menu->selectedNavigationItem(), 0);
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    EXPECT_EQ(pane(), screen->nextStoresDetailViewController());
    EXPECT_EQ(stored(), MZRNextStoresActionKey);
    // Each pane brings a navigation bar of its own, so the outer one stays hidden.
    EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());

    EXPECT_EQ(menu->navigationItem()->title(), platform::localizedString("store_info_stores"));
    EXPECT_EQ(screen->nearbyStoresViewController()->title(), platform::localizedString("menu_storelocator"));
    EXPECT_TRUE(screen->regionsViewController()->title().isEmpty());
    EXPECT_TRUE(screen->nearbyStoresViewController()->hasLoadMoreButtonInFooter());

    // The list inside the search field's screen appears with it and loads.
    auto* nearby = screen->nearbyStoresViewController();
    ASSERT_TRUE(runUntil([&] { return !nearby->dataSource()->displayData().isEmpty(); }));
    EXPECT_FALSE(screen->isLoadingFirstContent());
    settle();
    testsupport::screenshot(window, testsupport::screenshotPath("stores-tablet-locator-test.png"));
}

TEST_F(TabletStoreLocatorTest, EachChoiceShowsItsPaneAndIsStored)
{
    show();
    settle();
    choose(1);
    EXPECT_EQ(pane(), screen->allStoresDetailViewController());
    EXPECT_EQ(stored(), MZRAllStoresActionKey);
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), IndexPath::forRow(1, 0)) << "the row stays selected";
    EXPECT_EQ(menu->selectedNavigationItem(), 0) << "a tap does not change the item";
    EXPECT_EQ(screen->nextStoresDetailViewController()->parent(), screen->splitViewController()) << "kept, not deleted";

    // The same item again shows the same pane and stores the same value.
    MZRUserSettings().setActiveStoreLocatorSelection(QStringLiteral("other"));
    // The stored value was changed by hand just before, so finding the key again proves that the
    // repeated choice wrote it and that it is not left from the first one.
    choose(1);
    EXPECT_EQ(pane(), screen->allStoresDetailViewController());
    EXPECT_EQ(stored(), MZRAllStoresActionKey);

    // A region's stores pushed in the all-stores pane are still there after a switch.
    auto* regions = screen->regionsViewController();
    ASSERT_TRUE(runUntil([&] { return !regions->isLoading() && !regions->dataSource()->displayData().isEmpty(); }));
    regions->didSelectRowAtIndexPath(*regions->tableView(), IndexPath::forRow(0, 0));
    platform::ui::ViewController* regionStores = screen->allStoresDetailViewController()->topViewController();
    ASSERT_NE(regionStores, regions);
    choose(0);
    EXPECT_EQ(pane(), screen->nextStoresDetailViewController());
    EXPECT_EQ(stored(), MZRNextStoresActionKey);
    choose(1);
    // Compares the controller itself, so a newly built list of the same region would not pass.
    EXPECT_EQ(screen->allStoresDetailViewController()->topViewController(), regionStores);
    settle();

    // The prompt for a main store shows the stores nearby.
    testsupport::tap(menu->headerView()->mainStoreSelectorButton());
    // Only the button was tapped and no row, so the menu's selection has to follow the pane from
    // row 1 back to row 0.
    EXPECT_EQ(pane(), screen->nextStoresDetailViewController());
    EXPECT_EQ(menu->tableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    settle();
}

// Another shop: a region's stores and a store search of the shop left go, and the stores
// nearby load again, though the tab itself is only returned to its root.
TEST_F(TabletStoreLocatorTest, AnotherShopEmptiesThePanesOfTheShopLeft)
{
    show();
    settle();
    choose(1);
    auto* regions = screen->regionsViewController();
    ASSERT_TRUE(runUntil([&] { return !regions->isLoading() && !regions->dataSource()->displayData().isEmpty(); }));
    regions->didSelectRowAtIndexPath(*regions->tableView(), IndexPath::forRow(0, 0));
    // Two controllers are the pane's root and the region's stores on top of it; the change of shop
    // has to bring this down to 1.
    ASSERT_EQ(screen->allStoresDetailViewController()->viewControllers().size(), 2);
    regions->searchBar()->setText(QStringLiteral("Wien"));
    regions->searchBarTextDidChange(*regions->searchBar(), QStringLiteral("Wien"));
    settle();
    // Counts the whole request log, whatever the path, so the final check asks for at least two
    // further requests of any kind.
    const std::size_t nearbyLoads = backend.requests().size();

    // The tenant sent along is the current one, so the notification alone has to clear the panes,
    // without a comparison of old and new shop.
    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification, nullptr,
                                                       {{QStringLiteral("mandant"), QVariant::fromValue(MZRMandant::applicationMandant())}});
    // This check and the next two run straight after post(), so the clearing must happen within
    // the notification; only the new loads may come later.
    EXPECT_EQ(screen->allStoresDetailViewController()->viewControllers().size(), 1);
    EXPECT_TRUE(regions->searchBar()->text().isEmpty());
    EXPECT_FALSE(regions->searchController()->isActive());
    EXPECT_TRUE(runUntil([&] { return backend.requests().size() >= nearbyLoads + 2; }))
        << "the stores nearby and the regions load again";
    settle();
}

// The stores nearby of the shop left go with the switch, whatever the new shop's load
// brings: a position that cannot be found, a store search that fails. Their failure is said
// as at a first load, and no store of the shop left can be picked meanwhile.
TEST_F(TabletStoreLocatorTest, AnotherShopDropsTheStoresNearbyWhateverTheirReloadBrings)
{
    const struct {
        const char* name;
        bool positionFails;
        bool searchFails;
    } cases[] = {{"no position", true, false}, {"the search fails", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        MZRStoreInfoGeoLocationTableViewController* nearby = screen->nearbyStoresViewController();
        ASSERT_TRUE(nearby);
        // The list must hold stores before the switch, or the check that they are gone at once
        // would pass on an empty list.
        ASSERT_TRUE(runUntil([&] { return !nearby->isLoading() && nearby->hasData(); }));
        if (c.positionFails)
            MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(
                platform::Error(kMZRLocationUnknownErrorDomain, 0)));
        // The fault is added only after the first load has succeeded, so it is the reload that
        // meets it.
        if (c.searchFails)
            backend.addFault({.path = "/rest/stores/nearby", .count = -1, .status = 500});

        platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification, nullptr,
                                                           {{QStringLiteral("mandant"), QVariant::fromValue(MZRMandant::applicationMandant())}});
        EXPECT_FALSE(nearby->hasData()) << "gone at once";
        ASSERT_TRUE(runUntil([&] { return !nearby->isLoading(); }));
        settle();
        // Checked a second time because the end of the failed reload must not bring the former
        // stores back.
        EXPECT_FALSE(nearby->hasData());
        ASSERT_TRUE(nearby->floatingAlertsViewController());
        EXPECT_FALSE(nearby->floatingAlertsViewController()->floatingAlerts().empty()) << "the failure is said";

        // Restores a working backend and position before the next round, whose first load has to
        // succeed again.
        backend.clearFaults();
        MZRGeoLocationManager::setSharedLocationManager(
            std::make_shared<MZRFixedGeoLocationManager>(platform::location::Coordinate(51.96, 7.63)));
        // The pointer is cleared as well, because TearDown() deletes the window again after the
        // last round.
        delete window;
        window = nullptr;
    }
}

// Each pane's bar has its title and the article search field; neither stands empty.
TEST_F(TabletStoreLocatorTest, EachPanesBarShowsItsTitleAndTheSearchField)
{
    show();
    // Filled only after show(), since the wrappers are taken from the live screen.
    const struct {
        qsizetype item;
        MZRBaseSearchViewController_iPad* wrapper;
        QString title;
    } cases[] = {
        {0, screen->nextStoresArticleSearchViewController(), platform::localizedString("menu_storelocator")},
        {1, screen->allStoresArticleSearchViewController(), platform::localizedString("store_locator_regions_title")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(c.wrapper);
        choose(c.item);
        settle();
        // The local variable hides the fixture's method of the same name, hence this->.
        auto* pane = qobject_cast<platform::ui::NavigationController*>(this->pane());
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->topViewController(), c.wrapper);
        EXPECT_FALSE(pane->isNavigationBarHidden());
        platform::ui::NavigationBar* bar = pane->navigationBar();
        // The bar is laid out before the frames of the title and the field are compared, so that
        // they are up to date.
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->titleLabel()->text(), c.title);
        EXPECT_FALSE(bar->titleLabel()->isHidden());
        platform::ui::SearchBar* field = c.wrapper->searchBar();
        EXPECT_TRUE(field->isDescendantOfView(bar));
        EXPECT_FALSE(field->isHidden());
        EXPECT_GT(field->frame().width(), 0);
        EXPECT_FALSE(field->frame().intersects(bar->titleLabel()->frame())) << "side by side";
    }
    // The regions list under its bar loads and opens a region inside the pane.
    auto* regions = screen->regionsViewController();
    // The loop ended on item 1, so the all-stores pane is the one on show here.
    ASSERT_TRUE(runUntil([&] { return !regions->isLoading() && !regions->dataSource()->displayData().isEmpty(); }));
    EXPECT_TRUE(regions->tableView()->isDescendantOfView(screen->allStoresDetailViewController()->view()));
    regions->didSelectRowAtIndexPath(*regions->tableView(), IndexPath::forRow(0, 0));
    // The wrapper stays at the bottom and the region's stores lie on top of it, so the region
    // opened inside the pane and not over the whole split screen.
    EXPECT_EQ(screen->allStoresDetailViewController()->viewControllers().size(), 2);
    settle();
}

// The screen starts on the stores nearby, so the field of the all-stores pane has to take the term
// while its pane is not on show.
TEST_F(TabletStoreLocatorTest, AMirroredSearchTermShowsInBothPanesFields)
{
    show();
    screen->updateSearchBarWithTerm(QStringLiteral("Krimi"));
    EXPECT_EQ(screen->nextStoresArticleSearchViewController()->searchBar()->text(), "Krimi");
    EXPECT_EQ(screen->allStoresArticleSearchViewController()->searchBar()->text(), "Krimi");
    settle();
}

} // namespace
