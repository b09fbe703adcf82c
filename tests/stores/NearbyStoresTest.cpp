/*
 * Runs the nearby stores list in a window against a local backend and checks what the list, its
 * footer, the alerts and the toasts show when a load succeeds, fails or is overtaken. A load first
 * asks the shared location manager for a place, then the backend for stores. Tests therefore steer
 * it by swapping that manager and by adding backend faults before the load starts. show() starts
 * the first load and loaded() waits for a load to end. The shared manager outlives a test, so the
 * fixture puts the earlier one back.
 */
#include "ServiceTestSupport.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "InstalledTheme.h"
#include "MZRArrayTableViewDataSource.h"
#include "MZRBackendService.h"
#include "MZRErrorTypes.h"
#include "MZRFooterView.h"
#include "MZRGeoLocationManager.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoGeoLocationTableViewController.h"
#include "MZRSystemGeoLocationManager.h"
#include "MZRToastView.h"
#include "MZRViewControllerActivityIndicator.h"
#include "StoreFixtures.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

using platform::Error;
using platform::location::Coordinate;
using servicetest::ServiceTest;

namespace {

const Coordinate kMuenster(51.96, 7.63);

// Answers only when told to; a newer request ends the older with neither place nor error.
class HeldLocationManager : public MZRGeoLocationManager {
public:
    void requestCurrentGeoLocationWithCompletion(Completion completion) override
    {
        // The older completion is copied into the posted call, so it still runs after `pending` is
        // overwritten below. It is posted and not called here, so no completion runs inside a
        // request.
        if (pending)
            platform::dispatchMainAsync([old = pending] { old(Coordinate(), Error()); });
        pending = std::move(completion);
        ++requests;
    }
    void answer(const Coordinate& coordinate)
    {
        // Needs a pending request: the completion is posted without a check for an empty one.
        auto completion = std::move(pending);
        // A moved-from completion may still hold something, so it is cleared by hand. Otherwise a
        // later request could end this one a second time.
        pending = nullptr;
        platform::dispatchMainAsync([completion, coordinate] { completion(coordinate, Error()); });
    }
    Completion pending;
    int requests = 0;
};

class NearbyStoresTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Setting a manager returns the one it replaces, which TearDown needs. The fixed place
        // lets a load reach the backend unless a test swaps the manager.
        previousManager = MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
    }
    void TearDown() override
    {
        MZRGeoLocationManager::setSharedLocationManager(previousManager);
        ServiceTest::TearDown();
    }

    void locateWith(std::shared_ptr<MZRGeoLocationManager> manager)
    {
        MZRGeoLocationManager::setSharedLocationManager(std::move(manager));
    }

    // Shows the list, which starts its first load.
    void show()
    {
        list = new MZRStoreInfoGeoLocationTableViewController;
        window.setRootViewController(new platform::ui::NavigationController(list));
        window.makeKeyAndVisible();
    }

    // False when the wait gives up, and then settle() is skipped. On success settle() lets the
    // events that follow the load run, and the comma makes the result true, so a test can assert
    // on the whole.
    bool loaded() { return storetests::waitFor(home.clock(), [&] { return !list->isLoading(); }) && (settle(), true); }

    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const QVariant& row : list->dataSource()->displayData())
            ids << row.value<std::shared_ptr<MZRStoreInfo>>()->storeId().toLongLong();
        return ids;
    }
    QList<GVKFloatingAlert> alerts() const { return list->floatingAlertsViewController()->floatingAlerts(); }
    // The number of stores asked for in the latest request, as sent in the query; empty when no
    // request was made.
    QString lastMaximum() const
    {
        const auto requests = requestsTo("/rest/stores/nearby");
        return requests.empty() ? QString() : servicetest::queryOf(requests.back()).value("maxantworten");
    }
    int toasts() const { return window.findChildren<MZRToastView*>().size(); }
    QStringList toastTitles() const
    {
        QStringList titles;
        for (const MZRToastView* toast : window.findChildren<MZRToastView*>())
            titles << toast->title();
        return titles;
    }

    std::shared_ptr<MZRGeoLocationManager> previousManager;
    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    MZRStoreInfoGeoLocationTableViewController* list = nullptr;
};

