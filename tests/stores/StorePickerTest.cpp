/*
 * Drives the store picker, a sheet presented over a bare root controller, against the test
 * backend. Section 0 of its list holds stores and section 1 holds regions; choosing a region
 * pushes a second picker onto the same navigation stack. Most tests call present(), wait in
 * loaded() until the rows and their availability checks are there, and then compare ids from the
 * data source with the expected order. What the picker asked of the server is read from the
 * backend's recorded requests. The main store, the location manager and the device idiom are
 * shared state, so they are set before a sheet is presented.
 */
#include "ServiceTestSupport.h"

#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "MZRFooterView.h"
#include "MZRGeoLocationManager.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"
#include "MZRStoreInfo.h"
#include "MZRStoreRegionInfo.h"
#include "MZRStoreSelectionDataSource.h"
#include "MZRStoreSelectionSectionHeaderView.h"
#include "MZRStoreSelectionTableViewCell.h"
#include "MZRStoreSelectionTableViewController.h"
#include "StoreFixtures.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using platform::ui::IndexPath;
using servicetest::ServiceTest;

namespace {

// The fixed position given to the location manager, so which stores count as nearest does not
// depend on the machine running the test.
const platform::location::Coordinate kMuenster(51.96, 7.63);

// Records the id of each store reported, in call order, so a test sees both which store was chosen
// and how often: a store reported twice would appear twice.
class RecordingDelegate : public MZRStoreSelectionTableViewControllerDelegate {
public:
    void didSelectStore(MZRStoreSelectionTableViewController&, const std::shared_ptr<MZRStoreInfo>& store) override
    {
        chosen << store->storeId().toLongLong();
    }
    QList<qint64> chosen;
};

class StorePickerTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        previousManager = MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
        article = std::make_shared<MZRShopArticle>();
        article->setArtikelId(1001);
        article->setEan("9783000010010");
        article->setTitel(QStringLiteral("Der Buchtitel"));
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The main store is set statically and would otherwise carry over into the next test.
        MZRStoreInfo::setMainStore(nullptr);
        MZRGeoLocationManager::setSharedLocationManager(previousManager);
        ServiceTest::TearDown();
    }

    void present(std::shared_ptr<MZRShopArticle> reference)
    {
        // The result may be null when the root already shows a sheet, so a test checks it before
        // using it.
        picker = MZRStoreSelectionTableViewController::presentForArticle(*root, reference, &delegate);
    }

    // Nearby stores and regions have arrived, and the rows' checks have answered.
    bool loaded(MZRStoreSelectionTableViewController* screen = nullptr)
    {
        // Without an argument the picker presented last is meant; tests pass a region's picker
        // explicitly.
        screen = screen ? screen : picker.data();
        // Done means that loading has ended and stores are listed. A picker with a regionInfo()
        // has no regions to wait for, while the others also need rows in section 1. A list that
        // stays empty therefore makes the wait fail rather than pass early.
        const bool done = storetests::waitFor(home.clock(), [&] {
            const auto* source = screen->storeSelectionDataSource();
            return !screen->isLoading() && source->numberOfRowsOfSection(0) > 0
                   && (screen->regionInfo() || source->numberOfRowsOfSection(1) > 0);
        });
        // The rows start their availability checks only once they exist, so those answers are
        // waited for after the lists.
        settle();
        screen->tableView()->layoutIfNeeded();
        return done;
    }

    // Reads the rows of one section as ids, in display order, from store and region rows alike; a
    // row of another type is skipped. A section the data source does not have gives an empty list,
    // because value() returns a default for an index out of range.
    static QList<qint64> idsIn(const MZRStoreSelectionDataSource& source, qsizetype section = 0)
    {
        QList<qint64> ids;
        for (const QVariant& row : source.displayData().value(section).toList()) {
            if (const auto store = row.value<std::shared_ptr<MZRStoreInfo>>())
                ids << store->storeId().toLongLong();
            else if (const auto region = row.value<std::shared_ptr<MZRStoreRegionInfo>>())
                ids << region->regionId().toLongLong();
        }
        return ids;
    }
    // Counts the recorded requests whose path begins with the availability prefix; rfind() with
    // position 0 can match only at the start.
    std::size_t availabilityRequests() const
    {
        std::size_t count = 0;
        for (const auto& request : backend.requests())
            count += request.path.rfind("/rest/availability/store/", 0) == 0 ? 1 : 0;
        return count;
    }
    // Gives the maximum asked for by the latest nearby request, as text, or an empty string when
    // none has been sent.
    QString lastNearbyMaximum() const
    {
        const auto requests = requestsTo("/rest/stores/nearby");
        return requests.empty() ? QString() : servicetest::queryOf(requests.back()).value("maxantworten");
    }
    QStringList headerTexts(MZRStoreSelectionTableViewController& screen, qsizetype section)
    {
        // The header view is made for this call and owned here, so it is deleted on return; the
        // texts are copied out before that.
        std::unique_ptr<platform::ui::View> view(screen.viewForHeaderInSection(*screen.tableView(), section));
        auto* header = qobject_cast<MZRStoreSelectionSectionHeaderView*>(view.get());
        // No header of the expected type gives an empty list, which is how the test without an
        // article sees that headers are missing.
        if (!header)
            return {};
        return {header->storeInfoHeaderLabel()->text(), header->amountLabel()->text()};
    }

    std::shared_ptr<MZRGeoLocationManager> previousManager;
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    platform::ui::ViewController* root = nullptr;
    // A QPointer turns null when the picker is destroyed, so a test can ask whether the sheet
    // still exists.
    QPointer<MZRStoreSelectionTableViewController> picker;
    RecordingDelegate delegate;
    std::shared_ptr<MZRShopArticle> article;
};

