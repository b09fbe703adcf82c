/*
 * Drives the store locator's start screen in a 375 by 667 window and reads its header, rows and
 * requests back. The fixture swaps in a location manager with a fixed position, and show() puts
 * the screen on a navigation stack and lays it out. The tests then change the main store through
 * MZRBackendService and compare the header's height with the place of the first row, since the
 * rows have to move whenever the header grows or shrinks. The helpers table(), header() and
 * firstRowY() read the list pointer, so the screen has to be built before they are called.
 */
#include "ServiceTestSupport.h"

#include "InstalledTheme.h"
#include "MZRBackendService.h"
#include "MZRGeoLocationManager.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreInfoView.h"
#include "MZRStoreLocatorHeaderView.h"
#include "MZRStoreLocatorTableViewController.h"
#include "MZRStoreLocatorViewController.h"
#include "MZRStoreRegionsTableViewController.h"
#include "StoreFixtures.h"
#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

using platform::ui::IndexPath;
using servicetest::ServiceTest;

namespace {

class StoreLocatorStartTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The setter hands back the manager it replaces, which is kept so that TearDown() can put
        // it back.
        previousManager = MZRGeoLocationManager::setSharedLocationManager(
            std::make_shared<MZRFixedGeoLocationManager>(platform::location::Coordinate(51.96, 7.63)));
    }
    void TearDown() override
    {
        // The shared manager outlives the test, so it is restored first, and the base class is
        // torn down last, in the reverse of SetUp().
        MZRGeoLocationManager::setSharedLocationManager(previousManager);
        ServiceTest::TearDown();
    }

    void show()
    {
        root = new MZRStoreLocatorViewController;
        navigation = new platform::ui::NavigationController(root);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        list = root->tableViewController();
        ASSERT_TRUE(list);
        // Row positions and the header's frame are read right after this, so the layout has to be
        // up to date.
        table()->layoutIfNeeded();
    }
    platform::ui::TableView* table() { return list->tableView(); }
    MZRStoreLocatorHeaderView* header() { return list->headerView(); }
    // Where the first row starts: below the header, whatever its height.
    double firstRowY() { return table()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).y(); }
    // Takes the start list off screen and back.
    void leaveAndReturn()
    {
        // Covering the list and uncovering it makes it appear again, which is the moment the main
        // store's age is checked.
        navigation->pushViewController(new platform::ui::ViewController, false);
        navigation->popViewController(false);
        testsupport::drainEvents();
    }

    std::shared_ptr<MZRGeoLocationManager> previousManager;
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    // These stay null until show() runs; the rotation test fills root and list itself and leaves
    // navigation null.
    platform::ui::NavigationController* navigation = nullptr;
    MZRStoreLocatorViewController* root = nullptr;
    MZRStoreLocatorTableViewController* list = nullptr;
};

TEST_F(StoreLocatorStartTest, WithoutAMainStoreThePromptOpensTheStoresNearby)
{
    show();
    EXPECT_TRUE(header()->storeInfoViewContainer()->isHidden());
    EXPECT_FALSE(header()->mainStoreSelectorView()->isHidden());
    EXPECT_FALSE(header()->mainStoreInfoView()->isSelectableAsMainStore());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table()->cellForRowAtIndexPath(IndexPath::forRow(1, 0))->textLabel()->text(),
              platform::localizedString("store_locator_regions_title"));
    EXPECT_DOUBLE_EQ(firstRowY(), header()->frame().height()) << "the rows start below the prompt";

    testsupport::tap(header()->mainStoreSelectorButton());
    auto* nearby = qobject_cast<MZRStoreInfoGeoLocationTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(nearby);
    EXPECT_EQ(nearby->title(), platform::localizedString("store_locator_nearby_stores_title"));
    EXPECT_FALSE(nearby->hasLegendInFooter());

    // Back to the start list first, so that the next top screen can only come from the tapped
    // regions row.
    navigation->popViewController(false);
    list->didSelectRowAtIndexPath(*table(), IndexPath::forRow(1, 0));
    auto* regions = qobject_cast<MZRStoreRegionsTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->title(), platform::localizedString("store_locator_regions_title"));
    // The opened regions screen starts a load of its own, which is waited for before the test
    // ends.
    ASSERT_TRUE(runUntil([&] { return !regions->isLoading(); }));
    settle();
}

