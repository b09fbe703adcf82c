/*
 * Runs the app's store requests against the local backend and checks both ends: what was sent,
 * read from the backend's record, and what callbacks, the main store, notifications and alerts
 * show afterwards. A test starts a call, runs the event loop until a flag, a counter or a
 * notification shows the answer, and only then looks at results; where no such sign is expected it
 * waits until the pipeline is quiet. Faults are set before the request they are meant for, and
 * held requests are released by hand to fix the order of answers.
 */
#include "ServiceTestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBackendService.h"
#include "MZRGeoLocationManager.h"
#include "MZRServiceAlert.h"
#include "MZRStoreInfo.h"
#include "MZRStoreRegionInfo.h"
#include "MZRWebService.h"

#include "MZRErrorTypes.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "net/URLError.h"

using platform::Error;
using platform::location::Coordinate;
using samplebackend::Fault;
using servicetest::NotificationRecorder;
using servicetest::queryOf;

namespace {

// Collects the answer to one store request. The completion captures this object's address, so it
// must stay in place until the answer has come. Each request takes a fresh object, because `done`
// stays true and a second wait on it would end at once.
struct StoresResult {
    bool done = false;
    std::vector<std::shared_ptr<MZRStoreInfo>> stores;
    Error error;

    MZRStoresCompletion completion()
    {
        return [this](const std::vector<std::shared_ptr<MZRStoreInfo>>& s, const Error& e) {
            done = true;
            stores = s;
            error = e;
        };
    }
    // Keeps the order of the answer, so a comparison with a list checks the sorting as well as the
    // content.
    QList<qint64> ids() const
    {
        QList<qint64> list;
        for (const auto& store : stores)
            list << store->storeId().toLongLong();
        return list;
    }
};

// A record made on the device with just a number and a name. The name Filiale 4712 differs from
// the one the backend sends for 4712, which lets a test tell a local record from a fetched one.
std::shared_ptr<MZRStoreInfo> storeWithId(qint64 id)
{
    auto store = std::make_shared<MZRStoreInfo>();
    store->setStoreId(id);
    store->setValueForKey("name", QStringLiteral("Filiale %1").arg(id));
    return store;
}

// Gives 0 when there is no main store, so a comparison with an expected number fails plainly
// instead of reading through a null pointer.
qint64 mainStoreId()
{
    const auto store = MZRStoreInfo::mainStore();
    return store ? store->storeId().toLongLong() : 0;
}

// Alerts land in a list instead of being presented, so a test can also check that none was raised.
class StoreServicesTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        previousPresenter = MZRServiceAlert::setPresenter([this](const MZRServiceAlert& alert) { alerts.push_back(alert); });
    }
    // The presenter captures this fixture and has to be replaced before the fixture is gone. The
    // location manager is shared as well: one set by a test would otherwise answer in the next.
    void TearDown() override
    {
        MZRServiceAlert::setPresenter(previousPresenter);
        MZRGeoLocationManager::setSharedLocationManager(nullptr);
        ServiceTest::TearDown();
    }

    std::vector<MZRServiceAlert> alerts;
    MZRServiceAlert::Presenter previousPresenter;
};

} // namespace

