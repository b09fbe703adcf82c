// Page views and usage events as they arrive at the local backend's tracking routes.
#include "LocalBackend.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRArticleList.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRModelEnvironment.h"
#include "MZRPageTracking.h"
#include "MZRShopArticle.h"
#include "MZRTestDebugSettings.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "analytics/PageTrackingClient.h"
#include "analytics/UsageEventReporter.h"
#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

using platform::analytics::PageTrackingClient;
using platform::analytics::UsageEventReporter;

namespace {

// These two paths double as log filters: bodiesArrivedAt() looks up recorded requests by them.
// kPagesPath is also the tail of the server URL that the environment test expects for the local
// backend.
const std::string kPagesPath = "/tracking/pages";
const std::string kEventsPath = "/tracking/events";

// Swaps the process-wide keychain, debug settings, tracking client and reporter for fresh state
// and puts the old ones back afterwards, so no test sees another's tenant or pending views. The
// aliases PageTracking and UsageEvents further down give this one fixture two suite names.
class TrackingTest : public ::testing::Test {
protected:
    // The order matters: the shared objects are replaced first, then the bootstrap is loaded, and
    // only then can a tenant be chosen, because selectMandant() searches the bootstrap's tenants.
    // If loading fails, the assertion leaves SetUp early and gtest skips the test body but still
    // runs TearDown, by which time every previous object has been saved.
    void SetUp() override
    {
        previousKeychain = platform::keychain::Keychain::setShared(platform::keychain::Keychain::makeMemory());
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        previousClient = PageTrackingClient::setShared(nullptr);
        previousReporter = UsageEventReporter::setShared(nullptr);
        MZRUserSettings::registerDefaultSettings(home.defaults(), {});
        ASSERT_TRUE(servicetest::loadLocalBootstrap(backend, [](std::function<bool()> condition) {
            return testsupport::runUntil(condition);
        }));
        selectMandant("DE");
        // Drops what loading the bootstrap has sent, so that the counts in the tests start at
        // zero.
        backend.clearRequests();
    }

    void TearDown() override
    {
        // Tracking is stopped before the shared client is exchanged, while the client the test
        // worked with is still the installed one.
        MZRPageTracking::stopTracking();
        PageTrackingClient::setShared(previousClient);
        UsageEventReporter::setShared(previousReporter);
        MZRArticleList::resetDefaultLists();
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::keychain::Keychain::setShared(previousKeychain);
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }

    // As the root tab bar does on a tenant change.
    void selectMandant(const QString& country)
    {
        // The loop does not stop at a match, so the last matching tenant would win. If none
        // matches, the tenant set before stays in place: after "DE", an unknown country would
        // still pass the null check below and fail only on the identifier. A failed assertion
        // leaves this helper, not the test that called it.
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(country))
                MZRMandant::setApplicationMandant(mandant);
        ASSERT_TRUE(MZRMandant::applicationMandant());
        ASSERT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier(country));
    }

    // The JSON bodies that reached `path`, once there are `count` of them.
    std::vector<QJsonObject> bodiesArrivedAt(const std::string& path, std::size_t count)
    {
        // Waiting for at least `count` requests and then draining the event loop gives surplus
        // requests time to show up. The result holds everything that arrived, so the callers'
        // exact size checks can notice one request too many. A timeout is recorded as a failure
        // but the bodies so far are still returned, which is why callers check the size before
        // they index.
        EXPECT_TRUE(testsupport::runUntil([&] { return backend.requestsTo(path).size() >= count; })) << path;
        testsupport::drainEvents();
        std::vector<QJsonObject> bodies;
        for (const auto& request : backend.requestsTo(path)) {
            EXPECT_EQ(request.method, "POST");
            // A body that is not a JSON object becomes an empty object here, and the callers'
            // field checks then fail on it.
            bodies.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object());
        }
        return bodies;
    }

    // The account expected in every environment but Live, whichever tenant is selected.
    static QString testAccountId() { return MZRConfiguration::defaultConfiguration().pageTrackingTestAccountId(); }

    // Declared first and so destroyed last: the backend and the saved pointers go before the
    // temporary home does. Its clock moves only when a test advances it, which makes the send
    // delay exact.
    testsupport::TemporaryHome home{true};
    testsupport::LocalBackend backend;
    std::shared_ptr<platform::keychain::Keychain> previousKeychain;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    std::shared_ptr<PageTrackingClient> previousClient;
    std::shared_ptr<UsageEventReporter> previousReporter;
};

