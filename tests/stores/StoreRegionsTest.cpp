/*
 * Tests the list of store regions, from grouping plain region records up to the loaded screen with
 * its search. The grouping test calls a static function directly; the other tests use a fixture
 * that puts the screen into a navigation controller and a window, waits for its load, and then
 * reads the table, the search bar, the floating alerts and the search results. The server's
 * behaviour is steered through the fixture's backend, where a fault has to be added before the
 * request it is meant for. The backend's request log then tells whether the screen asked again.
 */
#include "ServiceTestSupport.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "InstalledTheme.h"
#include "MZRAppearance.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRFooterView.h"
#include "MZRInspirationSectionHeaderView.h"
#include "MZRMandant.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoTableViewController.h"
#include "MZRStoreLocatorRegionTableHeaderView.h"
#include "MZRStoreRegionInfo.h"
#include "MZRStoreRegionTableViewCell.h"
#include "MZRStoreRegionsTableViewController.h"
#include "MZRBootstrap.h"
#include "MZRWebService.h"
#include "StoreFixtures.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/DisclosureIndicatorView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QLocale>

using platform::ui::IndexPath;
using servicetest::ServiceTest;

namespace {

using Regions = MZRStoreRegionsTableViewController::Regions;

// The id also goes into the name, so region(3, "DE") is called "Region 3" and a failing comparison
// can be traced to its input. The store count is 0 because the grouping test looks only at titles
// and ids.
std::shared_ptr<MZRStoreRegionInfo> region(qint64 id, const QString& country)
{
    auto made = std::make_shared<MZRStoreRegionInfo>();
    made->setRegionId(id);
    made->setCountryIdentifier(country);
    made->setName(QStringLiteral("Region %1").arg(id));
    made->setNumberOfStores(0);
    return made;
}

// Reduces sections of boxed regions to their ids and keeps the nesting, so a whole layout can be
// compared at once: DE with regions 1 and 3 and AT with region 2 give {{1, 3}, {2}}. Each row must
// hold a shared_ptr to a region; for another type value() yields a null pointer, which is
// dereferenced here.
QList<QList<qint64>> regionIds(const QList<QVariantList>& sections)
{
    QList<QList<qint64>> ids;
    for (const QVariantList& section : sections) {
        // The list goes in before the rows are read, so a section without rows still counts, as
        // {}.
        ids.append(QList<qint64>());
        for (const QVariant& row : section)
            ids.back() << row.value<std::shared_ptr<MZRStoreRegionInfo>>()->regionId().toLongLong();
    }
    return ids;
}

// The results' displayData() is flat, one store per entry, unlike the regions' data source, whose
// entries are themselves lists of rows.
QList<qint64> storeIds(MZRStoreInfoTableViewController& list)
{
    QList<qint64> ids;
    for (const QVariant& row : list.dataSource()->displayData())
        ids << row.value<std::shared_ptr<MZRStoreInfo>>()->storeId().toLongLong();
    return ids;
}

// Regions 1 (DE), 2 (AT) and 3 (DE) must give two sections, as 3 joins the one that 1 opened
// although 2 came in between. An empty input must give no section at all rather than one empty
// section.
TEST(StoreRegionSections, OneSectionPerCountryCodeInOrderOfFirstArrival)
{
    const struct {
        Regions regions;
        QStringList titles;
        QList<QList<qint64>> ids;
    } cases[] = {
        {{region(1, "DE"), region(2, "AT"), region(3, "DE")}, {"Deutschland", QStringLiteral("Österreich")}, {{1, 3}, {2}}},
        // Codes without a country name keep their own sections, titled with the code.
        {{region(1, "ZZ"), region(2, "QQ"), region(3, "ZZ")}, {"ZZ", "QQ"}, {{1, 3}, {2}}},
        {{}, {}, {}},
    };
    // The countries are named in the language of the app's texts, whatever the machine's
    // locale says (an English one, or "C", which names none).
    const QLocale machine;
    // The text bundle and the default locale are global, so the former values are kept and put
    // back after the loops. The checks in between are EXPECTs, which do not leave the function and
    // so cannot skip the restore.
    const auto previousTexts = platform::LocalizedStrings::setMainBundle(platform::LocalizedStrings::fromResources("de"));
    for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_AT"))}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        for (const auto& c : cases) {
            const auto sections = MZRStoreRegionsTableViewController::sectionsForRegions(c.regions);
            EXPECT_EQ(sections.titles, c.titles);
            EXPECT_EQ(regionIds(sections.rows), c.ids);
        }
    }
    QLocale::setDefault(machine);
    platform::LocalizedStrings::setMainBundle(previousTexts);
}