TEST_F(StorePickerTest, TheMainStoreComesFirstAndOnceBeforeTheNearestStores)
{
    struct Case {
        const char* name;
        qint64 mainStore; // 0: none
        QList<qint64> shown;
    };
    // Nearest to Münster: 4711, 4712, 123.
    const QList<Case> cases{
        {"no main store", 0, {4711, 4712, 123}},
        {"main store far away", 610, {610, 4711, 4712, 123}},
        {"main store among the nearest", 4712, {4712, 4711, 123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id of 0 clears the main store, so nothing is left over from an earlier case.
        MZRStoreInfo::setMainStore(c.mainStore ? storetests::fullStore(c.mainStore) : nullptr);
        present(article);
        ASSERT_TRUE(loaded());
        // Store 610 is not among the nearest three and is added in front, giving four rows; 4712
        // is among them and only moves up, giving three.
        EXPECT_EQ(idsIn(*picker->storeSelectionDataSource()), c.shown);
        // The main store does not count against the maximum: three are asked for in all the cases.
        EXPECT_EQ(lastNearbyMaximum(), "3");
        // The root refuses a second sheet while one is showing, so each case has to close its own.
        root->dismissViewController();
        settle();
    }
}

TEST_F(StorePickerTest, RegionsOfTheTenantsCountryFollowAndLoadMoreAsksFiveMore)
{
    present(article);
    ASSERT_TRUE(loaded());
    // The regions expected below depend on the tenant's country, so this is checked before them.
    ASSERT_EQ(MZRMandant::applicationMandant()->country(), "DE");
    EXPECT_EQ(idsIn(*picker->storeSelectionDataSource(), 1), (QList<qint64>{5, 6, 96})) << "Vienna's region is Austrian";
    EXPECT_TRUE(picker->footerView()->showsLoadMoreButton());
    EXPECT_TRUE(picker->footerView()->showsLegend());
    EXPECT_EQ(picker->title(), "Der Buchtitel");
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItems().size(), 1) << "only the sheet's close button";

    // The first request asked for 3, so this one asks for 3 + 5 = 8. No main store is set, so the
    // rows are just the server's answer.
    picker->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastNearbyMaximum(), "8");
    EXPECT_EQ(idsIn(*picker->storeSelectionDataSource()).size(), 8);
    // 8 + 5 = 13 are asked for now, and the backend has fewer stores than that.
    picker->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastNearbyMaximum(), "13");
    EXPECT_FALSE(picker->footerView()->showsLoadMoreButton()) << "an answer short of what was asked ends the growing";

    // The normal list leaves the amount text empty, while a region's picker and the search results
    // put the stock heading there.
    EXPECT_EQ(headerTexts(*picker, 0),
              (QStringList{platform::localizedString("store_selector_store"), QString()}));
    EXPECT_EQ(headerTexts(*picker, 1).value(0), platform::localizedString("store_selector_all_stores_in")
                                                     .replace("%@", MZRMandant::applicationMandant()->countryName()));
}