using PageTracking = TrackingTest;
using UsageEvents = TrackingTest;

// The clock stands still between the two starts, so the DE view is still pending when tracking
// starts again for AT. It must leave as a batch of its own with the old prefix, since a shared
// batch would book it under the wrong tenant.
TEST_F(PageTracking, ATenantSwitchSendsTheNextViewUnderTheNewTenantsPrefix)
{
    MZRPageTracking::startTracking();
    MZRPageTracking::trackPageWithTackingId("start.inspiration");
    selectMandant("AT");
    MZRPageTracking::startTracking();
    MZRPageTracking::trackPageWithTackingId("start.inspiration");
    // One second is the full send delay, which makes the AT view due as well.
    home.clock().advance(1.0);

    const auto batches = bodiesArrivedAt(kPagesPath, 2);
    ASSERT_EQ(batches.size(), 2u) << "the view collected under DE goes out when AT starts, not with AT's";
    // Two posts under way arrive in either order: a batch is known by its account and prefix.
    QMap<QString, QJsonObject> pageByBatch;
    // Builds a key from the account and the content id up to its first dot:
    // "test_mzr_gvk_de.start.inspiration" gives "test_mzr_gvk_de". Two batches with the same key
    // would overwrite each other and fail the key comparison below.
    for (const QJsonObject& batch : batches) {
        ASSERT_EQ(batch["pages"].toArray().size(), 1);
        const QJsonObject page = batch["pages"][0].toObject();
        pageByBatch.insert(batch["trackingId"].toString() + u' ' + page["contentId"].toString().section(u'.', 0, 0), page);
    }
    const QString deBatch = testAccountId() + " test_mzr_gvk_de", atBatch = testAccountId() + " test_mzr_gvk_at";
    // QMap returns its keys in ascending order, so "at" stands before "de" however the posts
    // arrived.
    ASSERT_EQ(pageByBatch.keys(), (QStringList{atBatch, deBatch}));
    EXPECT_EQ(pageByBatch[deBatch]["contentId"].toString(), "test_mzr_gvk_de.start.inspiration");
    const QJsonObject page = pageByBatch[atBatch];
    EXPECT_EQ(page["contentId"].toString(), "test_mzr_gvk_at.start.inspiration");
    // The view was tracked without parameters, so both values were filled in on the way: the
    // default content group and the app version.
    EXPECT_EQ(page["parameters"]["cg1"].toString(), "mz-app");
    EXPECT_EQ(page["parameters"]["cp5"].toString(), MZRUtils::appVersion());
}