// The accessors read through the screen pointer and may be called only after show(). The theme is
// declared before the window, so it is there before the window is built and outlives it.
class StoreRegionsTest : public ServiceTest {
protected:
    // Making the window visible lets the screen appear, and appearing starts the load, so that
    // comes before the wait. The ASSERT ends show() but not the test that called it.
    void show()
    {
        screen = new MZRStoreRegionsTableViewController;
        navigation = new platform::ui::NavigationController(screen);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        ASSERT_TRUE(loaded());
    }
    // The comma expression turns settle() into a true result. If waitFor() returns false, && skips
    // settle() and the caller's ASSERT_TRUE reports the load that did not end.
    bool loaded()
    {
        return storetests::waitFor(home.clock(), [&] { return !screen->isLoading(); }) && (settle(), true);
    }
    platform::ui::TableView* table() { return screen->tableView(); }
    platform::ui::SearchBar* bar() { return screen->searchBar(); }
    QList<GVKFloatingAlert> alerts() { return screen->floatingAlertsViewController()->floatingAlerts(); }
    MZRStoreInfoTableViewController* results() { return screen->storeInfoSearchResultsTableViewController(); }
    // Sets the field first and then calls the screen's handler by hand, so the handler's argument
    // and the field's text agree.
    void type(const QString& text)
    {
        bar()->setText(text);
        screen->searchBarTextDidChange(*bar(), text);
    }
    // Goes through type(), so for a term that is not empty the results are already active when the
    // search button's handler runs, as they are for a user.
    void search(const QString& text)
    {
        type(text);
        screen->searchBarSearchButtonClicked(*bar());
    }

    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    // Both are null until show(); a further show() in the same test points them at a new screen.
    platform::ui::NavigationController* navigation = nullptr;
    MZRStoreRegionsTableViewController* screen = nullptr;
};