TEST_F(NearbyStoresTest, LoadsThreeMoreEachTimeAndOffersMoreWhileAnswersAreFull)
{
    show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastMaximum(), "3");
    EXPECT_EQ(shownIds(), (QList<qint64>{4711, 4712, 123})) << "nearest first";
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());
    EXPECT_FALSE(list->footerView()->isHidden());
    EXPECT_TRUE(list->tableView()->isScrollEnabled());

    // Each press raises the number asked for by three and asks for the whole list again: 3, 6, 9,
    // 12.
    list->footerView()->loadMore();
    EXPECT_TRUE(list->footerView()->showsActivityIndicator()) << "stores shown: the footer spins";
    EXPECT_FALSE(list->tableView()->isScrollEnabled());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastMaximum(), "6");
    EXPECT_EQ(shownIds().size(), 6);
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());

    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastMaximum(), "9");
    EXPECT_EQ(shownIds().size(), 9);
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());

    // The local backend has ten stores: an answer short of twelve ends the growing.
    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(lastMaximum(), "12");
    EXPECT_EQ(shownIds().size(), 10);
    EXPECT_FALSE(list->footerView()->showsLoadMoreButton());
    EXPECT_FALSE(list->footerView()->showsActivityIndicator());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(NearbyStoresTest, AnEmptyListSaysWhyThereAreNoStores)
{
    // A case without a title leaves the title unchecked. `buttons` is the number of actions
    // expected on the alert; 0 also means there is no retry to test.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString title;
        QString message;
        int buttons;
    };
    const QString offlineMessage = platform::localizedString("offline_no_connection_message");
    const QList<Case> cases{
        {"network failure", [&] { backend.addFault({.path = "/rest/stores/nearby", .count = -1, .drop = true}); },
         mzr_offlineFloatingAlertWithRetryActionBlock({}).title(), offlineMessage, 1},
        // The server answered: no lost connection, and no word of the location.
        {"server failure", [&] { backend.addFault({.path = "/rest/stores/nearby", .count = -1, .status = 500}); },
         platform::localizedString("offline_no_service_title"), platform::localizedString("offline_no_service_message"), 1},
        {"JSON cut short",
         [&] { backend.addFault({.path = "/rest/stores/nearby", .count = -1, .body = R"({"inhalte": [)"}); },
         platform::localizedString("offline_no_service_title"), platform::localizedString("offline_no_service_message"), 1},
        {"location not allowed",
         [&] { locateWith(std::make_shared<MZRFixedGeoLocationManager>(Error(kMZRGeoLocationManagerErrorDomain, 2))); },
         platform::localizedString("location_service_not_allowed_title"),
         platform::localizedString("location_service_not_allowed_message"), 0},
        {"location unknown",
         [&] { locateWith(std::make_shared<MZRFixedGeoLocationManager>(Error(kMZRLocationUnknownErrorDomain, 0))); },
         QString(), platform::localizedString("location_not_available_message"), 1},
        {"no stores around",
         [&] { backend.addFault({.path = "/rest/stores/nearby", .count = -1, .body = R"({"inhalte": []})"}); },
         QString(), platform::localizedString("location_not_available_message"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearFaults();
        // The defaults come before arrange(), because a location case leaves its failing manager
        // behind and would spoil the next pass.
        locateWith(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
        c.arrange();
        show();
        ASSERT_TRUE(loaded());
        EXPECT_TRUE(shownIds().isEmpty());
        ASSERT_EQ(alerts().size(), 1);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(alerts()[0].title(), c.title);
        }
        EXPECT_EQ(alerts()[0].message(), c.message);
        EXPECT_EQ(alerts()[0].actions().size(), c.buttons);
        EXPECT_TRUE(list->footerView()->isHidden());
        EXPECT_TRUE(list->tableView()->isScrollEnabled());
        if (c.buttons == 0)
            continue;
        // The retry asks again; a success clears the alert.
        backend.clearFaults();
        // Both possible causes are removed, as the loop does not know which one the case set up.
        locateWith(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
        list->floatingAlertsViewController()->performFloatingAlertAction(alerts()[0].actions()[0]);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(shownIds().size(), 3);
        EXPECT_TRUE(alerts().isEmpty());
    }
}

TEST_F(NearbyStoresTest, TheNotAllowedAlertOffersSettingsOnlyWhereTheDesktopHasThem)
{
    // Makes the scheme of the settings address count as openable while `scope` lives. With it the
    // alert has one button, where the same alert in the test above has none. The error code is 1
    // here and 2 there; both give the not allowed title.
    storetests::OpenerScope scope({QUrl(platform::ui::Application::openSettingsURLString()).scheme()});
    locateWith(std::make_shared<MZRFixedGeoLocationManager>(Error(kMZRGeoLocationManagerErrorDomain, 1)));
    show();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].title(), platform::localizedString("location_service_not_allowed_title"));
    ASSERT_EQ(alerts()[0].actions().size(), 1);
    EXPECT_EQ(alerts()[0].actions()[0]->title(), platform::localizedString("generic_button_title_open_settings"));
}