// The views come at 0, 0.5 and 0.9 seconds and the batch is due at 1.0. The delay runs from the
// first view and is not restarted by later ones, otherwise nothing would leave before 1.9.
TEST_F(PageTracking, ViewsWithinTheSendDelayArriveAsOneBatchAndAGivenContentGroupWins)
{
    MZRPageTracking::startTracking();
    MZRPageTracking::trackPageWithTackingId("start.inspiration");
    home.clock().advance(0.5);
    // Passes its own cg1, which must replace the default "mz-app" rather than be overwritten by
    // it.
    MZRPageTracking::trackPageWithTackingId("sortiment.buecher", {{"cg1", "mz-shop"}, {"cg2", "Buecher"}});
    home.clock().advance(0.4);
    MZRPageTracking::trackPageWithTackingId("sortiment");
    EXPECT_EQ(PageTrackingClient::shared().pendingCount(), 3) << "nothing leaves before the delay after the first view";

    home.clock().advance(0.1);
    const auto batches = bodiesArrivedAt(kPagesPath, 1);
    ASSERT_EQ(batches.size(), 1u);
    // Pages stand in the batch in the order in which they were tracked, so the checks can go by
    // index.
    const QJsonArray pages = batches[0]["pages"].toArray();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0]["contentId"].toString(), "test_mzr_gvk_de.start.inspiration");
    EXPECT_EQ(pages[1]["contentId"].toString(), "test_mzr_gvk_de.sortiment.buecher");
    EXPECT_EQ(pages[1]["parameters"]["cg1"].toString(), "mz-shop");
    EXPECT_EQ(pages[1]["parameters"]["cg2"].toString(), "Buecher");
    // The third view named no group and gets the default again: a group given for one view does
    // not carry over to the next.
    EXPECT_EQ(pages[2]["parameters"]["cg1"].toString(), "mz-app");
}

// Pairs tenants with environments and checks prefix, account and server after each start. No view
// is tracked here, only the configuration is compared, so the https addresses are never put to use
// by a page view.
TEST_F(PageTracking, OnlyTheLiveEnvironmentReportsToTheTenantsOwnAccount)
{
    const MZRConfiguration& configuration = MZRConfiguration::defaultConfiguration();
    struct Case {
        const char* country;
        unsigned environment;
        QString prefix;
        // True where the country's own account is expected, false where the common test account
        // is.
        bool ownAccount;
    };
    const Case cases[] = {
        {"DE", MZRBackendEnvironmentLive, "mzr_gvk_de", true},
        {"AT", MZRBackendEnvironmentLive, "mzr_gvk_at", true},
        {"CH", MZRBackendEnvironmentLive, "mzr_gvk_ch", true},
        {"DE", MZRBackendEnvironmentIntegration, "test_mzr_gvk_de", false},
        {"CH", MZRBackendEnvironmentStaticLive, "test_mzr_gvk_ch", false},
        {"AT", MZRBackendEnvironmentLocal, "test_mzr_gvk_at", false},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 in %2").arg(c.country, MZRTestDebugSettings::nameOfBackendEnvironment(c.environment));
        // Tenant and environment are both set before startTracking(), and each round starts again
        // without a stop, so a start has to replace the configuration of the round before.
        selectMandant(c.country);
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(c.environment);
        MZRPageTracking::startTracking();

        const auto config = MZRPageTracking::currentConfiguration();
        ASSERT_TRUE(config) << qPrintable(label);
        EXPECT_EQ(config->contentIdPrefix(), c.prefix) << qPrintable(label);
        const QString trackingId = PageTrackingClient::shared().trackingId();
        EXPECT_EQ(trackingId.size(), 15) << qPrintable(label);
        EXPECT_EQ(trackingId, c.ownAccount ? configuration.pageTrackingAccountIdForCountry(c.country) : testAccountId())
            << qPrintable(label);
        // Keeps the account check meaningful: if a country's own account equalled the test
        // account, the comparison above could not tell Live from the other environments.
        EXPECT_NE(configuration.pageTrackingAccountIdForCountry(c.country), testAccountId()) << qPrintable(label);
        const QUrl server = PageTrackingClient::shared().serverURL();
        if (c.environment == MZRBackendEnvironmentLocal) {
            EXPECT_EQ(server.toString(), QString::fromStdString(backend.baseURL() + kPagesPath)) << qPrintable(label);
        } else {
            EXPECT_EQ(server.scheme(), "https") << qPrintable(label);
            EXPECT_EQ(server.host(), "tracking.mzr-shop.example") << qPrintable(label);
        }
    }

    // The last round left a valid AT configuration pointing at the local backend. Starting without
    // a tenant must clear it, not keep it.
    MZRMandant::setApplicationMandant(nullptr);
    MZRPageTracking::startTracking();
    EXPECT_FALSE(MZRPageTracking::currentConfiguration()) << "no tenant, no account";
    EXPECT_TRUE(PageTrackingClient::shared().serverURL().isEmpty());
}