// The expected ids come from the test backend's data. Region 22 standing before 21 shows that the
// rows are not sorted by id.
TEST_F(StoreRegionsTest, TheBackendsRegionsShowByCountryWithTheirStoreCounts)
{
    show();
    auto* data = screen->dataSource();
    // The expected titles are looked up in the app's language, so the check holds whatever
    // language the texts are in. The grouping test has the German names spelled out.
    EXPECT_EQ(data->titlesForSections(),
              (QStringList{platform::countryName("DE", platform::appLanguage()),
                           platform::countryName("AT", platform::appLanguage()),
                           platform::countryName("CH", platform::appLanguage())}));
    // Each entry of displayData() is a section packed in a QVariant, so one level is unpacked
    // before regionIds() can take it.
    QList<QVariantList> sections;
    for (const QVariant& section : data->displayData())
        sections << section.toList();
    EXPECT_EQ(regionIds(sections), (QList<QList<qint64>>{{5, 6, 96}, {22, 21}, {97}})) << "server order inside";
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_TRUE(table()->isScrollEnabled());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(bar()->placeholder(), platform::localizedString("store_locator_regions_search_placeholder")
                                        + QStringLiteral(" (%1)").arg(MZRMandant::applicationMandant()->countryName()));

    // The table is laid out first, so that the cell exists and its labels have frames to measure.
    // Row 0 of section 2 is region 97, the only Swiss one.
    table()->layoutIfNeeded();
    auto* cell = qobject_cast<MZRStoreRegionTableViewCell*>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Zürich"));
    EXPECT_EQ(cell->detailTextLabel()->text(), "(1)");
    EXPECT_DOUBLE_EQ(cell->detailTextLabel()->frame().x(),
                     cell->textLabel()->frame().right() + MZRSimpleOptionsTableViewCell::kDetailGap);
    // The theme's arrow in the app's tint, not the platform's plain one.
    EXPECT_EQ(cell->cellAccessory(), MZRBaseTableViewCell::DisclosureArrow);
    auto* arrow = qobject_cast<platform::ui::DisclosureIndicatorView*>(cell->accessoryView());
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->tintColor(), MZRAppearance::sharedInstance().globalTintColor());
    EXPECT_EQ(cell->accessoryType(), platform::ui::TableViewCell::AccessoryType::None);

    // Country headers: the title 20 points in, in the inspiration header's title font.
    const auto headers = table()->findChildren<MZRStoreLocatorRegionTableHeaderView*>();
    ASSERT_FALSE(headers.isEmpty());
    // The first header found may belong to any section, so its text is only looked for among the
    // titles.
    MZRStoreLocatorRegionTableHeaderView* header = headers.first();
    header->layoutIfNeeded();
    EXPECT_TRUE(data->titlesForSections().contains(header->textLabel()->text()));
    EXPECT_DOUBLE_EQ(header->textLabel()->frame().x(), 20);
    // The inner inspiration header keeps its own title hidden and serves here as the reference for
    // the font class.
    EXPECT_EQ(fontClass(*header->textLabel()), fontClass(*header->sectionHeaderInternal()->titleLabel()));
    EXPECT_TRUE(header->sectionHeaderInternal()->titleLabel()->isHidden());

    // A tenant change changes the placeholder only; no tenant, no placeholder.
    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification, nullptr,
                                                       {{"mandant", QVariant::fromValue(std::shared_ptr<MZRMandant>())}});
    // Read straight after post(), with nothing run in between, so the screen has to apply the
    // change within the notification itself.
    EXPECT_TRUE(bar()->placeholder().isEmpty());
    testsupport::screenshot(&window, testsupport::screenshotPath("stores-regions-test.png"));
}

TEST_F(StoreRegionsTest, AFailedLoadHidesTheSearchAndRetriesOnActivationOrByTheAlert)
{
    // A count of -1 keeps the fault in force until clearFaults(), so the load on activation fails
    // as well and the alert is still there for the retry.
    backend.addFault({.path = "/rest/stores/regions", .count = -1, .status = 500});
    show();
    EXPECT_TRUE(bar()->isHidden());
    // The bar gives up its space too and does not merely turn invisible: height 0 now, 44 again
    // once the retry has worked.
    EXPECT_DOUBLE_EQ(bar()->frame().height(), 0);
    EXPECT_FALSE(table()->isScrollEnabled());
    EXPECT_EQ(table()->numberOfSections(), 0);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].message(), platform::localizedString("offline_no_service_message")) << "the server failed";

    // Activation asks again while the list is empty.
    const auto asked = requestsTo("/rest/stores/regions").size();
    screen->didBecomeActive();
    ASSERT_TRUE(loaded());
    // A request answered with 500 may be sent more than once, so the log is only required to grow,
    // not to grow by exactly one.
    EXPECT_GT(requestsTo("/rest/stores/regions").size(), asked);

    backend.clearFaults();
    bool retried = false;
    // actionBlock() returns the retry's function, which takes a completion callback. The flag
    // turns true only if the retry calls that callback by the time loading has ended and settled.
    alerts()[0].actions()[0]->actionBlock()([&] { retried = true; });
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(retried);
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_DOUBLE_EQ(bar()->frame().height(), 44);
    EXPECT_TRUE(table()->isScrollEnabled());
    EXPECT_TRUE(alerts().isEmpty());

    // A list with regions does not ask again on activation.
    const auto loadedCount = requestsTo("/rest/stores/regions").size();
    screen->didBecomeActive();
    // No load is expected here, so there is no end of loading to wait for; settle() gives a
    // request started by mistake the chance to reach the log before it is counted.
    settle();
    EXPECT_EQ(requestsTo("/rest/stores/regions").size(), loadedCount);
}