// The sheet names the article on both devices; the rows' marks take the tint and keep their
// size (the tablet marks every store, the phone only the main store).
TEST_F(StorePickerTest, TheSheetNamesTheArticleAndTheRowsCarrySmallTintedMarks)
{
    using platform::Device;
    using platform::ui::Image;
    // The idiom is static, so the old value is kept and put back after the loop.
    const Device::Idiom previousIdiom = Device::idiom();
    const struct {
        const char* name;
        Device::Idiom idiom;
        QList<bool> marked; // per row: main store 4712, then 4711 and 123
    } cases[] = {
        {"phone", Device::Idiom::Phone, {true, false, false}},
        {"tablet", Device::Idiom::Pad, {true, true, true}},
    };
    MZRStoreInfo::setMainStore(storetests::fullStore(4712));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before presenting, so the sheet and its cells are built for this device.
        Device::setIdiom(c.idiom);
        present(article);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(picker->title(), "Der Buchtitel");
        for (int row = 0; row < c.marked.size(); ++row) {
            SCOPED_TRACE(row);
            auto* cell = qobject_cast<MZRStoreSelectionTableViewCell*>(
                picker->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
            ASSERT_TRUE(cell);
            // The marker's and the label's frames are compared below and have to be laid out
            // first.
            cell->layoutIfNeeded();
            platform::ui::ImageView* marker = cell->imageView();
            const Image image = marker->image();
            ASSERT_EQ(!image.isNull(), c.marked[row]);
            // A row without a mark has nothing to measure; the assertion above has already checked
            // that this is expected.
            if (image.isNull())
                continue;
            EXPECT_EQ(image.renderingMode(), Image::RenderingMode::AlwaysTemplate) << "drawn in the tint";
            // The part of the marker that the image really covers, which may be smaller than the
            // marker's bounds.
            const QRectF drawn = marker->imageRect();
            EXPECT_LE(drawn.width(), image.size().width()) << "never stretched";
            EXPECT_LE(drawn.height(), image.size().height()) << "never stretched";
            EXPECT_TRUE(marker->bounds().contains(drawn));
            // The mark sits in the vertical middle, with half a point allowed for rounding.
            EXPECT_NEAR(drawn.center().y(), marker->bounds().center().y(), 0.5);
            EXPECT_FALSE(marker->frame().intersects(cell->storeNameLabel()->frame())) << "beside the text, not over it";
        }
        root->dismissViewController();
        settle();
    }
    Device::setIdiom(previousIdiom);
}

TEST_F(StorePickerTest, ASheetRefusedByABusyScreenIsNotLeftBehind)
{
    present(article);
    ASSERT_TRUE(loaded());
    // Held so that the sheet on screen can be compared before and after the refused attempt.
    QPointer<platform::ui::ViewController> shown = root->presentedViewController();

    QPointer<MZRStoreSelectionTableViewController> second =
        MZRStoreSelectionTableViewController::presentForArticle(*root, article, &delegate);
    EXPECT_FALSE(second) << "nothing is handed out for a sheet that never showed";
    EXPECT_EQ(root->presentedViewController(), shown.data()) << "the sheet on screen stays";
    EXPECT_TRUE(picker) << "the first picker is untouched";
}