TEST_F(PageTracking, WithoutConsentTheClientStartsOptedOutAndNothingIsSent)
{
    // Set before tracking starts, because the client is expected to take over the opt-out at its
    // start.
    MZRUserSettings().setTransmitAnonymousUsageData(false);
    MZRPageTracking::startTracking();
    EXPECT_TRUE(PageTrackingClient::shared().isOptedOut());
    EXPECT_TRUE(MZRPageTracking::isDenied());
    EXPECT_FALSE(MZRUserSettings().transmitAnonymousUsageData()) << "starting leaves the flag as it was";

    MZRPageTracking::trackPageWithTackingId("start.inspiration");
    home.clock().advance(1.0);
    // A count of zero alone could also mean that the view was sent. The single batch with a single
    // page at the end shows that it was dropped.
    EXPECT_EQ(PageTrackingClient::shared().pendingCount(), 0);

    // Consent given later: only what is reported from then on goes out.
    MZRPageTracking::setIsDenied(false);
    // Lifting the denial also turns the user setting on. It is read through a new MZRUserSettings
    // object, so the change reaches beyond the tracking client.
    EXPECT_TRUE(MZRUserSettings().transmitAnonymousUsageData());
    MZRPageTracking::trackPageWithTackingId("after.consent");
    home.clock().advance(1.0);
    const auto batches = bodiesArrivedAt(kPagesPath, 1);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0]["pages"].toArray().size(), 1);
    EXPECT_EQ(batches[0]["pages"][0]["contentId"].toString(), "test_mzr_gvk_de.after.consent");
}

// A cart of 2 × 9.99 and 1 × 5.00; the first article is priced in Swiss francs, which
// the shop shows as "Fr." and the reporter gets as its ISO code.
class CheckoutEvents : public TrackingTest {
protected:
    // The base set-up comes first because it prepares the settings and the tenant. The amounts are
    // keyed by article id: two of 11 and one of 12 make 2 × 999 + 500 = 2498 cents.
    void SetUp() override
    {
        TrackingTest::SetUp();
        // Sets the shown currency and the ISO code separately, so that a reporter using the wrong
        // one of the two would be noticed with "Fr.".
        const auto article = [](qint64 id, qint64 cents, const QString& currency, const QString& isoCode) {
            auto a = std::make_shared<MZRShopArticle>();
            a->setArtikelId(id);
            a->setCurrentPriceCents(cents);
            a->setCurrency(currency);
            a->setCurrencyISOCode(isoCode);
            return a;
        };
        cart.setArticlesWithAmount({article(11, 999, "Fr.", "CHF"), article(12, 500, "EUR", "EUR")}, {{11, 2}, {12, 1}});
    }

    MZRArticleList cart{MZRShoppingCartStorage};
};