TEST_F(StoreServicesTest, GeoSearchSendsALimitOnlyForAPositiveRadius)
{
    // A limit of 5000 leaves out store 123, which a radius of 0 or -1 brings back.
    const struct {
        double radius;
        QString limit; // null: not sent
        QList<qint64> stores;
    } cases[] = {
        {0, QString(), {4711, 4712, 123}},
        {5000, QStringLiteral("5000"), {4711, 4712}},
        {-1, QString(), {4711, 4712, 123}},
    };
    for (const auto& c : cases) {
        // Without this, the at(0) below would find the first round's request again.
        backend.clearRequests();
        StoresResult result;
        MZRWebService::sendStoreGeoSearchRequestWithCoordinate(Coordinate(51.96, 7.63), c.radius, 3, result.completion());
        ASSERT_TRUE(runUntil([&] { return result.done; }));
        const auto query = queryOf(requestsTo("/rest/stores/nearby").at(0));
        EXPECT_EQ(query.value("limitmeter"), c.limit) << c.radius;
        // QString treats null and empty as equal, so the comparison above would also pass for an
        // empty limitmeter. Only this line proves that the parameter was left out.
        EXPECT_EQ(query.contains("limitmeter"), !c.limit.isNull()) << c.radius;
        EXPECT_EQ(query.value("breitengrad"), "51.96");
        EXPECT_EQ(query.value("laengengrad"), "7.63");
        EXPECT_EQ(query.value("maxantworten"), "3");
        EXPECT_EQ(result.ids(), c.stores) << c.radius;
    }
}

TEST_F(StoreServicesTest, TextSearchAsksForAtMostAHundredStores)
{
    StoresResult result;
    MZRBackendService::storeSearchRequestWithSearchTerm(QStringLiteral("Münster & Co"), result.completion());
    ASSERT_TRUE(runUntil([&] { return result.done; }));
    const auto query = queryOf(requestsTo("/rest/stores/search").at(0));
    EXPECT_EQ(query.value("maxantworten"), "100");
    // Sent unencoded, the ampersand would end the value after "Münster " and start another
    // parameter.
    EXPECT_EQ(query.value("suchtext"), "Münster & Co") << "the term stays one query value";
    EXPECT_TRUE(result.stores.empty());

    StoresResult found;
    MZRBackendService::storeSearchRequestWithSearchTerm(QStringLiteral("münster"), found.completion());
    ASSERT_TRUE(runUntil([&] { return found.done; }));
    EXPECT_EQ(found.ids(), (QList<qint64>{4711, 4712}));
    EXPECT_EQ(found.stores[0]->centerNameOrAddress(), QStringLiteral("Münster im Einkaufszentrum Mitte"));
}