TEST_F(StorePickerTest, RegionsArrivingLaterCheckNoRowAgain)
{
    // Only the first regions answer is held back, by 400 ms, so the stores are listed and checked
    // while section 1 is still empty.
    backend.addFault({.path = "/rest/stores/regions", .count = 1, .delayMs = 400});
    present(article);
    // loaded() would also wait for the regions, so this waits for the three stores alone.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] {
        return !picker->isLoading() && picker->storeSelectionDataSource()->numberOfRowsOfSection(0) == 3;
    }));
    settle();
    ASSERT_EQ(availabilityRequests(), 3u) << "one check per store row";
    ASSERT_TRUE(loaded());
    EXPECT_EQ(idsIn(*picker->storeSelectionDataSource(), 1).size(), 3);
    // Checking the rows again when the regions arrive would bring the count to 6.
    EXPECT_EQ(availabilityRequests(), 3u) << "the answers are kept when the regions come";
    // The cell is fetched anew after the regions came, so its light has to come from the answer
    // that was kept.
    auto* first = qobject_cast<MZRStoreSelectionTableViewCell*>(picker->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->availabilityImageName(), "ic_vf_gelb") << "4711 has a yellow light for the article";
}

TEST_F(StorePickerTest, WithoutAnArticleThereAreNoHeadersNoLegendAndNoChecks)
{
    present(nullptr);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(picker->title(), platform::localizedString("store_selector_title"));
    EXPECT_FALSE(picker->displaysSectionHeaders());
    EXPECT_TRUE(headerTexts(*picker, 0).isEmpty());
    EXPECT_DOUBLE_EQ(*picker->heightForHeaderInSection(*picker->tableView(), 0), 0.01);
    EXPECT_FALSE(picker->footerView()->showsLegend());
    // loaded() has already let pending work finish, so a count of zero means that no check was
    // started.
    EXPECT_EQ(availabilityRequests(), 0u);
}

TEST_F(StorePickerTest, ChoosingAStoreTellsTheDelegateAndClosesTheSheet)
{
    present(article);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(root->presentedViewController());
    // Without a main store the rows are 4711, 4712 and 123, so row 1 is 4712.
    picker->didSelectRowAtIndexPath(*picker->tableView(), IndexPath::forRow(1, 0));
    EXPECT_EQ(delegate.chosen, (QList<qint64>{4712}));
    // Nothing is waited for in between: the choice itself takes the sheet off the root.
    EXPECT_FALSE(root->presentedViewController());
}

// A region whose stores fail to load says so with the locator's alert, whose retry loads
// them, instead of showing an empty region.
TEST_F(StorePickerTest, ARegionWhoseStoresFailToLoadSaysSoAndItsRetryLoadsThem)
{
    MZRStoreInfo::setMainStore(storetests::fullStore(4712));
    present(article);
    ASSERT_TRUE(loaded());
    // With a count of -1 the fault goes on answering until clearFaults() is called, so repeated
    // requests fail as well.
    backend.addFault({.path = "/rest/stores/region/5", .count = -1, .status = 503});
    // The regions are listed as 5, 6 and 96, so row 0 of section 1 opens region 5, the one with
    // the fault.
    picker->didSelectRowAtIndexPath(*picker->tableView(), IndexPath::forRow(0, 1));
    auto* region = qobject_cast<MZRStoreSelectionTableViewController*>(picker->navigationController()->topViewController());
    // The region has to open as a picker of its own; the first one still on top would mean that
    // nothing was pushed.
    ASSERT_TRUE(region && region != picker);
    GVKFloatingAlertsViewController* alerts = region->floatingAlertsViewController();
    ASSERT_TRUE(alerts);
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return alerts->floatingAlerts().size() == 1; }));
    // A copy: the list of alerts comes by value.
    const GVKFloatingAlert alert = alerts->floatingAlerts().front();
    ASSERT_EQ(alert.actions().size(), 1);
    // Cleared before the retry, which would otherwise meet the same 503.
    backend.clearFaults();
    alerts->performFloatingAlertAction(alert.actions().front());
    ASSERT_TRUE(loaded(region));
    // The retry fills the list as a first load would, with the main store 4712 in front.
    EXPECT_EQ(idsIn(*region->storeSelectionDataSource()), (QList<qint64>{4712, 4711, 4720}));
    EXPECT_TRUE(alerts->floatingAlerts().empty());
}