TEST_F(StoreLocatorStartTest, TheHeaderFollowsTheMainStoreAndTheSelectedRowStays)
{
    show();
    const double promptHeight = header()->frame().height();
    // Selected before the header changes, so the later checks show that resizing the header does
    // not cost the selection.
    table()->selectRowAtIndexPath(IndexPath::forRow(1, 0));

    MZRBackendService::setMainStoreAndNotify(storetests::fullStore(4711));
    table()->layoutIfNeeded();
    EXPECT_FALSE(header()->storeInfoViewContainer()->isHidden());
    EXPECT_TRUE(header()->mainStoreSelectorView()->isHidden());
    EXPECT_EQ(header()->mainStoreInfoView()->storeNameLabel()->text(), "Buchhandlung am Markt");
    const double fullHeight = header()->frame().height();
    EXPECT_GT(fullHeight, promptHeight);
    EXPECT_DOUBLE_EQ(firstRowY(), fullHeight);
    EXPECT_EQ(table()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));

    // A store with fewer lines shrinks the header; no store brings the prompt back.
    MZRBackendService::setMainStoreAndNotify(storetests::makeStore(4712, {{"name", "Am Bahnhof"}}));
    table()->layoutIfNeeded();
    EXPECT_LT(header()->frame().height(), fullHeight);
    EXPECT_DOUBLE_EQ(firstRowY(), header()->frame().height());
    MZRBackendService::setMainStoreAndNotify(nullptr);
    table()->layoutIfNeeded();
    EXPECT_FALSE(header()->mainStoreSelectorView()->isHidden());
    EXPECT_DOUBLE_EQ(header()->frame().height(), promptHeight);
    // The selection has now come through three header changes: full store, short store and no
    // store.
    EXPECT_EQ(table()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    testsupport::screenshot(&window, testsupport::screenshotPath("stores-locator-start-test.png"));
}

TEST_F(StoreLocatorStartTest, TurningTheDeviceMeasuresTheHeaderAtTheNewWidth)
{
    // The screen alone, which turns on the phone (a plain navigation stack does not).
    root = new MZRStoreLocatorViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    list = root->tableViewController();
    ASSERT_TRUE(list);
    // The name is long enough to wrap at a width of 375, which makes the header taller than it
    // needs to be after the turn.
    MZRBackendService::setMainStoreAndNotify(storetests::fullStore(
        4711, QStringLiteral("Buchhandlung am Prinzipalmarkt in Münster")));
    table()->layoutIfNeeded();
    const double portrait = header()->frame().height();
    ASSERT_TRUE(window.rotate());
    window.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(header()->frame().width(), table()->bounds().width());
    EXPECT_LT(header()->frame().height(), portrait) << "the name no longer wraps";
    EXPECT_DOUBLE_EQ(firstRowY(), header()->frame().height());
    // Turning back has to give the first height exactly, so no measurement from the wide layout
    // may stick.
    window.rotate();
    window.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(header()->frame().height(), portrait);
}

TEST_F(StoreLocatorStartTest, TheMainStoreIsAskedForAgainOnlyWhenItsRecordIsOverAMinuteOld)
{
    // Storing the record starts its age at zero, and the old name differs from the server's, so a
    // fresh answer can be told apart.
    MZRBackendService::setMainStoreAndNotify(storetests::makeStore(4711, {{"name", "Alter Name"}}));
    show();
    settle();
    EXPECT_TRUE(requestsTo("/rest/stores/info/4711").empty()) << "just stored";

    // The clock is moved by hand: 59 seconds is still within the minute, so coming back sends
    // nothing.
    home.clock().advance(59);
    leaveAndReturn();
    settle();
    EXPECT_TRUE(requestsTo("/rest/stores/info/4711").empty());

    // 59 + 2 makes 61 seconds, just past the minute, so this return asks the server once.
    home.clock().advance(2);
    leaveAndReturn();
    ASSERT_TRUE(runUntil([&] { return header()->mainStoreInfoView()->storeNameLabel()->text() == "Buchhandlung Prinzipalmarkt"; }));
    EXPECT_EQ(requestsTo("/rest/stores/info/4711").size(), 1u);
    EXPECT_DOUBLE_EQ(firstRowY(), header()->frame().height());
}

} // namespace