TEST_F(NearbyStoresTest, AFailedLoadMoreKeepsTheStores)
{
    show();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(shownIds().size(), 3);

    // Offline: a toast, the stores and the button stay; the next press asks for three more again.
    backend.addFault({.path = "/rest/stores/nearby", .count = -1, .drop = true});
    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_EQ(toasts(), 1);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());
    EXPECT_FALSE(list->footerView()->isHidden());

    backend.clearFaults();
    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    // The failed press had already raised the number to 6 and it was not taken back, so this one
    // asks for 9 and not for 6 again.
    EXPECT_EQ(lastMaximum(), "9");

    // The server's fault: a toast that says so, the stores and the button stay. A toast
    // still shown would keep the next one out.
    for (MZRToastView* toast : window.findChildren<MZRToastView*>()) {
        // findChildren returns a list of its own, so taking toasts out of the window does not
        // disturb the loop. deleteLater leaves the deletion itself to the event loop.
        toast->removeFromSuperview();
        toast->deleteLater();
    }
    backend.addFault({.path = "/rest/stores/nearby", .count = -1, .status = 500});
    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds().size(), 9);
    ASSERT_FALSE(toastTitles().isEmpty());
    EXPECT_EQ(toastTitles().constLast(), platform::localizedString("offline_no_service_title"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());
    backend.clearFaults();

    // Any other failure: nothing to see, the stores stay, the button goes.
    locateWith(std::make_shared<MZRFixedGeoLocationManager>(Error(kMZRLocationUnknownErrorDomain, 0)));
    // Unlike the two backend failures above, a failure to find the place takes the button away, so
    // the footer offers no further try.
    list->footerView()->loadMore();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds().size(), 9);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(list->footerView()->showsLoadMoreButton());
}

TEST_F(NearbyStoresTest, ASupersededLoadShowsNothing)
{
    auto held = std::make_shared<HeldLocationManager>();
    locateWith(held);
    show();
    ASSERT_TRUE(list->isLoading());
    // The held manager now ends the first load's request with neither place nor error and keeps
    // the second one's.
    list->reloadData(); // a second load before the first had a place
    EXPECT_EQ(held->requests, 2);
    settle();
    EXPECT_TRUE(alerts().isEmpty()) << "the first load's end is no failure";
    EXPECT_TRUE(list->isLoading());

    held->answer(kMuenster);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(NearbyStoresTest, ALoadEndedByAnotherScreensRequestStopsWaitingAndCanBeRetried)
{
    // Another screen (the picker over an article page) asks for the place while the list waits.
    const auto otherScreenAsks = [] {
        // Goes through the shared manager, so it replaces the request the list is waiting on. Its
        // own result does not matter here.
        MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(3, [](const auto&, const Error&) {});
    };

    // An empty list: its spinner goes and the retry alert comes, and the retry loads.
    auto held = std::make_shared<HeldLocationManager>();
    locateWith(held);
    show();
    ASSERT_TRUE(list->isLoading());
    otherScreenAsks();
    // The load ends although nobody called answer(): the replaced request came back empty. No
    // newer load of the list took over, which is what sets this apart from the superseded load
    // above.
    ASSERT_TRUE(loaded());
    const auto* spinner = MZRViewControllerActivityIndicator::existingFor(*list);
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->activityIndicator()->isAnimating());
    EXPECT_TRUE(list->tableView()->isScrollEnabled());
    EXPECT_TRUE(shownIds().isEmpty());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0].message(), platform::localizedString("location_not_available_message"));
    ASSERT_EQ(alerts()[0].actions().size(), 1);
    // The held manager would leave the retry waiting without end, so one that answers by itself
    // takes its place.
    locateWith(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
    list->floatingAlertsViewController()->performFloatingAlertAction(alerts()[0].actions()[0]);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_TRUE(alerts().isEmpty());

    // Stores shown: the footer stops spinning and keeps its button for another try.
    locateWith(held);
    // The held manager still keeps the other screen's first request. This press ends that one and
    // waits in its place, until the next call of otherScreenAsks() ends it in turn.
    list->footerView()->loadMore();
    ASSERT_TRUE(list->isLoading());
    otherScreenAsks();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(list->footerView()->showsActivityIndicator());
    EXPECT_TRUE(list->footerView()->showsLoadMoreButton());
    EXPECT_TRUE(list->tableView()->isScrollEnabled());
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(toasts(), 0);
}

TEST_F(NearbyStoresTest, ComingBackRetriesOnlyAnEmptyIdleList)
{
    // Leaves the screen empty, idle and with an alert, the state in which coming back starts a
    // load.
    locateWith(std::make_shared<MZRFixedGeoLocationManager>(Error(kMZRLocationUnknownErrorDomain, 0)));
    show();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(alerts().size(), 1);

    locateWith(std::make_shared<MZRFixedGeoLocationManager>(kMuenster));
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    EXPECT_TRUE(list->isLoading());
    // Focus changes while it loads start nothing more.
    backend.clearRequests();
    // The log was emptied while the load was still on its way to the backend, so the count of 1 is
    // that load's own request; a second load would make it 2.
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(requestsTo("/rest/stores/nearby").size(), 1u);
    EXPECT_EQ(shownIds().size(), 3);

    backend.clearRequests();
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    // Stores are shown now, so the signal starts nothing. settle() gives a wrongly started load
    // time to reach the log before it is checked.
    EXPECT_FALSE(list->isLoading());
    settle();
    EXPECT_TRUE(requestsTo("/rest/stores/nearby").empty());
}

} // namespace