TEST_F(StorePickerTest, ARegionOpensAPickerOfItsStores)
{
    struct Case {
        const char* name;
        qint64 mainStore;
        qsizetype regionRow;
        QList<qint64> shown;
    };
    const QList<Case> cases{
        {"main store in the region goes first", 4712, 0, {4712, 4711, 4720}},
        // A region picker lists its region: a main store elsewhere stays out.
        {"main store in another region", 4712, 1, {123, 610}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRStoreInfo::setMainStore(storetests::fullStore(c.mainStore));
        present(article);
        ASSERT_TRUE(loaded());
        // Row 0 is region 5, which contains 4712, and row 1 is region 6, which does not.
        picker->didSelectRowAtIndexPath(*picker->tableView(), IndexPath::forRow(int(c.regionRow), 1));
        auto* region = qobject_cast<MZRStoreSelectionTableViewController*>(picker->navigationController()->topViewController());
        ASSERT_TRUE(region && region != picker);
        ASSERT_TRUE(loaded(region));
        EXPECT_EQ(idsIn(*region->storeSelectionDataSource()), c.shown);
        EXPECT_FALSE(region->searchBar());
        EXPECT_FALSE(region->footerView()->showsLoadMoreButton());
        ASSERT_TRUE(region->navigationItem()->rightBarButtonItem()) << "the sheet's close button comes along";
        EXPECT_EQ(headerTexts(*region, 0),
                  (QStringList{platform::localizedString("store_selector_stores_in").replace("%@", region->regionInfo()->name()),
                               platform::localizedString("store_selector_stock")}));
        // The one nearby request belongs to the first picker, which was loaded before the region
        // was opened.
        EXPECT_TRUE(requestsTo("/rest/stores/nearby").size() == 1) << "a region picker does not locate";

        // The button sits on the pushed picker but closes the whole sheet, not just that level.
        region->navigationItem()->rightBarButtonItem()->trigger();
        settle();
        EXPECT_FALSE(root->presentedViewController());
        // Requests add up across cases; without this the second case would count two nearby
        // requests.
        backend.clearRequests();
    }
}

TEST_F(StorePickerTest, SearchShowsTheServersOrderAndCancellingLoadsTheListsAgain)
{
    MZRStoreInfo::setMainStore(storetests::fullStore(4712));
    present(article);
    ASSERT_TRUE(loaded());
    platform::ui::SearchBar* bar = picker->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->placeholder().endsWith(QStringLiteral(" (%1)").arg(MZRMandant::applicationMandant()->countryName())));

    // A nearby answer that arrives during the search belongs to the normal lists.
    backend.addFault({.path = "/rest/stores/nearby", .count = 1, .delayMs = 300});
    // Starts a reload whose nearby answer is still on its way when the search begins.
    picker->reloadData();
    // Focusing the search field is what switches the picker to its separate search data source.
    ASSERT_TRUE(bar->becomeFirstResponder());
    ASSERT_TRUE(picker->isSearchResultsController());
    EXPECT_EQ(picker->currentDataSource(), picker->searchDataSource());
    ASSERT_TRUE(picker->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(picker->footerView()->showsLoadMoreButton());

    bar->setText(QStringLiteral("münster"));
    picker->searchBarSearchButtonClicked(*bar);
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !picker->isLoading() && !idsIn(*picker->searchDataSource()).isEmpty(); }));
    settle();
    EXPECT_EQ(idsIn(*picker->searchDataSource()), (QList<qint64>{4711, 4712})) << "the main store stays where the server put it";
    EXPECT_TRUE(idsIn(*picker->searchDataSource(), 1).isEmpty());
    // The normal lists keep their own content and order, with the main store first, while the
    // search results are on screen.
    EXPECT_EQ(idsIn(*picker->storeSelectionDataSource()), (QList<qint64>{4712, 4711, 123}));
    EXPECT_FALSE(picker->footerView()->showsLoadMoreButton());
    EXPECT_EQ(headerTexts(*picker, 0), (QStringList{platform::localizedString("store_selector_found_stores"),
                                                    platform::localizedString("store_selector_stock")}));

    // An emptied field empties the results and stays searching.
    bar->setText(QString());
    // The change is reported to the picker by a direct call with the empty text.
    picker->searchBarTextDidChange(*bar, QString());
    EXPECT_TRUE(idsIn(*picker->searchDataSource()).isEmpty());
    EXPECT_TRUE(picker->isSearchResultsController());

    // From here on only the requests caused by cancelling are counted.
    backend.clearRequests();
    // The left button exists only during a search and ends it, which also removes the button.
    picker->navigationItem()->leftBarButtonItem()->trigger();
    EXPECT_FALSE(picker->isSearchResultsController());
    EXPECT_FALSE(picker->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(picker->currentDataSource(), picker->storeSelectionDataSource());
    // The table has to be pointed back as well; otherwise it would go on showing the search
    // results.
    EXPECT_EQ(picker->tableView()->dataSource(), picker->storeSelectionDataSource());
    ASSERT_TRUE(loaded());
    // Cancelling loads both normal lists anew, each with exactly one request.
    EXPECT_EQ(requestsTo("/rest/stores/nearby").size(), 1u);
    EXPECT_EQ(requestsTo("/rest/stores/regions").size(), 1u);
}