// Usage events go through their own reporter and route; page tracking is not started for them.
TEST_F(CheckoutEvents, StartOfCheckoutSendsTheExactCentSumTheFirstCurrencyAndTheItemCount)
{
    MZRUsageEventReporter::logStartCheckoutWithArticelList(cart, {{"Source", "cart"}});
    const auto events = bodiesArrivedAt(kEventsPath, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"].toString(), "startCheckout");
    // An exact comparison of doubles is intended: 2498 / 100.0 is the same double as 24.98, while
    // a single-precision sum widened to double is not.
    EXPECT_EQ(events[0]["price"].toDouble(), 24.98) << "summed in cents, not in single-precision products";
    // The code comes from the first article although the second is in EUR; the amounts are simply
    // added without conversion.
    EXPECT_EQ(events[0]["currency"].toString(), "CHF");
    // Counts pieces, 2 + 1, not the two different articles.
    EXPECT_EQ(events[0]["itemCount"].toInteger(), 3);
    EXPECT_EQ(events[0]["attributes"]["Source"].toString(), "cart");
}

// For a purchase the count travels among the attributes under "Item count". The given 5 differs
// from the cart's 3 on purpose, so it is clear which of them won.
TEST_F(CheckoutEvents, PurchaseCountsTheItemsUnlessTheCallerGivesACount)
{
    struct Case {
        const char* name;
        QVariantMap customAttributes;
        qint64 itemCount;
    };
    const Case cases[] = {
        {"no attributes", {}, 3},
        {"given count", {{"Item count", 5}}, 5},
    };
    for (const Case& c : cases) {
        // Each round waits for one request, so the request of the round before must not be
        // counted.
        backend.clearRequests();
        MZRUsageEventReporter::logPurchaseWithArticelList(cart, true, c.customAttributes);
        const auto events = bodiesArrivedAt(kEventsPath, 1);
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0]["event"].toString(), "purchase") << c.name;
        EXPECT_EQ(events[0]["attributes"]["Item count"].toInteger(), c.itemCount) << c.name;
        EXPECT_EQ(events[0]["price"].toDouble(), 24.98) << c.name;
        EXPECT_EQ(events[0]["currency"].toString(), "CHF") << c.name;
        EXPECT_TRUE(events[0]["success"].toBool()) << c.name;
        // A missing key reads as undefined, for which isNull() is false. The three keys therefore
        // have to be in the body with an explicit null.
        EXPECT_TRUE(events[0]["itemName"].isNull() && events[0]["itemType"].isNull() && events[0]["itemId"].isNull())
            << c.name;
    }
}

// Covers two ways to the same route: the app's direct call, and the model's call through the
// logger that is installed on MZRModelEnvironment.
TEST_F(UsageEvents, CustomEventsOfTheAppAndTheModelArriveWithNameAndAttributes)
{
    MZRUsageEventReporter::installModelUsageEventLogger();
    MZRUsageEventReporter::logCustomEvent("MZR Active User");
    // Waits for the first event before the second is logged. Two posts under way could arrive in
    // either order, and the checks below go by index.
    bodiesArrivedAt(kEventsPath, 1);
    MZRModelEnvironment::logUsageEvent("Add eBook to Wishlist", {{"Article-ID", "4711"}});
    const auto events = bodiesArrivedAt(kEventsPath, 2);
    // The logger is static state that TearDown does not reset. It is removed before the first
    // assertion, because a failing one would leave the test and keep the logger for later tests.
    MZRModelEnvironment::setUsageEventLogger(nullptr);

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"].toString(), "custom");
    EXPECT_EQ(events[0]["name"].toString(), "MZR Active User");
    EXPECT_TRUE(events[0]["attributes"].toObject().isEmpty());
    EXPECT_EQ(events[1]["name"].toString(), "Add eBook to Wishlist");
    EXPECT_EQ(events[1]["attributes"]["Article-ID"].toString(), "4711");
}

// The backend records the request it answers with 500 as well, so the failed event is the first of
// the two bodies.
TEST_F(UsageEvents, AFailingServiceNeitherBlocksNorStopsLaterEvents)
{
    backend.addFault({.path = kEventsPath, .count = 1, .status = 500});
    MZRUsageEventReporter::logCustomEvent("Write review");
    // Makes sure the first event uses up the single fault before the next one is sent.
    bodiesArrivedAt(kEventsPath, 1);
    MZRUsageEventReporter::logCustomEvent("Open reading sample");
    const auto events = bodiesArrivedAt(kEventsPath, 2);
    // Exactly two also means that the failed event had not been posted again by then.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"].toString(), "Open reading sample");
}

} // namespace
