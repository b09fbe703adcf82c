/*
 * Runs the store list controller against the test backend, from a region request through the rows
 * and their heights to the footer. A test shows the controller in a navigation controller, gives
 * it a region or a ready list of stores, waits until the data has arrived and compares rows,
 * reload counts and logged requests. The tests also cover which changes reload the table, how a
 * failed region can be retried, and when the list listens for a new main store. The final test
 * uses the same fixture for a lone store view, because it needs a login and a backend that
 * refuses.
 */
#include "ServiceTestSupport.h"

#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRBackendService.h"
#include "MZRFooterView.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoTableViewCell.h"
#include "MZRStoreInfoTableViewController.h"
#include "MZRStoreInfoView.h"
#include "MZRNotImplemented.h"
#include "MZRStoreRegionInfo.h"
#include "MZRToastView.h"
#include "MZRActionSheetController.h"
#include "LiveObjects.h"
#include "StoreFixtures.h"
#include "SyntheticTap.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/AlertController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using servicetest::ServiceTest;

namespace {

// Counts the reloads of a list.
struct ReloadCounter : MZRBaseTableViewControllerDelegate {
    // Showing a list may reload it too, so tests compare against a count taken beforehand and not
    // against zero.
    void tableViewControllerDidReloadData(MZRBaseTableViewController&) override { ++reloads; }
    int reloads = 0;
};

// Sets the id alone, which is what picks the request path: region(5) leads to
// /rest/stores/region/5.
std::shared_ptr<MZRStoreRegionInfo> region(qint64 id)
{
    auto made = std::make_shared<MZRStoreRegionInfo>();
    made->setRegionId(id);
    return made;
}

// Reads the ids from the data source that feeds the table, not from storeInfoData(), so a list
// whose two sides drift apart is noticed. The order is that of the rows. Each row has to hold a
// store, as the pointer is dereferenced unchecked.
QList<qint64> shownIds(MZRStoreInfoTableViewController& list)
{
    QList<qint64> ids;
    for (const QVariant& row : list.dataSource()->displayData())
        ids << row.value<std::shared_ptr<MZRStoreInfo>>()->storeId().toLongLong();
    return ids;
}

class StoreListTest : public ServiceTest {
protected:
    // The delegate is attached before the list goes on screen, so reloads caused by its appearance
    // are counted too. The closing layout makes sure the table has been laid out once before the
    // test goes on.
    void show(MZRStoreInfoTableViewController* screen)
    {
        list = screen;
        list->setControllerDelegate(&counter);
        navigation = new platform::ui::NavigationController(list);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        list->tableView()->layoutIfNeeded();
    }

    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    platform::ui::NavigationController* navigation = nullptr;
    MZRStoreInfoTableViewController* list = nullptr;
    ReloadCounter counter;
};

TEST_F(StoreListTest, TheGeneratedRegionIsListedOnRequestAndShowsItsFiveHundredStores)
{
    std::vector<std::shared_ptr<MZRStoreRegionInfo>> regions;
    bool done = false;
    // Used twice, so the flag is cleared at the start; otherwise the second wait would end at once
    // with the regions of the first. The callback writes to locals of the test, and the call
    // returns whether it has run in time.
    const auto listRegions = [&] {
        done = false;
        MZRBackendService::numberOfStoresByRegionWithCompletion([&](const auto& received, const platform::Error&) {
            regions = received;
            done = true;
        });
        return storetests::waitFor(home.clock(), [&] { return done; });
    };
    ASSERT_TRUE(listRegions());
    const auto names = [&] {
        QStringList listed;
        for (const auto& region : regions)
            listed << region->name();
        return listed;
    };
    EXPECT_FALSE(names().contains("Filialnetz Nord")) << "tests see the fixtures' regions";
    backend.setListsGeneratedRegion(true);
    ASSERT_TRUE(listRegions());
    // The generated region comes last in the listing, which is why back() picks it here and for
    // the list below.
    ASSERT_EQ(regions.back()->name(), "Filialnetz Nord");
    EXPECT_EQ(regions.back()->numberOfStores().toInt(), 500);

    show(new MZRStoreInfoTableViewController);
    list->reloadDataWithRegion(regions.back());
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().size() == 500; }));
    const QList<qint64> ids = shownIds(*list);
    EXPECT_EQ(ids.first(), 90001);
    EXPECT_EQ(ids.last(), 90500);
    // First id, last id and the number of distinct ids together pin the range: 90001 to 90500 is
    // 500 numbers, so a repeated or missing store would make the set smaller.
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), 500);
}