TEST_F(StorePickerTest, AnAnswerToAnOlderSearchLandsNowhere)
{
    present(article);
    ASSERT_TRUE(loaded());
    platform::ui::SearchBar* bar = picker->searchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    // Only the first search is delayed, so the answer for Hannover can overtake the one for
    // Münster.
    backend.addFault({.path = "/rest/stores/search", .count = 1, .delayMs = 300});
    bar->setText(QStringLiteral("münster"));
    picker->searchBarSearchButtonClicked(*bar);
    bar->setText(QStringLiteral("Hannover"));
    picker->searchBarSearchButtonClicked(*bar);
    // Both searches have to be sent before the results are read.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return requestsTo("/rest/stores/search").size() == 2; }));
    settle();
    // Taking the older answer would bring in 4711 and 4712, the stores found for Münster.
    EXPECT_EQ(idsIn(*picker->searchDataSource()), (QList<qint64>{610}));
}

TEST_F(StorePickerTest, AFailedSearchLeavesNoStoresOfTheSearchBefore)
{
    present(article);
    ASSERT_TRUE(loaded());
    platform::ui::SearchBar* bar = picker->searchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->setText(QStringLiteral("münster"));
    picker->searchBarSearchButtonClicked(*bar);
    // The first search has to have results, or there would be nothing for the failed one to leave
    // behind.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return !idsIn(*picker->searchDataSource()).isEmpty(); }));

    backend.addFault({.path = "/rest/stores/search", .count = -1, .status = 500});
    bar->setText(QStringLiteral("Graz"));
    picker->searchBarSearchButtonClicked(*bar);
    // The second request is the failing one. The wait is on the request count, since an empty list
    // alone would not show that the search was sent.
    ASSERT_TRUE(storetests::waitFor(home.clock(), [&] { return requestsTo("/rest/stores/search").size() == 2; }));
    settle();
    EXPECT_TRUE(idsIn(*picker->searchDataSource()).isEmpty());
    // A failed search does not end searching; the picker stays on its now empty results.
    EXPECT_TRUE(picker->isSearchResultsController());
}

} // namespace
