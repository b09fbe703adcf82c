// The store locator's looks for `--screen` show their screens as the app shows them on
// each device: on the tablet inside its store locator, under the pane's bar.
#include "BackendServiceFixture.h"

#include "MZRArrayTableViewDataSource.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFirstLoadReporting.h"
#include "MZRGeoLocationManager.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRStoreInfoTableViewController.h"
#include "MZRStoreLocatorViewController.h"
#include "MZRStoreLocatorViewController_iPad.h"
#include "MZRStoreRegionsTableViewController.h"
#include "MZRStoresSampleScreens.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/Window.h"

#include <functional>

namespace {

using platform::Device;

// The device idiom, the location manager and the main store are shared by the whole process, so
// TearDown() restores the first two and clears the third. A test sets the idiom before it calls
// open(), which picks the window and the root screen by it.
class StoresSampleScreensTest : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        previousIdiom = Device::idiom();
        // The setter hands back the manager it replaces, which TearDown() needs. A fixed
        // coordinate keeps the nearby stores independent of the machine that runs the test.
        previousManager = MZRGeoLocationManager::setSharedLocationManager(
            std::make_shared<MZRFixedGeoLocationManager>(platform::location::Coordinate(51.96, 7.63)));
        MZRStoresSampleScreens::registerScreens();
    }
    void TearDown() override
    {
        // The window goes first and its pending events are run, so that its screens are gone
        // before the shared state they may use is changed.
        window.reset();
        testsupport::drainEvents();
        MZRBaseSearchViewController_iPad::setModalSearch(nullptr);
        MZRStoreInfo::setMainStore(nullptr);
        MZRGeoLocationManager::setSharedLocationManager(previousManager);
        Device::setIdiom(previousIdiom);
        BackendServiceFixture::TearDown();
    }

    // Pushed onto the store tab as `--tab MZRStoreLocatorViewController --screen NAME` does,
    // and loaded as a screenshot waits for it.
    platform::ui::ViewController* open(const QString& name)
    {
        // Read anew on each call, so a change of idiom counts from the next open() on.
        const bool pad = Device::idiom() == Device::Idiom::Pad;
        // The assignment destroys the window of an earlier call, so each look in a test's loop
        // gets a fresh one.
        window = std::make_unique<platform::ui::Window>(pad ? QRectF(0, 0, 1024, 768) : QRectF(0, 0, 375, 667));
        // The two locators are different classes, and the conditional needs one common pointer
        // type; the cast on one side is enough.
        platform::ui::ViewController* root = pad ? static_cast<platform::ui::ViewController*>(new MZRStoreLocatorViewController_iPad)
                                                 : new MZRStoreLocatorViewController;
        auto* tab = new platform::ui::NavigationController(root);
        window->setRootViewController(tab);
        window->makeKeyAndVisible();
        // A name the registry cannot create gives null, which fails the caller's assertion.
        platform::ui::ViewController* screen = MZRSampleScreenRegistry::create(name);
        if (!screen)
            return nullptr;
        tab->pushViewController(screen, false);
        // A screen without this interface counts as loaded at once. One that has it must finish
        // its first load before the wait runs out, or the caller gets null.
        auto* reporting = dynamic_cast<MZRFirstLoadReporting*>(screen);
        if (reporting && !testsupport::runUntil([reporting] { return !reporting->isLoadingFirstContent(); }))
            return nullptr;
        testsupport::drainEvents();
        return screen;
    }

    Device::Idiom previousIdiom = Device::Idiom::Phone;
    std::shared_ptr<MZRGeoLocationManager> previousManager;
    std::unique_ptr<platform::ui::Window> window;
};