TEST_F(StoreListTest, ARegionsStoresFillTheListWithRowsAsTallAsTheirContent)
{
    show(new MZRStoreInfoTableViewController);
    list->reloadDataWithRegion(region(5));
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().size() == 3; }));
    EXPECT_EQ(shownIds(*list), (QList<qint64>{4711, 4712, 4720}));
    // The region is named by the path alone; the request carries no query items.
    EXPECT_EQ(servicetest::queryOf(requestsTo("/rest/stores/region/5").at(0)).size(), 0);
    list->tableView()->layoutIfNeeded();

    // The store with addition, phone, fax and e-mail gets a taller row than one without.
    list->reloadDataWithRegion(region(21));
    // Waits for the exact ids rather than for a count, so rows left over from region 5 cannot
    // satisfy it.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return shownIds(*list) == QList<qint64>{2101, 2102}; }));
    auto& table = *list->tableView();
    table.layoutIfNeeded();
    const double full = list->heightForRowAtIndexPath(table, platform::ui::IndexPath::forRow(0, 0)).value();
    const double plain = list->heightForRowAtIndexPath(table, platform::ui::IndexPath::forRow(1, 0)).value();
    EXPECT_GT(full, plain);
    auto* cell = qobject_cast<MZRStoreInfoTableViewCell*>(table.cellForRowAtIndexPath(platform::ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    // A row is one unit taller than its view needs at the table's width: a view that fits into 120
    // gets a row of 121. The cell's view is measured at the same width, or the two could not be
    // compared.
    EXPECT_DOUBLE_EQ(plain, cell->infoView()->heightThatFits(table.bounds().width()) + 1.0);
    EXPECT_EQ(cell->infoView()->storeNameAddionLabel()->text(), "Wien");

    // Heights are measured once per store and width.
    const int measured = list->rowMeasurementCount();
    list->heightForRowAtIndexPath(table, platform::ui::IndexPath::forRow(0, 0));
    table.reloadData();
    table.layoutIfNeeded();
    EXPECT_EQ(list->rowMeasurementCount(), measured);

    // The region list's footer has neither legend nor load-more button.
    EXPECT_FALSE(list->footerView()->showsLegend());
    EXPECT_FALSE(list->footerView()->showsLoadMoreButton());
    testsupport::screenshot(&window, testsupport::screenshotPath("stores-region-list-test.png"));
}

TEST_F(StoreListTest, TheSameStoresAgainDoNotReload)
{
    show(new MZRStoreInfoTableViewController);
    const auto stores = MZRStoreInfoTableViewController::Stores{storetests::fullStore(1), storetests::fullStore(2)};
    list->setStoreInfoData(stores);
    const int reloads = counter.reloads;
    // New objects with the same content: the list compares what the stores hold, not their
    // addresses, and leaves the table alone.
    list->setStoreInfoData({storetests::fullStore(1), storetests::fullStore(2)});
    EXPECT_EQ(counter.reloads, reloads);
    // Order is part of the comparison, so the same two stores swapped do reload.
    list->setStoreInfoData({storetests::fullStore(2), storetests::fullStore(1)});
    EXPECT_EQ(counter.reloads, reloads + 1);
    EXPECT_EQ(shownIds(*list), (QList<qint64>{2, 1}));

    // The same stores with new hours: the new records are shown.
    auto changed = storetests::fullStore(1);
    changed->setValueForKey(QStringLiteral("openingHours"), QStringLiteral("Mo-Sa 8-22 Uhr"));
    list->setStoreInfoData({storetests::fullStore(2), changed});
    EXPECT_EQ(counter.reloads, reloads + 2);
    ASSERT_EQ(list->storeInfoData().size(), 2);
    // Compares pointers: the list has to hold the new record itself, not the earlier one with the
    // same id.
    EXPECT_EQ(list->storeInfoData()[1], changed);
}

TEST_F(StoreListTest, AFailedRegionEmptiesTheListAndItsRetryAsksAgain)
{
    show(new MZRStoreInfoTableViewController);
    list->reloadDataWithRegion(region(5));
    // The list is filled first, so that its being empty later can only come from the failure.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().size() == 3; }));

    // The fault stays in force until clearFaults(), so the pipeline's own resends fail as well and
    // the error reaches the list.
    backend.addFault({.path = "/rest/stores/region/5", .count = -1, .status = 503});
    list->reloadDataWithRegion(region(5));
    GVKFloatingAlertsViewController* alerts = list->floatingAlertsViewController();
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().empty() && alerts->floatingAlerts().size() == 1; }));
    EXPECT_TRUE(shownIds(*list).isEmpty());
    // A copy: the list of alerts comes by value.
    const GVKFloatingAlert alert = alerts->floatingAlerts().front();
    ASSERT_EQ(alert.actions().size(), 1);

    // The fault has to go before the retry, or that would fail too. The log is emptied so that the
    // single request counted below is the one made by the alert's action.
    backend.clearFaults();
    backend.clearRequests();
    alerts->performFloatingAlertAction(alert.actions().front());
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().size() == 3; }));
    EXPECT_EQ(requestsTo("/rest/stores/region/5").size(), 1u);
    EXPECT_TRUE(alerts->floatingAlerts().empty());
}