// Without a bootstrap document the regions have no address: the list says its load failed
// (it showed an empty list as if the shop had no stores), the set-up is asked to load the
// document, and the alert's retry then loads the regions.
TEST_F(StoreRegionsTest, WithoutABootstrapDocumentTheLoadFailsAndItsRetryLoadsTheRegions)
{
    MZRBootstrap::resetBootstrap();
    // The log is emptied before the screen shows, so the check for no regions request covers only
    // what is asked from here on.
    backend.clearRequests();
    show();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].message(), platform::localizedString("offline_no_service_message"));
    EXPECT_TRUE(requestsTo("/rest/stores/regions").empty());
    ASSERT_TRUE(runUntil([] { return MZRBootstrap::applicationBootstrap() != nullptr; })) << "the set-up loads the document";
    settle();

    // The retry runs only now that the document is there; earlier the regions would still have no
    // address. The callback is empty because the alerts and the sections show the outcome.
    alerts()[0].actions()[0]->actionBlock()([] {});
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_GT(table()->numberOfSections(), 0);
}

// Every appearance loads the regions again; only the latest load's answer decides what
// shows and when loading ends.
TEST_F(StoreRegionsTest, AnOlderRegionsAnswerNeverReplacesTheLatestOne)
{
    const std::string path = "/rest/stores/regions";
    show();
    const auto shownIds = [&] {
        QList<QVariantList> sections;
        for (const QVariant& section : screen->dataSource()->displayData())
            sections << section.toList();
        return regionIds(sections);
    };
    const QList<QList<qint64>> regions = shownIds();
    // Needed for the later comparisons: if the list started out empty, an answer that emptied it
    // would go unnoticed.
    ASSERT_FALSE(regions.isEmpty());

    // Requests of the pipeline under way besides this screen's, if any.
    const qint64 others = MZRWebService::networkActivityCount();

    // An older failure arriving after the newer success changes nothing. (A 404 is not
    // sent again, so the one fault is the first load's alone.)
    backend.addFault({.path = path, .count = 1, .status = 404, .hold = true});
    screen->reloadData();
    // The first load has to be held at the backend before the second is asked, so that it takes
    // the single fault and the second gets a normal answer.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(path) == 1; }));
    const auto asked = requestsTo(path).size();
    screen->reloadData();
    // The log count does not yet include the held request: the second load makes it asked + 1, and
    // the released first one asked + 2. An activity count of others + 1 means that only the held
    // request is still out.
    ASSERT_TRUE(runUntil([&] {
        return requestsTo(path).size() == asked + 1 && MZRWebService::networkActivityCount() == others + 1;
    }));
    // An answer off the network still has to reach the screen through the main queue, so the queue
    // is emptied before isLoading() is read.
    testsupport::runUntilMainQueueIdle();
    EXPECT_FALSE(screen->isLoading()) << "the latest load has its answer";
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&] { return requestsTo(path).size() == asked + 2; }));
    settle();
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(shownIds(), regions);
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_TRUE(table()->isScrollEnabled());
    EXPECT_TRUE(alerts().isEmpty());

    // An older answer arriving while the newer load is still out leaves it loading.
    backend.addFault({.path = path, .count = 2, .hold = true});
    screen->reloadData();
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(path) == 1; }));
    // The first goes now; the second, asked after this release, waits for the next one.
    backend.releaseHeldRequests();
    screen->reloadData();
    // One open request is also what the backend showed before the release, so the activity count
    // has to confirm the change: others + 2 while both loads are out, others + 1 once the older
    // one has been answered.
    ASSERT_TRUE(runUntil([&] {
        return backend.openRequestsTo(path) == 1 && MZRWebService::networkActivityCount() == others + 1;
    }));
    testsupport::runUntilMainQueueIdle();
    EXPECT_TRUE(screen->isLoading()) << "the latest load is still out";
    backend.releaseHeldRequests();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds(), regions);
    EXPECT_TRUE(alerts().isEmpty());
}