TEST_F(StoresSampleScreensTest, OnTheTabletEachLookShowsTheLocatorWithItsPaneUnderItsBar)
{
    Device::setIdiom(Device::Idiom::Pad);
    // One row per look: `pane` 0 stands for the next stores and 1 for all stores, and `shows`
    // demands loaded content, so an empty screen under the right title still fails.
    const struct {
        QString name;
        qsizetype pane;
        QString barTitle;
        std::function<bool(MZRStoreLocatorViewController_iPad&)> shows;
    } cases[] = {
        {"MZRStoresSampleMainStore", 0, platform::localizedString("menu_storelocator"),
         [](auto&) { return MZRStoreInfo::mainStore() && MZRStoreInfo::mainStore()->storeId().toLongLong() == 4711; }},
        {"MZRStoresSampleNearby", 0, platform::localizedString("menu_storelocator"),
         [](auto& locator) { return !locator.nearbyStoresViewController()->dataSource()->displayData().isEmpty(); }},
        {"MZRStoresSampleRegions", 1, platform::localizedString("store_locator_regions_title"),
         [](auto& locator) { return !locator.regionsViewController()->dataSource()->displayData().isEmpty(); }},
        {"MZRStoresSampleStoreSearch", 1, platform::localizedString("store_locator_regions_title"),
         [](auto& locator) { return !locator.regionsViewController()->storeInfoSearchResultsTableViewController()->storeInfoData().empty(); }},
        {"MZRStoresSampleRegionList", 1, "Nordrhein-Westfalen",
         [](auto& locator) {
             // Here a store list lies on top of the pane's stack, which is why the expected bar
             // title is the region's name and not the regions title. Another screen on top makes
             // the cast null and the check false.
             auto* stores = qobject_cast<MZRStoreInfoTableViewController*>(locator.allStoresDetailViewController()->topViewController());
             return stores && !stores->storeInfoData().empty();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Without this the main store set by the first row would still be there for the rows after
        // it.
        MZRStoreInfo::setMainStore(nullptr);
        auto* locator = qobject_cast<MZRStoreLocatorViewController_iPad*>(open(c.name));
        ASSERT_TRUE(locator) << "the tablet shows the store screens inside its locator";
        // Index 1 is the split view's second controller; value() gives null if there is none, and
        // the assertion on `pane` then stops the test before it is used.
        platform::ui::ViewController* shownPane = locator->splitViewController()->viewControllers().value(1);
        EXPECT_EQ(shownPane, c.pane == 0 ? locator->nextStoresDetailViewController() : locator->allStoresDetailViewController());
        auto* pane = qobject_cast<platform::ui::NavigationController*>(shownPane);
        ASSERT_TRUE(pane);
        EXPECT_FALSE(pane->isNavigationBarHidden());
        // A bar that is not hidden could still belong to a view outside the window, so its place
        // in the view tree is checked too.
        EXPECT_TRUE(pane->navigationBar()->isDescendantOfView(window->rootViewController()->view()));
        EXPECT_EQ(pane->navigationBar()->titleLabel()->text(), c.barTitle);
        EXPECT_TRUE(c.shows(*locator));
    }
}

TEST_F(StoresSampleScreensTest, OnThePhoneEachLookIsThePhonesScreen)
{
    Device::setIdiom(Device::Idiom::Phone);
    const struct {
        QString name;
        // The lambdas return the cast pointer itself, and the conversion to bool makes null a
        // mismatch.
        std::function<bool(platform::ui::ViewController*)> isExpected;
    } cases[] = {
        {"MZRStoresSampleMainStore", [](auto* screen) { return qobject_cast<MZRStoreLocatorViewController*>(screen); }},
        {"MZRStoresSampleNearby", [](auto* screen) { return qobject_cast<MZRStoreInfoGeoLocationTableViewController*>(screen); }},
        {"MZRStoresSampleRegions", [](auto* screen) { return qobject_cast<MZRStoreRegionsTableViewController*>(screen); }},
        {"MZRStoresSampleStoreSearch", [](auto* screen) { return qobject_cast<MZRStoreRegionsTableViewController*>(screen); }},
        {"MZRStoresSampleRegionList", [](auto* screen) {
             // qobject_cast accepts subclasses as well, so the second cast rules out the screen
             // expected for the nearby look.
             return qobject_cast<MZRStoreInfoTableViewController*>(screen) && !qobject_cast<MZRStoreInfoGeoLocationTableViewController*>(screen);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        platform::ui::ViewController* screen = open(c.name);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(c.isExpected(screen));
        // The screen was pushed onto the tab's navigation controller in open(), so this is the bar
        // above it on the phone.
        EXPECT_FALSE(screen->navigationController()->isNavigationBarHidden());
    }
}

} // namespace