TEST_F(StoreListTest, AMainStoreChangeRerendersVisibleRowsWithoutARequest)
{
    show(new MZRStoreInfoTableViewController);
    list->reloadDataWithRegion(region(5));
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return list->storeInfoData().size() == 3; }));
    list->tableView()->layoutIfNeeded();
    // Drops the request that loaded the region, so that any entry found later was caused by the
    // main store change.
    backend.clearRequests();
    // Looks the cell up anew on each call, since the change may rerender the rows with other
    // cells. Null means the row has no visible cell.
    const auto rowView = [&](int row) {
        auto* cell = qobject_cast<MZRStoreInfoTableViewCell*>(list->tableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(row, 0)));
        return cell ? cell->infoView() : nullptr;
    };
    ASSERT_TRUE(rowView(1));
    EXPECT_FALSE(rowView(1)->isActiveStore());

    MZRBackendService::setMainStoreAndNotify(list->storeInfoData().at(1));
    list->tableView()->layoutIfNeeded();
    ASSERT_TRUE(rowView(1));
    EXPECT_TRUE(rowView(1)->isActiveStore());
    EXPECT_FALSE(rowView(0)->isActiveStore());
    EXPECT_TRUE(backend.requests().empty());

    // Off screen the list does not listen.
    navigation->pushViewController(new platform::ui::ViewController, false);
    // The checks below depend on the list having left the screen, so the test first waits until
    // another controller is on top.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return navigation->topViewController() != list; }));
    const int reloads = counter.reloads;
    MZRBackendService::setMainStoreAndNotify(list->storeInfoData().at(0));
    EXPECT_EQ(counter.reloads, reloads);
    // An unchanged reload count alone could mean that the list heard the change and ignored it.
    // This shows that it is no longer registered.
    EXPECT_FALSE(platform::NotificationCenter::defaultCenter().hasObserver(list, MZRMainStoreChangeNotification));
}