TEST_F(StoreServicesTest, RegionsAndTheStoresOfOne)
{
    bool done = false;
    std::vector<std::shared_ptr<MZRStoreRegionInfo>> regions;
    MZRBackendService::numberOfStoresByRegionWithCompletion([&](const auto& r, const Error& error) {
        EXPECT_FALSE(error);
        regions = r;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_EQ(regions[2]->name(), "Niedersachsen");

    StoresResult inRegion;
    MZRBackendService::storesInRegionWithId(QStringLiteral("6"), inRegion.completion());
    ASSERT_TRUE(runUntil([&] { return inRegion.done; }));
    EXPECT_EQ(inRegion.ids(), (QList<qint64>{123, 610}));
}

// Each region's count is the number of stores its own request lists, and each lies in
// one of the shop's countries.
TEST_F(StoreServicesTest, ARegionIsAskedForByItsNumberOnly)
{
    // The type of the variant decides, not whether it could be converted: 12 and 12.0 both give
    // "12", while the string "12" gives the empty text.
    const struct {
        QVariant id;
        QString text;
    } cases[] = {{qint64(12), "12"}, {12.0, "12"}, {QVariant(), ""}, {QStringLiteral("12"), ""}};
    for (const auto& c : cases) {
        MZRStoreRegionInfo region;
        region.setRegionId(c.id);
        EXPECT_EQ(region.regionIdText(), c.text) << c.id.toString().toStdString();
        EXPECT_FALSE(region.regionIdText().isNull()) << "a null text would be taken for no question at all";
    }
}

TEST_F(StoreServicesTest, EachRegionCountsTheStoresItListsInAShopCountry)
{
    bool done = false;
    std::vector<std::shared_ptr<MZRStoreRegionInfo>> regions;
    MZRBackendService::numberOfStoresByRegionWithCompletion([&](const auto& r, const Error&) {
        regions = r;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(regions.empty());
    for (const auto& region : regions) {
        StoresResult inRegion;
        // The count comes with the list of regions and the stores from a request for each region,
        // so the two answers check each other.
        MZRBackendService::storesInRegionWithId(region->regionId().toString(), inRegion.completion());
        ASSERT_TRUE(runUntil([&] { return inRegion.done; }));
        EXPECT_EQ(region->numberOfStores().toInt(), int(inRegion.stores.size())) << region->name().toStdString();
        EXPECT_TRUE(QStringList({"DE", "AT", "CH"}).contains(region->countryIdentifier())) << region->name().toStdString();
    }
}

TEST_F(StoreServicesTest, OneStoreByIdAndNoIdAnswersAtOnce)
{
    bool answered = false;
    // A null id counts as no question: the callback runs before the call returns, with neither a
    // store nor an error. An id that is empty but not null is refused with an error instead, as
    // the next test shows.
    MZRBackendService::storeInformationForStoreId(QString(), [&](const std::shared_ptr<MZRStoreInfo>& store, const Error& error) {
        EXPECT_FALSE(store);
        EXPECT_FALSE(error);
        answered = true;
    });
    EXPECT_TRUE(answered) << "within the call";

    std::shared_ptr<MZRStoreInfo> store;
    bool done = false;
    MZRBackendService::storeInformationForStoreId(QStringLiteral("4711"), [&](const std::shared_ptr<MZRStoreInfo>& s, const Error&) {
        store = s;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->name(), "Buchhandlung Prinzipalmarkt");
    // One recorded request for both calls shows that the null id sent nothing.
    EXPECT_EQ(backend.requests().size(), 1u);
}

// Ids from outside (app URLs, answers) never reshape a request: anything but digits is
// refused before a request goes out.
TEST_F(StoreServicesTest, IdsThatAreNoNumbersAreRefusedWithoutARequest)
{
    // The empty text is not null and so counts as an id, and a bad one. The last entry is made of
    // Arabic-Indic digits, which are digits to Unicode but not to a request path.
    for (const QString& id : {QStringLiteral("4711/../1"), QStringLiteral("12?x=1"), QStringLiteral("1#a"), QStringLiteral(""),
                              QStringLiteral(".."), QStringLiteral("%2F"), QStringLiteral("١٢")}) {
        std::vector<Error> errors;
        MZRBackendService::storesInRegionWithId(id, [&](const auto&, const Error& error) { errors.push_back(error); });
        MZRBackendService::storeInformationForStoreId(id, [&](const auto&, const Error& error) { errors.push_back(error); });
        // This asks the web service itself, because MZRBackendService answers an empty store
        // number without an error, as AvailabilityInOneStore shows.
        MZRWebService::availabilityOfArticleWithId("1001", "9783000010010", id, [&](const QJsonValue&, const Error& error) {
            errors.push_back(error);
        });
        // The callbacks hold a reference to this round's vector, so all three have to answer
        // before the round ends.
        ASSERT_TRUE(runUntil([&] { return errors.size() == 3; })) << id.toStdString();
        for (const Error& error : errors)
            EXPECT_EQ(error.code(), platform::net::URLErrorBadURL) << id.toStdString();
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(StoreServicesTest, StoresNearTheDeviceOrTheReasonThereAreNone)
{
    // A manager with a fixed place stands in for the device's position, so the nearby request has
    // known coordinates. No radius is given on this path, hence no limitmeter.
    MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(Coordinate(51.96, 7.63)));
    StoresResult near;
    MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(2, near.completion());
    ASSERT_TRUE(runUntil([&] { return near.done; }));
    EXPECT_EQ(near.ids(), (QList<qint64>{4711, 4712}));
    const auto query = queryOf(requestsTo("/rest/stores/nearby").at(0));
    EXPECT_FALSE(query.contains("limitmeter"));
    EXPECT_EQ(query.value("maxantworten"), "2");

    // From here on nothing may be sent: the check for an empty record at the end covers both the
    // denied and the replaced request.
    backend.clearRequests();
    const Error denied(kMZRGeoLocationManagerErrorDomain, 2);
    MZRGeoLocationManager::setSharedLocationManager(std::make_shared<MZRFixedGeoLocationManager>(denied));
    StoresResult none;
    MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(2, none.completion());
    ASSERT_TRUE(runUntil([&] { return none.done; }));
    EXPECT_TRUE(none.stores.empty());
    // The location error is wrapped. The outer error carries the backend service's domain with
    // code 4, and the original stays under UnderlyingErrorKey, where a caller can still tell a
    // denied permission from other reasons.
    EXPECT_EQ(none.error.domain(), kMZRBackendServiceErrorDomain);
    EXPECT_EQ(none.error.code(), 4);
    const Error underlying = none.error.userInfo().value(Error::UnderlyingErrorKey).value<Error>();
    EXPECT_EQ(underlying, denied);
    EXPECT_TRUE(mzr_isLocationNotAllowedError(underlying));
    EXPECT_FALSE(MZRBackendService::isCancelledLocationRequestError(none.error));

    // A provider that ends a request without place or error (a newer request replaced it).
    struct SupersedingManager : MZRGeoLocationManager {
        void requestCurrentGeoLocationWithCompletion(Completion completion) override
        {
            // Answers through the main queue, after the call has returned. The completion is
            // copied into the closure because the parameter is gone by then.
            platform::dispatchMainAsync([completion] { completion(Coordinate(), Error()); });
        }
    };
    MZRGeoLocationManager::setSharedLocationManager(std::make_shared<SupersedingManager>());
    StoresResult replaced;
    MZRBackendService::storeInformationForCurrentLocationWithMaxNumberOfResults(2, replaced.completion());
    ASSERT_TRUE(runUntil([&] { return replaced.done; }));
    EXPECT_TRUE(replaced.stores.empty());
    // Neither a place nor an error reaches the caller as an error of its own kind. It has to be
    // told apart from a denied permission and from a network failure, as nothing went wrong that a
    // user would need to hear about.
    EXPECT_TRUE(MZRBackendService::isCancelledLocationRequestError(replaced.error));
    EXPECT_FALSE(mzr_isNetworkError(replaced.error));
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(StoreServicesTest, AvailabilityInOneStore)
{
    // Availability 3 means no statement. An unknown word leads there too but keeps the stock that
    // came with it, as the row for store 4712 shows with 3 and a stock of 2. An invalid QVariant
    // is an unknown stock, which differs from the known stock of 0 in the second row.
    const struct {
        QString articleId;
        QString ean;
        QString store;
        int availability;
        QVariant stock;
        int errorCode;
    } cases[] = {
        {"1001", "9783000010010", "4711", 1, 1, 0},     // "gelb"
        {"1002", "9783000010027", "4711", 2, 0, 0},     // "rot"
        {"1001", "9783000010010", "4712", 3, 2, 0},     // a word the app does not know
        {"2001", "9783000020019", "4711", 0, 5, 0},     // "gruen"
        {"1001", "", "4711", 3, QVariant(), 3},         // no EAN: no statement, nothing is asked
        {"", "9783000010010", "4711", 3, QVariant(), 3}, // no article id
        {"1001", "9783000010010", "", 3, QVariant(), 0}, // a store record without a number
    };
    for (const auto& c : cases) {
        backend.clearRequests();
        bool done = false;
        int availability = -1;
        QVariant stock;
        Error error;
        MZRBackendService::availabilityOfArticleWithId(c.articleId, c.ean, c.store, [&](int a, const QVariant& s, const Error& e) {
            availability = a;
            stock = s;
            error = e;
            done = true;
        });
        // This holds for the rows that send no request as well, so a caller can rely on its own
        // code after the call running before the answer.
        EXPECT_FALSE(done) << "never inside the call";
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(availability, c.availability) << c.ean.toStdString() << " " << c.store.toStdString();
        EXPECT_EQ(stock.toInt(), c.stock.toInt());
        // toInt() gives 0 for an invalid QVariant, the same as for a stock of 0, so validity needs
        // a comparison of its own.
        EXPECT_EQ(stock.isValid(), c.stock.isValid());
        EXPECT_EQ(error.code(), c.errorCode);
        // Three outcomes: a missing article id or EAN is an error without a request, a missing
        // store number is no error and no request either, and the remaining rows must have asked
        // with both values in the query.
        if (c.errorCode) {
            EXPECT_EQ(error.domain(), kMZRBackendServiceErrorDomain);
            EXPECT_TRUE(error.userInfo().isEmpty());
            EXPECT_TRUE(backend.requests().empty());
        } else if (c.store.isEmpty()) {
            EXPECT_TRUE(backend.requests().empty());
        } else {
            const auto query = queryOf(requestsTo(("/rest/availability/store/" + c.store).toStdString()).at(0));
            EXPECT_EQ(query.value("artikelid"), c.articleId);
            EXPECT_EQ(query.value("ean"), c.ean);
        }
    }

    // The same question was answered with 1 in the table above. With the 404 it must give 3
    // together with an error, so a failure does not read as a statement about the article.
    backend.addFault(Fault{"/rest/availability/store/4711", "", 1, 404});
    bool done = false;
    int availability = -1;
    Error error;
    MZRBackendService::availabilityOfArticleWithId("1001", "9783000010010", "4711", [&](int a, const QVariant& stock, const Error& e) {
        availability = a;
        error = e;
        EXPECT_FALSE(stock.isValid());
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(availability, 3) << "a failed request makes no statement";
    EXPECT_TRUE(error);
}

TEST_F(StoreServicesTest, SettingTheMainStoreWhileLoggedOutStaysOnTheDevice)
{
    NotificationRecorder changes(MZRMainStoreChangeNotification);
    // Moves the clock off its starting time, so a stamp left from the start would not pass. The
    // stamp must equal the virtual clock exactly, which a running clock would hardly allow.
    home.clock().advance(1234);
    bool answered = false;
    MZRBackendService::setUserMainStore(storeWithId(4711), [&](bool success, const Error& error) {
        EXPECT_TRUE(success);
        EXPECT_FALSE(error);
        answered = true;
    });
    EXPECT_TRUE(answered) << "within the call";
    EXPECT_EQ(mainStoreId(), 4711);
    EXPECT_EQ(home.defaults().dateForKey(kMZRLastMainStoreUpdateDate), home.clock().now());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.last().userInfo.value("storeInfo").value<std::shared_ptr<MZRStoreInfo>>()->storeId().toInt(), 4711);
    // Lets whatever the call may have queued run first; otherwise a request sent a moment later
    // would escape the check below.
    settle();
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(StoreServicesTest, AStoreWithoutANumberNeverBecomesTheMainStore)
{
    // Gives the rounds a store to keep. With none set, an unchanged 0 would prove little.
    MZRBackendService::setUserMainStore(storeWithId(4711), {});
    // The logged-out round has to come first, since the login lasts for the rest of the test.
    for (const bool loggedIn : {false, true}) {
        if (loggedIn) {
            ASSERT_TRUE(login());
        }
        // One id is missing and the other is a number written as text. The text "4712" names a
        // real store and is refused all the same: the type counts, as with region ids.
        for (const QVariant& id : {QVariant(), QVariant(QStringLiteral("4712"))}) {
            // Requests that follow a login must be over before the record is cleared and the
            // current store noted, or they would be charged to the call below.
            settle();
            backend.clearRequests();
            const qint64 before = mainStoreId();
            NotificationRecorder changes(MZRMainStoreChangeNotification);
            auto store = storeWithId(0);
            store->setStoreId(id);
            bool answered = false;
            MZRBackendService::setUserMainStore(store, [&](bool success, const Error& error) {
                EXPECT_FALSE(success);
                EXPECT_EQ(error.domain(), kMZRBackendServiceErrorDomain);
                answered = true;
            });
            // Unlike a successful change while logged out, which answers within the call, a
            // refusal comes later through the event loop.
            EXPECT_FALSE(answered) << "never inside the call";
            ASSERT_TRUE(runUntil([&] { return answered; }));
            EXPECT_EQ(mainStoreId(), before) << "logged in: " << loggedIn;
            EXPECT_NE(before, 0);
            EXPECT_EQ(changes.count(), 0);
            EXPECT_TRUE(backend.requests().empty());
        }
    }
}

TEST_F(StoreServicesTest, SettingTheMainStoreWhileLoggedInGoesToTheAccountFirst)
{
    ASSERT_TRUE(login());
    // Set before the recorder exists, so a notification from this line is not counted.
    MZRStoreInfo::setMainStore(storeWithId(123));
    NotificationRecorder changes(MZRMainStoreChangeNotification);

    // The fault is used up by one PUT, so the second attempt for the same store goes through.
    backend.addFault(Fault{"/rest/de/mainstore/4711", "PUT", 1, 500});
    bool done = false;
    // Starts as true so that the check for false proves the callback delivered it.
    bool succeeded = true;
    Error failure;
    MZRBackendService::setUserMainStore(storeWithId(4711), [&](bool success, const Error& error) {
        succeeded = success;
        failure = error;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(failure);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(mainStoreId(), 123) << "a failed account update leaves the local store";

    done = false;
    MZRBackendService::setUserMainStore(storeWithId(4711), [&](bool success, const Error&) {
        succeeded = success;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(mainStoreId(), 4711);
    EXPECT_EQ(changes.count(), 1);
    const auto puts = requestsTo("/rest/de/mainstore/4711");
    // One failed and one successful PUT. A resend after the 500 would make it three.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[1].method, "PUT");
    EXPECT_TRUE(puts[1].body.empty());
    // The store number travels in the path and the body stays empty. rfind with position 0 looks
    // at the start only, so 0 means the header begins with "Bearer ".
    EXPECT_EQ(puts[1].header("Authorization").rfind("Bearer ", 0), 0u);
}

// Two stores chosen in turn: the account's answer to the first, coming last, does not undo
// the second.
TEST_F(StoreServicesTest, TheLastMainStoreChosenStandsWhicheverAnswerComesLast)
{
    ASSERT_TRUE(login());
    backend.addFault(Fault{.path = "/rest/de/mainstore/4711", .method = "PUT", .count = 1, .hold = true});
    int answered = 0;
    MZRBackendService::setUserMainStore(storeWithId(4711), [&](bool, const Error&) { ++answered; });
    // Waits until the first PUT has reached the backend and is held there. Without this the second
    // choice could overtake it before it was sent, and the order under test would not arise.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/rest/de/mainstore/4711") == 1; }));
    MZRBackendService::setUserMainStore(storeWithId(4712), [&](bool, const Error&) { ++answered; });
    // With the first PUT held, this one answer can only be the second choice's.
    ASSERT_TRUE(runUntil([&] { return answered == 1; }));
    ASSERT_EQ(mainStoreId(), 4712);
    backend.releaseHeldRequests();
    // Both callbacks write to a local counter, so the late one must have run before the test ends.
    ASSERT_TRUE(runUntil([&] { return answered == 2; }));
    EXPECT_EQ(mainStoreId(), 4712);
}

TEST_F(StoreServicesTest, ARefreshAdoptsTheAccountsMainStore)
{
    MZRStoreInfo::setMainStore(storeWithId(4711));
    ASSERT_TRUE(login()); // the account names 4712
    NotificationRecorder changes(MZRMainStoreChangeNotification);
    // The refresh takes no callback, so the notification is the sign that it is done. The name
    // checked below can only come from the backend: storeWithId(4712) would have called it Filiale
    // 4712.
    MZRBackendService::updateMainStoreMetadata();
    ASSERT_TRUE(runUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(mainStoreId(), 4712);
    EXPECT_EQ(MZRStoreInfo::mainStore()->name(), "Buchhandlung am Bahnhof") << "the whole record, not only the id";
    EXPECT_EQ(changes.last().userInfo.value("storeInfo").value<std::shared_ptr<MZRStoreInfo>>()->storeId().toInt(), 4712);
    EXPECT_TRUE(alerts.empty());
}

// The main store goes only when the store service says it no longer exists; a missing
// service or a failure keeps it.
TEST_F(StoreServicesTest, OnlyADefiniteAnswerRemovesTheMainStore)
{
    // The status alone does not decide. Store 5 is unknown to the backend and is removed, while
    // the 404 set up for 4711 comes with a body and counts as a failure, so the store stays. The
    // dropped connection is set for two requests, so that a resend fails as well.
    const struct {
        const char* name;
        qint64 store;
        std::function<void()> arrange;
        bool removed;
    } cases[] = {
        {"empty answer", 999, [] {}, true},
        {"not found", 5, [] {}, true},
        {"failure with a body", 4711, [this] { backend.addFault(Fault{"/rest/stores/info/4711", "", 1, 404}); }, false},
        {"refused", 4711, [this] { backend.addFault(Fault{"/rest/stores/info/4711", "", 1, 403}); }, false},
        {"dropped", 4711, [this] { backend.addFault(Fault{"/rest/stores/info/4711", "", 2, 0, 0, "", "application/json", false, true}); }, false},
        // A record that is not the store asked for would strip the main store of its number.
        {"a record with its number as text", 4711,
         [this] { backend.addFault(Fault{"/rest/stores/info/4711", "", 1, 200, 0, R"({"sapFilialnummer":"4711","name":"X"})"}); }, false},
        {"another store's record", 4711,
         [this] { backend.addFault(Fault{"/rest/stores/info/4711", "", 1, 200, 0, R"({"sapFilialnummer":4712,"name":"X"})"}); }, false},
        // Last: the bootstrap stays without the service.
        {"no store service", 5, [this] { removeServiceFromBootstrap("restStoreInfoURL"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRStoreInfo::setMainStore(storeWithId(c.store));
        alerts.clear();
        c.arrange();
        NotificationRecorder changes(MZRMainStoreChangeNotification);
        MZRBackendService::updateMainStoreMetadata();
        // The cases that keep the store send no notification, so there is nothing to wait for but
        // a quiet pipeline.
        settle();
        if (c.removed) {
            EXPECT_FALSE(MZRStoreInfo::mainStore());
            ASSERT_EQ(changes.count(), 1);
            // The key is left out when the store is removed, so a listener has to test for it
            // before reading a store.
            EXPECT_FALSE(changes.last().userInfo.contains("storeInfo"));
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, platform::localizedString("response_error_main_store_vanished"));
            EXPECT_TRUE(alerts[0].message.isEmpty());
        } else {
            EXPECT_EQ(mainStoreId(), c.store);
            EXPECT_EQ(changes.count(), 0);
            EXPECT_TRUE(alerts.empty());
        }
        // Several cases ask for the same path, and a fault left unused would strike the next one.
        backend.clearFaults();
    }
}

// A refresh of the main store that answers after the user chose another store leaves the
// choice alone: neither the old store back nor, for a store gone, the choice removed.
TEST_F(StoreServicesTest, ARefreshAnsweredAfterTheUserChoseAnotherStoreLeavesTheChoice)
{
    // Store 4711 still exists, so its late answer could bring it back; 999 is answered as gone, so
    // its late answer could remove the new choice and raise the alert.
    for (const qint64 old : {qint64(4711), qint64(999)}) {
        SCOPED_TRACE(old);
        MZRStoreInfo::setMainStore(storeWithId(old));
        alerts.clear();
        const std::string path = "/rest/stores/info/" + std::to_string(old);
        backend.addFault(Fault{.path = path, .hold = true});
        MZRBackendService::updateMainStoreMetadata();
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(path) == 1; }));
        // Nobody is logged in here, so the choice takes effect within the call and stands before
        // the held answer is released.
        MZRBackendService::setUserMainStore(storeWithId(4712), nullptr);
        backend.releaseHeldRequests();
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(path) == 0; }));
        // A request closed at the backend is not yet an answer dealt with in the app. settle()
        // runs that part too, without which the checks could pass too early.
        settle();
        EXPECT_EQ(mainStoreId(), 4712);
        EXPECT_TRUE(alerts.empty());
        backend.clearFaults();
    }
}

// The store picked for availability checks outlives a refresh that finds the same main
// store, at every start and at the locator's appearance; a new main store drops it.
TEST_F(StoreServicesTest, TheStorePickedForChecksOutlivesARefreshOfTheSameMainStore)
{
    const struct {
        const char* name;
        bool loggedIn; // the account names 4712
        qint64 selected;
    } cases[] = {{"the same store", false, 610}, {"the account's other store", true, 4712}};
    // The case without a login has to come first, as the login of the second one stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MZRStoreInfo::setMainStore(storeWithId(4711));
        MZRArchivedUserSettings().setSelectedTemporaryStore(storeWithId(610));
        if (c.loggedIn) {
            ASSERT_TRUE(login());
        }
        // Those the notification wakes ask for the store to check in.
        QList<qint64> seen;
        int observer = 0;
        // Asks for the selected store from inside the notification, so the pick must already be
        // dropped when listeners are woken, not shortly after. The address of the local int merely
        // serves as the observer's identity.
        platform::NotificationCenter::defaultCenter().addObserver(&observer, MZRMainStoreChangeNotification,
                                                                 [&seen](const platform::Notification&) {
                                                                     seen << MZRStoreInfo::selectedStore()->storeId().toLongLong();
                                                                 });
        MZRBackendService::updateMainStoreMetadata();
        const bool notified = runUntil([&] { return !seen.isEmpty(); });
        // Removed before the assertion, because a failed ASSERT leaves the test at once and would
        // leave behind an observer that refers to a dead local list.
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        ASSERT_TRUE(notified);
        // Comparing the whole list also shows that the refresh notified exactly once by then, even
        // where the main store stayed the same.
        EXPECT_EQ(seen, QList<qint64>{c.selected});
        EXPECT_EQ(MZRStoreInfo::selectedStore()->storeId().toLongLong(), c.selected);
    }
}

TEST_F(StoreServicesTest, ARefreshIsDueWithoutAStampOrOnceTheIntervalHasPassed)
{
    MZRStoreInfo::setMainStore(storeWithId(4711));
    // The interval's end counts as passed: with 60 seconds asked for, a stamp 59.9 seconds old
    // sends nothing and one of exactly 60 does.
    const struct {
        double stampAge; // seconds; negative: no stamp
        bool refreshes;
    } cases[] = {{-1, true}, {30, false}, {59.9, false}, {60, true}, {3600, true}};
    for (const auto& c : cases) {
        backend.clearRequests();
        // Each round writes or removes the stamp itself, so it does not depend on what an earlier
        // refresh left. The age is taken off the virtual clock in milliseconds: 59.9 becomes
        // -59900.
        if (c.stampAge < 0)
            home.defaults().removeObjectForKey(kMZRLastMainStoreUpdateDate);
        else
            home.defaults().setObject(kMZRLastMainStoreUpdateDate, home.clock().now().addMSecs(qint64(-c.stampAge * 1000)));
        MZRBackendService::updateMainStoreMetadataIfTimeIntervalPassed(60.0);
        settle();
        EXPECT_EQ(requestsTo("/rest/stores/info/4711").size(), c.refreshes ? 1u : 0u) << c.stampAge;
    }
}