// Only a load that got no answer asks the user to check the connection.
TEST_F(StoreRegionsTest, AFailedLoadIsALostConnectionOnlyWithoutAnAnswer)
{
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        const char* title;
        const char* message;
    };
    // JSON cut short is still an answer, so the third case is reported like the 503 and not like
    // the dropped connection, which brings no answer at all.
    const Case cases[] = {
        {"connection dropped", {.path = "/rest/stores/regions", .count = -1, .drop = true}, nullptr,
         "offline_no_connection_message_store_locator"},
        {"HTTP 503", {.path = "/rest/stores/regions", .count = -1, .status = 503}, "offline_no_service_title",
         "offline_no_service_message"},
        {"JSON cut short", {.path = "/rest/stores/regions", .count = -1, .body = R"({"inhalte": [)"}, "offline_no_service_title",
         "offline_no_service_message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearFaults();
        backend.addFault(c.fault);
        // Each round builds a new screen after its fault is set, so the one alert expected comes
        // from this case's load alone.
        show();
        ASSERT_EQ(alerts().size(), 1);
        // A null key stands for the offline alert's default title, read here from an alert built
        // with an empty retry block.
        EXPECT_EQ(alerts()[0].title(), c.title ? platform::localizedString(c.title)
                                                : mzr_offlineFloatingAlertWithRetryActionBlock({}).title());
        EXPECT_EQ(alerts()[0].message(), platform::localizedString(c.message));
    }
}

// The table has no sections, just as after a failed load, but an empty answer is a success: the
// search stays usable and no alert appears.
TEST_F(StoreRegionsTest, AnEmptyAnswerKeepsTheSearchWithoutAnAlert)
{
    backend.addFault({.path = "/rest/stores/regions", .count = -1, .body = R"({"inhalte": []})"});
    show();
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_TRUE(table()->isScrollEnabled());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(table()->numberOfSections(), 0);
}

// The steps share one screen and one request log: two searches for the bookshop term make 2
// entries, Wien and Innsbruck bring them to 4. A search added in between changes the later counts.
TEST_F(StoreRegionsTest, SearchResultsLieOverTheListInTheServersOrder)
{
    show();
    type(QStringLiteral("Buch"));
    EXPECT_TRUE(screen->searchController()->isActive()) << "typing shows the results";
    EXPECT_TRUE(requestsTo("/rest/stores/search").empty()) << "typing alone does not search";
    ASSERT_TRUE(results()->isViewLoaded());
    EXPECT_TRUE(results()->view()->isDescendantOfView(screen->view()));
    EXPECT_GE(results()->view()->frame().top(), bar()->frame().bottom());

    search(QStringLiteral(" Buchhandlung "));
    ASSERT_TRUE(runUntil([&] { return !results()->storeInfoData().empty(); }));
    EXPECT_EQ(servicetest::queryOf(requestsTo("/rest/stores/search").back()).value("suchtext"), " Buchhandlung ")
        << "the term as entered";
    // The ids are not in ascending order (123 follows 4720), so sorting in the app would show up
    // here.
    EXPECT_EQ(storeIds(*results()), (QList<qint64>{4711, 4712, 4720, 123, 610, 2101, 2102, 701, 2201, 815}));
    EXPECT_FALSE(results()->footerView()->showsLoadMoreButton());

    // Scrolled down, a new search shows its stores from the top.
    platform::ui::TableView& rows = *results()->tableView();
    rows.layoutIfNeeded();
    // The resting offset is minus the top inset, not 0: with an inset of 10 the top would be -10
    // and the scrolled position 190.
    const double top = -rows.contentInset().top();
    rows.setContentOffset(QPointF(0, top + 200));
    ASSERT_EQ(rows.contentOffset().y(), top + 200) << "the results are long enough to scroll";
    search(QStringLiteral("Buchhandlung"));
    // Waits for the second log entry, because the list still holds the first search's stores and a
    // check for a non-empty list could pass at once.
    ASSERT_TRUE(runUntil([&] { return requestsTo("/rest/stores/search").size() == 2; }));
    settle();
    EXPECT_EQ(rows.contentOffset().y(), top);

    // A slow search overtaken by a newer one shows the newer answer.
    backend.addFault({.path = "/rest/stores/search", .count = 1, .delayMs = 300});
    // Wien is asked first and so takes the single delay, which lets the answer for Innsbruck
    // overtake it.
    search(QStringLiteral("Wien"));
    search(QStringLiteral("Innsbruck"));
    ASSERT_TRUE(runUntil([&] { return storeIds(*results()) == QList<qint64>{2201}; }));
    // The late answer for Wien has to be in before the list is read again; without this wait the
    // second check could pass too early to prove anything.
    ASSERT_TRUE(runUntil([&] { return requestsTo("/rest/stores/search").size() == 4; }));
    settle();
    EXPECT_EQ(storeIds(*results()), QList<qint64>{2201});

    // A failed search empties the results without a word.
    backend.addFault({.path = "/rest/stores/search", .count = -1, .status = 500});
    search(QStringLiteral("Graz"));
    ASSERT_TRUE(runUntil([&] { return results()->storeInfoData().empty(); }));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(results()->floatingAlertsViewController()->floatingAlerts().isEmpty());

    type(QString());
    EXPECT_FALSE(screen->searchController()->isActive());
    EXPECT_FALSE(results()->view()->superview());
    EXPECT_TRUE(table()->isScrollEnabled());
}