TEST_F(StoreListTest, ANewFooterContainerKeepsTheFlagsAndARunningSpinner)
{
    show(new MZRStoreInfoTableViewController);
    list->setHasLoadMoreButtonInFooter(true);
    list->setHasLegendInFooter(true);
    list->showFooterActivityIndicator();
    MZRFooterView* before = list->footerView();
    EXPECT_TRUE(before->showsActivityIndicator());
    // The button is hidden although its flag is on: while the spinner runs, it takes the button's
    // place.
    EXPECT_TRUE(before->loadMoreButton()->isHidden());

    platform::ui::View* container = list->viewForFooterInSection(*list->tableView(), 0);
    // The container is requested directly and not by the table, so the test has to delete it. The
    // new footer sits inside it and goes with it.
    std::unique_ptr<platform::ui::View> owned(container);
    MZRFooterView* after = list->footerView();
    // The old footer serves only as an address to compare with and is not dereferenced after the
    // new container has been made.
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->isDescendantOfView(container));
    EXPECT_TRUE(after->showsActivityIndicator());
    EXPECT_TRUE(after->loadMoreButton()->isHidden());
    EXPECT_TRUE(after->showsLegend());
    EXPECT_TRUE(after->showsLoadMoreButton());

    list->hideFooterActivityIndicator();
    EXPECT_FALSE(after->showsActivityIndicator());
    EXPECT_FALSE(after->loadMoreButton()->isHidden());
    // The footer is as tall as what it shows.
    const double both = after->sizeThatFits(QSizeF(375, 10000)).height();
    list->setHasLegendInFooter(false);
    EXPECT_LT(after->sizeThatFits(QSizeF(375, 10000)).height(), both);
    list->setHasLoadMoreButtonInFooter(false);
    EXPECT_EQ(after->sizeThatFits(QSizeF(375, 10000)).height(), 0.0);
}

TEST_F(StoreListTest, AFooterNoTablePlacedGoesWithTheList)
{
    testsupport::LiveObjects live;
    // Not passed to show(), so no table ever asks for the footer and no parent view takes it over.
    // The list itself has to delete it.
    auto* unshown = new MZRStoreInfoTableViewController;
    // Brings the footer into being; the count of one below confirms that there is something to
    // clean up.
    unshown->showFooterActivityIndicator();
    ASSERT_EQ(live.count("MZRFooterView"), 1);
    delete unshown;
    EXPECT_EQ(live.count("MZRFooterView"), 0);
}

TEST_F(StoreListTest, TheBaseListsLoadMoreIsNotThereYet)
{
    show(new MZRStoreInfoTableViewController);
    QString title;
    platform::NotificationCenter::defaultCenter().addObserver(this, MZRNotImplementedNotification, [&](const platform::Notification& n) {
        title = n.userInfo.value("title").toString();
    });
    list->setHasLoadMoreButtonInFooter(true);
    // Calls the footer's action directly. The base list answers with the not-implemented
    // notification, and its title tells which feature was asked for.
    list->footerView()->loadMore();
    EXPECT_EQ(title, "weitere Filialen laden");
}

} // namespace

namespace {

TEST_F(StoreListTest, ARefusedMainStoreLeavesEverythingAsItWasAndSaysSo)
{
    // The login matters: a logged-out choice is kept on the device, so the backend would have no
    // chance to refuse it.
    ASSERT_TRUE(login());
    settle();
    MZRStoreInfo::setMainStore(storetests::makeStore(4711));
    int notifications = 0;
    platform::NotificationCenter::defaultCenter().addObserver(this, MZRMainStoreChangeNotification,
                                                              [&](const platform::Notification&) { ++notifications; });
    auto* screen = new platform::ui::ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto* view = MZRStoreInfoView::storeInfoView();
    screen->view()->addSubview(view);
    view->setFrame(QRectF(0, 100, 375, 250));
    view->setStoreInfo(storetests::fullStore(4712));
    view->layoutIfNeeded();

    // The fault outlasts any resends, so the change fails for good and not just on the first try.
    backend.addFault({.path = "/rest/de/mainstore/4712", .count = -1, .status = 500});
    testsupport::tap(view->selectAsMainStoreButton());
    ASSERT_TRUE(view->actionSheetController());
    testsupport::tap(view->actionSheetController()->alertController()->buttonForAction(1));
    // The toast is how the user learns of the refusal. Its appearance also marks the moment from
    // which the unchanged state can be checked.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !window.findChildren<MZRToastView*>().isEmpty(); }));
    settle();
    EXPECT_FALSE(view->isActiveStore());
    EXPECT_EQ(MZRStoreInfo::mainStore()->storeId().toLongLong(), 4711);
    EXPECT_EQ(notifications, 0);
    // Without this the checks above would also pass if the tap had done nothing. It proves that
    // the change was really sent and then turned down.
    EXPECT_FALSE(requestsTo("/rest/de/mainstore/4712").empty());
}

} // namespace