// A cleared field takes its term's stores along, those still on their way too: typing again
// shows none of them before the next search.
TEST_F(StoreRegionsTest, AClearedFieldTakesItsTermsStoresAlong)
{
    const struct {
        const char* name;
        bool onItsWay;
    } cases[] = {{"shown", false}, {"still on its way", true}};
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // The delay keeps the answer out while the field is cleared and typed in again below.
        if (c.onItsWay)
            backend.addFault({.path = "/rest/stores/search", .count = 1, .delayMs = 300});
        search(QStringLiteral("Buchhandlung"));
        if (!c.onItsWay) {
            ASSERT_TRUE(runUntil([&] { return !results()->storeInfoData().empty(); }));
        }
        type(QString());
        // Typing makes the results active again, so stores left over from the old term would now
        // be visible.
        type(QStringLiteral("G"));
        // Typing sends no search, so the one entry is the search for the old term. Waiting for it
        // makes sure that in the delayed case the answer has come in before the list is checked.
        ASSERT_TRUE(runUntil([&] { return requestsTo("/rest/stores/search").size() == 1; }));
        settle();
        EXPECT_TRUE(results()->storeInfoData().empty());
        type(QString());
    }
}

// Every region opens, one without stores too: its count says what the list will hold.
TEST_F(StoreRegionsTest, ARegionOpensItsStores)
{
    // forRow() takes the row first and the section second: (0, 1) is the first Austrian region,
    // 22, and (0, 2) the Swiss one, 97.
    const struct {
        IndexPath row;
        QString title;
        int regionId;
        QList<qint64> stores;
    } cases[] = {
        {IndexPath::forRow(0, 1), "Tirol", 22, {2201}},
        {IndexPath::forRow(0, 2), QStringLiteral("Zürich"), 97, {815}},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        table()->layoutIfNeeded();
        const std::string path = "/rest/stores/region/" + std::to_string(c.regionId);
        screen->didSelectRowAtIndexPath(*table(), c.row);
        auto* stores = qobject_cast<MZRStoreInfoTableViewController*>(navigation->topViewController());
        ASSERT_TRUE(stores);
        EXPECT_EQ(stores->title(), c.title);
        EXPECT_FALSE(stores->hasLegendInFooter());
        EXPECT_FALSE(stores->hasLoadMoreButtonInFooter());
        ASSERT_TRUE(runUntil([&] { return requestsTo(path).size() == 1; }));
        settle();
        EXPECT_EQ(storeIds(*stores), c.stores);
        // Going back lets the regions screen appear again, which starts a new load; the next round
        // must not pick a row before that load has ended.
        navigation->popViewController(false);
        ASSERT_TRUE(loaded());
    }
}

} // namespace
