/*
 * Runs the backend set-up from start to end: cold starts, failing steps, tenant switches, a
 * damaged cache, unreadable settings, and the order of credential read, tree and inspiration.
 * BackendSetupTest begins with neither bootstrap nor tenant in memory and records what the set-up
 * announces through notification observers. setup() and switchTo() start a run and wait for its
 * answer. Faults make single requests fail, held requests keep a switch or a login open while the
 * test does something else, and HeldReadsKeychain does the same for credential reads. The finished
 * list grows over a test, so a second set-up is awaited with setup(2).
 */
#include "CatalogServiceFixture.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRErrorTypes.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRInspirationConfiguration.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"
#include "MZRShopCategory.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRWebService.h"

#include "foundation/NotificationCenter.h"
#include "oauth/OAuthCredential.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>
#include <utility>

using platform::Error;

namespace {

struct Finished {
    bool result = false;
    Error error;
};

// Keeps every read's answer back until release(); writes and deletes answer as they come.
class HeldReadsKeychain : public platform::keychain::Keychain {
public:
    void readItem(const QString& service, const QString& key, ReadCompletion completion) override
    {
        // Counted when the read is asked for, not when it is answered, so a test can wait until a
        // read is pending and then look at what the set-up does meanwhile.
        ++m_readsAsked;
        // The read itself goes to the store without delay; only handing on its answer waits for
        // release().
        m_store->readItem(service, key, [this, completion](const QByteArray& data, const Error& error) {
            m_held.push_back([completion, data, error] { completion(data, error); });
        });
    }
    void writeItem(const QString& service, const QString& key, const QByteArray& data, WriteCompletion completion) override
    {
        m_store->writeItem(service, key, data, std::move(completion));
    }
    void deleteItem(const QString& service, const QString& key, WriteCompletion completion) override
    {
        m_store->deleteItem(service, key, std::move(completion));
    }

    int readsAsked() const { return m_readsAsked; }
    void release()
    {
        // The list is emptied before the answers run. An answer that asks for another read then
        // adds to the new list and not to the one being walked, and that read stays held until the
        // next release().
        for (const auto& answer : std::exchange(m_held, {}))
            answer();
    }

private:
    std::shared_ptr<Keychain> m_store = Keychain::makeMemory();
    std::vector<std::function<void()>> m_held;
    int m_readsAsked = 0;
};

class BackendSetupTest : public CatalogServiceFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first; what it leaves in memory is then cleared, so that setup()
        // has to load it.
        CatalogServiceFixture::SetUp();
        // A cold start: nothing in memory, nothing chosen.
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        MZRArticleList::resetDefaultLists();
        MZRBackendService::setPendingAppURLHandler([this] { ++handledURLs; });
        auto& center = platform::NotificationCenter::defaultCenter();
        // The values are copied out of the notification, one entry for each set-up that ended, so
        // tests can look at them by index later.
        center.addObserver(this, MZRBackendLoadingFinishedNotification, [this](const platform::Notification& n) {
            finished.push_back({n.userInfo.value(MZRNotificationResultsKey).toBool(),
                                n.userInfo.value(MZRNotificationErrorKey).value<Error>()});
        });
        center.addObserver(this, MZRApplicationMandantChangedNotification, [this](const platform::Notification&) {
            ++mandantChanges;
        });
    }
    void TearDown() override
    {
        // The observers and the URL handler capture this fixture, so they go first; the resets and
        // the logout below can then no longer reach the counters.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        MZRBackendService::setPendingAppURLHandler({});
        MZRArticleList::resetDefaultLists();
        // The logout's deletion is answered before the manager goes.
        if (MZRUserAuthenticationManager::sharedUserAuthenticationManager().account())
            MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
        EXPECT_TRUE(testsupport::runUntil([this] { return keychain->idle(); }));
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        CatalogServiceFixture::TearDown();
    }

    // expectedNotifications is the total since finished was last empty, not the number for this
    // call. A failed ASSERT leaves only this helper and not the test, which is why the tests read
    // entries with at(): it throws when one is missing.
    void setup(std::size_t expectedNotifications = 1)
    {
        MZRBackendService::setupBackend();
        ASSERT_TRUE(testsupport::runUntil([&] { return finished.size() >= expectedNotifications; }));
    }

    // Switches and waits for the answer. A switch to the tenant that is already current gives
    // false with an empty error, so false alone does not mean that something failed.
    std::pair<bool, Error> switchTo(const QString& country)
    {
        std::optional<std::pair<bool, Error>> result;
        MZRBackendService::setMandant(mandant(country), [&](bool success, const Error& error) { result = {success, error}; });
        testsupport::runUntil([&] { return result.has_value(); });
        return result.value_or(std::pair<bool, Error>{});
    }

    // Gives an empty name where there is no tree, so tests can compare it without checking for a
    // root first.
    static QString rootName() { return MZRShopCategory::rootCategory() ? MZRShopCategory::rootCategory()->name() : QString(); }

    std::vector<Finished> finished;
    int handledURLs = 0;
    int mandantChanges = 0;
};

TEST_F(BackendSetupTest, AColdStartLoadsEverythingAndAnnouncesItOnce)
{
    setup();
    EXPECT_TRUE(finished.at(0).result);
    EXPECT_FALSE(finished.at(0).error);
    // The handler is called at the end of a successful set-up, and only once.
    EXPECT_EQ(handledURLs, 1);
    ASSERT_TRUE(MZRMandant::applicationMandant());
    EXPECT_EQ(rootName(), "Shop");
    EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), 1u);

    // The next activation finds the bootstrap fresh: nothing is loaded, nothing announced.
    backend.clearRequests();
    MZRBackendService::setupBackend();
    // There is no notification to wait for when nothing happens, so the queued events are run
    // instead; the second pass gives events posted during the first their turn.
    testsupport::drainEvents();
    testsupport::drainEvents();
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(BackendSetupTest, AFailedBootstrapKeepsTheAppURLPendingUntilALaterSetupLoadsOne)
{
    // The fault has no count and serves a single request, so the second set-up below gets the real
    // document.
    backend.addFault({.path = "/rest/bootstrap", .status = 400});
    setup();
    EXPECT_FALSE(finished.at(0).result);
    const Error& error = finished.at(0).error;
    EXPECT_EQ(error.domain(), kMZRBackendServiceErrorDomain);
    // Code 2 marks a failed bootstrap; a failed category tree ends the set-up with code 1.
    EXPECT_EQ(error.code(), 2);
    // The fetch's own error beneath it tells the page the server answered.
    EXPECT_TRUE(error.userInfo().value(Error::UnderlyingErrorKey).value<Error>());
    EXPECT_FALSE(mzr_isConnectionFailure(error));
    // Without any document the URL cannot be handled yet, so it stays pending for the set-up that
    // loads one.
    EXPECT_EQ(handledURLs, 0);

    setup(2);
    EXPECT_TRUE(finished.at(1).result);
    EXPECT_EQ(handledURLs, 1);
}

// A day later the document is fetched again; when that fails, the one held still serves: an
// app URL that waited for the set-up opens with it at the set-up's end.
TEST_F(BackendSetupTest, AFailedRefetchHandsAWaitingAppURLTheDocumentHeld)
{
    setup();
    ASSERT_TRUE(finished.at(0).result);
    ASSERT_EQ(handledURLs, 1);
    // Two days back makes the document stale, so the set-up fetches it again although one is in
    // memory. The fault's count of -1 keeps a repeated request from succeeding.
    MZRBootstrap::setLastBootstrapUpdate(QDateTime::currentDateTimeUtc().addDays(-2));
    backend.addFault({.path = "/rest/bootstrap", .count = -1, .status = 500});
    setup(2);
    EXPECT_FALSE(finished.at(1).result);
    ASSERT_TRUE(MZRBootstrap::applicationBootstrap());
    // The second call comes from the failed set-up. Unlike a failed first start, there is still a
    // document to open the URL with.
    EXPECT_EQ(handledURLs, 2);
}

// A bootstrap that got no answer at all is a lost connection, for the page's offline alert.
TEST_F(BackendSetupTest, ABootstrapWithoutAnAnswerEndsTheSetupAsALostConnection)
{
    // The network layer tries a dropped request again once.
    backend.addFault({.path = "/rest/bootstrap", .count = 3, .drop = true});
    setup();
    EXPECT_FALSE(finished.at(0).result);
    EXPECT_EQ(finished.at(0).error.code(), 2);
    // The code is the same 2 as for a status of 400; only the underlying error tells a lost
    // connection from an answer that refused.
    EXPECT_TRUE(mzr_isConnectionFailure(finished.at(0).error));
}

TEST_F(BackendSetupTest, AFailedTreeEndsTheSetupWithItsErrorAndStillHandlesTheURL)
{
    std::optional<Error> treeError;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRCategoryTreeLoadingFinishedNotification,
        [&](const platform::Notification& n) { treeError = n.userInfo.value(MZRNotificationErrorKey).value<Error>(); });
    backend.addFault({.path = "/rest/de/navigation/tree", .status = 400});
    setup();
    EXPECT_FALSE(finished.at(0).result);
    const Error error = finished.at(0).error;
    EXPECT_EQ(error.domain(), kMZRBackendServiceErrorDomain);
    EXPECT_EQ(error.code(), 1);
    EXPECT_TRUE(error.userInfo().value(Error::UnderlyingErrorKey).value<Error>());
    ASSERT_TRUE(treeError);
    // The tree's own notification and the one that ends the set-up carry the same error, so
    // observers of either can report it alike.
    EXPECT_EQ(*treeError, error);
    // The bootstrap was loaded, and that is enough for the URL; the missing tree does not hold it
    // back.
    EXPECT_EQ(handledURLs, 1);
}

TEST_F(BackendSetupTest, SwitchingToTheCurrentTenantAnswersAtOnceAndClearsNothing)
{
    setup();
    MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
    std::optional<std::pair<bool, Error>> result;
    MZRBackendService::setMandant(MZRMandant::applicationMandant(), [&](bool s, const Error& e) { result = {s, e}; });
    // Checked without a wait: the answer has to come within the call.
    ASSERT_TRUE(result);
    // False without an error is the answer for a switch with nothing to do.
    EXPECT_FALSE(result->first);
    EXPECT_FALSE(result->second);
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
}

TEST_F(BackendSetupTest, ASwitchLoadsTheNewTenantsTreeAndClearsTheUsersDataButTheFavourites)
{
    setup();
    MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
    MZRArticleList::defaultArticleHistory().addArticle(MZRShopArticle::createWithArticleId(13, {}, {}, {}));
    const auto [success, error] = switchTo("AT");
    EXPECT_TRUE(success);
    EXPECT_FALSE(error);
    ASSERT_TRUE(MZRMandant::applicationMandant());
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("AT"));
    // The trees of the tenants differ in the name of their root, "Shop" against "Shop (AT)", so
    // the name tells whose tree is in place.
    EXPECT_EQ(rootName(), "Shop (AT)");
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 0u);
    EXPECT_EQ(MZRArticleList::defaultArticleHistory().contentCount(), 0u);
}

// A document that no longer offers the chosen shop gives way to the default shop (the stored
// choice is not found), as a switch would: the lists of the shop left are cleared, its tree
// goes, and a failed new tree leaves none rather than the old one.
TEST_F(BackendSetupTest, AShopTheDocumentNoLongerOffersGivesWayToTheDefaultShopAsASwitchWould)
{
    for (const bool treeFails : {false, true}) {
        SCOPED_TRACE(treeFails ? "the new tree fails" : "the new tree comes");
        setup();
        ASSERT_TRUE(switchTo("AT").first);
        ASSERT_EQ(rootName(), "Shop (AT)");
        MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
        // A favourite of the user's own, unlike the cart, has to outlive the change of shop below.
        MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, "Eigene", 0, "8"));

        QFile file(QString::fromStdString(backend.defaultDataDirectory() + "/bootstrap.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The data file has {{base}} where the server's address belongs; it is filled in with the
        // address of the running backend before parsing.
        QJsonObject document
            = QJsonDocument::fromJson(file.readAll().replace("{{base}}", QByteArray::fromStdString(backend.baseURL()))).object();
        QJsonArray mandants;
        for (const QJsonValue& each : document["mandants"].toArray())
            if (each.toObject().value("country").toString() != u"AT")
                mandants.append(each);
        document["mandants"] = mandants;
        // The shortened document is put in place directly and not fetched, because a fetch would
        // bring back the one that still offers AT.
        MZRBootstrap::setApplicationBootstrap(MZRBootstrap::mzr_objectWithJSONDictionary(document));
        if (treeFails)
            backend.addFault({.path = "/rest/de/navigation/tree", .count = -1, .status = 500});

        std::optional<bool> done;
        MZRBackendService::setupAppFoundationCompletion([&](bool success, const Error&) { done = success; });
        // A failed tree is asked once more after two seconds.
        ASSERT_TRUE(testsupport::runUntil([&] { return done.has_value(); }, 10000));
        EXPECT_EQ(*done, !treeFails);
        EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
        EXPECT_EQ(rootName(), treeFails ? "" : "Shop");
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 0u);
        EXPECT_FALSE(MZRFavorites().mzr_favorites().empty());
        // The lasting fault has to go before the next set-up, which is expected to load the tree
        // that failed here.
        backend.clearFaults();

        // The next set-up of the same shop keeps what it has.
        const std::size_t treeRequests = backend.requestsTo("/rest/de/navigation/tree").size();
        MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
        // Emptied so that the next wait does not end on the answer of the set-up before.
        done.reset();
        MZRBackendService::setupAppFoundationCompletion([&](bool success, const Error&) { done = success; });
        ASSERT_TRUE(testsupport::runUntil([&] { return done.has_value(); }));
        // A pass whose tree failed has none in memory and asks once more; the pass whose tree came
        // must send no further request.
        EXPECT_EQ(backend.requestsTo("/rest/de/navigation/tree").size(), treeRequests + (treeFails ? 1 : 0));
        EXPECT_EQ(rootName(), "Shop");
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);

        // The second pass has to begin like a first start. finished is cleared with it because
        // setup() waits for a total of one again.
        MZRBackendService::resetBackend();
        finished.clear();
    }
}

// A guest's login still out when the shop is switched belongs to the shop left: it ends,
// and the guest's lists of that shop reach no account of the new one.
TEST_F(BackendSetupTest, ALoginAnsweredDuringATenantSwitchCarriesNoGuestListIntoTheNewShop)
{
    setup();
    MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
    MZRArticleList::defaultWishlist().addArticle(MZRShopArticle::createWithArticleId(13, {}, {}, {}));
    // The token request stays open until releaseHeldRequests(), which puts the login's answer
    // inside the switch.
    backend.addFault({.path = "/oauth/token", .hold = true});
    std::optional<bool> loggedIn;
    MZRBackendService::authenticateWithUsernamePassword("kunde@test.mzr-shop.example", "kunde2026",
                                                        [&](bool success, const Error&) { loggedIn = success; });
    // The switch begins only when the login has reached the server; earlier, it might overtake a
    // login that was never sent.
    ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/oauth/token") == 1; }));
    std::optional<bool> switched;
    MZRBackendService::setMandant(mandant("AT"), [&](bool success, const Error&) { switched = success; });
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&] { return loggedIn.has_value() && switched.has_value(); }));
    // An upload set off by either answer would be sent only after the completions, so the queued
    // events are run before the requests are looked at.
    testsupport::drainEvents();
    EXPECT_FALSE(*loggedIn);
    EXPECT_TRUE(*switched);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    for (const auto& request : backend.requests()) {
        // Reading the new shop's lists is allowed; any other method on a cart or wish list path
        // would carry the guest's articles over.
        const bool list = request.path.find("/cart") != std::string::npos || request.path.find("/wishlist") != std::string::npos;
        EXPECT_FALSE(list && request.method != "GET") << request.method << " " << request.path;
    }
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 0u);
    EXPECT_EQ(MZRArticleList::defaultWishlist().contentCount(), 0u);
}

TEST_F(BackendSetupTest, AFailedSwitchBringsThePreviousTenantBackWithItsTree)
{
    struct Case {
        const char* name;
        samplebackend::Fault fault;
    };
    const std::vector<Case> cases{
        {"tree fails", {.path = "/rest/at/navigation/tree", .status = 400}},
        {"inspiration fails", {.path = "/rest/at/inspiration", .status = 400}},
    };
    setup();
    for (const Case& c : cases) {
        // Nothing clears the cart between the passes, so the second one adds article 12 to a cart
        // that holds it already. The count of 1 below also needs that to stay a single entry.
        MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
        // The fault of the pass before must not decide this one.
        backend.clearFaults();
        backend.addFault(c.fault);
        mandantChanges = 0;
        const auto [success, error] = switchTo("AT");
        EXPECT_FALSE(success) << c.name;
        EXPECT_TRUE(error) << c.name;
        ASSERT_TRUE(MZRMandant::applicationMandant()) << c.name;
        EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE")) << c.name;
        // One change to AT when the switch begins and one back to DE when it fails, so observers
        // hear of both.
        EXPECT_EQ(mandantChanges, 2) << c.name;
        // The tree stays the one of the tenant that is current.
        EXPECT_EQ(rootName(), "Shop") << c.name;
        // The user's lists belong to the tenant that is current: nothing was cleared.
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u) << c.name;
    }
}

// A switch still loading when the user switched again ends as nothing: a failure does not
// roll back over the newer switch, a success builds no tree of its own.
TEST_F(BackendSetupTest, AnOvertakenSwitchLeavesTheNewerOneAlone)
{
    const struct {
        const char* name;
        samplebackend::Fault held;
    } cases[] = {
        {"it fails", {.path = "/rest/at/navigation/tree", .status = 400, .hold = true}},
        {"it loads", {.path = "/rest/at/navigation/tree", .hold = true}},
    };
    setup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first pass DE is already current and the switch answers false, so the second
        // condition decides. In the second pass CH is current and the switch really runs.
        ASSERT_TRUE(switchTo("DE").first || MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
        backend.clearFaults();
        backend.addFault(c.held);
        std::optional<bool> overtaken;
        MZRBackendService::setMandant(mandant("AT"), [&](bool success, const Error&) { overtaken = success; });
        // Waits until the switch to AT has its tree request open, so that the switch to CH
        // overtakes it in the middle of its work.
        ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo("/rest/at/navigation/tree") == 1; }));
        ASSERT_TRUE(switchTo("CH").first);
        const QString chTree = rootName();
        // Added after CH has taken over: if the overtaken switch still cleared the lists when it
        // ends, this article would be lost.
        MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));

        backend.releaseHeldRequests();
        ASSERT_TRUE(testsupport::runUntil([&] { return overtaken.has_value(); }));
        // The older switch reports false in both cases, even where its own tree arrives intact.
        EXPECT_FALSE(*overtaken);
        EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("CH"));
        EXPECT_EQ(rootName(), chTree);
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u) << "the lists are the new tenant's";
    }
}

// Back to the shop of the lists while a switch away still loads: the lists are that shop's,
// and the switch back keeps them.
TEST_F(BackendSetupTest, ASwitchBackToTheShopOfTheListsWhileAnotherLoadsKeepsThem)
{
    setup();
    ASSERT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
    MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
    backend.addFault({.path = "/rest/at/navigation/tree", .hold = true});
    std::optional<bool> away;
    MZRBackendService::setMandant(mandant("AT"), [&](bool success, const Error&) { away = success; });
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo("/rest/at/navigation/tree") == 1; }));

    // This counts as a real switch and succeeds, because AT is already the current tenant while
    // its tree is loading.
    ASSERT_TRUE(switchTo("DE").first);
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&] { return away.has_value(); }));
    EXPECT_FALSE(*away);
    // Checked again after the held answer, since the overtaken switch could otherwise clear the
    // cart at its own end.
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
}

// A switch cut short by a quit: the next start is in the shop whose lists the device holds.
TEST_F(BackendSetupTest, ASwitchCutShortStartsAgainInTheShopOfTheListsKept)
{
    setup();
    MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(12, {}, {}, {}));
    backend.addFault({.path = "/rest/at/navigation/tree", .hold = true});
    std::optional<bool> switched;
    MZRBackendService::setMandant(mandant("AT"), [&](bool success, const Error&) { switched = success; });
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo("/rest/at/navigation/tree") == 1; }));
    // The new tenant is current in memory as soon as the switch begins, while the stored choice
    // still names the old one. The relaunch below depends on that difference.
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("AT")) << "the running app is in the new shop";

    home.relaunch();
    // Drops the lists held in memory, so the count below comes from what is stored on the device.
    MZRArticleList::resetDefaultLists();
    MZRMandant::loadMandantFromDefaults();
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
    // The switch's answers, come after the start chose again, change nothing.
    backend.releaseHeldRequests();
    ASSERT_TRUE(testsupport::runUntil([&] { return switched.has_value(); }));
    EXPECT_FALSE(*switched);
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE"));
}

// A switch that ends stores the new shop with the lists it cleared.
TEST_F(BackendSetupTest, ASwitchThatEndsIsWhereTheNextStartIs)
{
    setup();
    ASSERT_TRUE(switchTo("AT").first);
    // Here the switch was answered before the relaunch, unlike in the test above, so the stored
    // choice is already AT.
    home.relaunch();
    MZRMandant::loadMandantFromDefaults();
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("AT"));
}

// An inspiration asked for before a switch answers for the shop left: the switch has taken
// the new shop's own.
TEST_F(BackendSetupTest, AnInspirationAskedBeforeASwitchIsNotTakenAfterIt)
{
    // The configurations by their objects.
    const auto configurations = [] {
        QList<const void*> objects;
        for (const QVariant& each : MZRBootstrap::applicationBootstrap()->inspirationConfigurations())
            objects << each.value<std::shared_ptr<MZRInspirationConfiguration>>().get();
        return objects;
    };
    const struct {
        const char* name;
        std::string held;
        bool withoutTree; // the tree loads first, the inspiration is asked ahead of its end
    } cases[] = {
        {"the inspiration alone", "/rest/de/inspiration", false},
        {"the inspiration asked ahead", "/rest/de/inspiration", true},
        {"the tree", "/rest/de/navigation/tree", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup();
        // Each pass ends in AT, so the later ones have to go back to DE before they ask for its
        // inspiration.
        if (!MZRMandant::applicationMandant()->isMandantWithIdentifier("DE")) {
            ASSERT_TRUE(switchTo("DE").first);
        }
        backend.clearFaults();
        backend.addFault({.path = c.held, .hold = true});
        bool ended = false;
        if (c.withoutTree) {
            // With the tree gone, the call below has to load it again, which is the way the
            // inspiration gets asked for ahead of the tree's end.
            MZRShopCategory::mzr_deleteAllEntities();
            MZRBackendService::initCategoryTreeAndInspirationIfNeededWithCompletion([&](bool, const Error&) { ended = true; });
        } else {
            MZRBackendService::initInspirationWithCompletion([&](bool, const Error&) { ended = true; });
        }
        // The request for DE has to be open before the switch, or there would be no late answer to
        // ignore.
        ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo(c.held) == 1; }));
        ASSERT_TRUE(switchTo("AT").first);
        const QList<const void*> shown = configurations();
        ASSERT_FALSE(shown.isEmpty());
        const QString tree = rootName();
        // Made after the switch has ended, so the notification for the inspiration of AT is not
        // counted.
        servicetest::NotificationRecorder notices(MZRInspirationLoadingFinishedNotification);

        backend.releaseHeldRequests();
        ASSERT_TRUE(testsupport::runUntil([&] { return ended; }));
        // The call's own completion may run before events it posted; these get their turn before
        // anything is compared.
        testsupport::drainEvents();
        EXPECT_EQ(rootName(), tree) << "the tree of the shop switched to";
        // The tree's own completion loads the inspiration of the shop it finds.
        if (c.held != "/rest/de/navigation/tree") {
            EXPECT_EQ(notices.count(), 0);
            EXPECT_EQ(configurations(), shown);
        }
    }
}

TEST_F(BackendSetupTest, EveryFailedStepLogsOneLineNamingItAndWhy)
{
    struct Case {
        samplebackend::Fault fault;
        const char* line; // the whole message after "#DEBUG "; a prefix where the text is Qt's
    };
    // The cases cover a refused request, valid JSON of the wrong kind and JSON that breaks off.
    // For the last, the expected text stops after "parse error: " because what follows comes from
    // Qt's parser.
    const Case cases[] = {
        {{.path = "/rest/bootstrap", .status = 404}, "Loading the bootstrap document failed: HTTP status 404"},
        {{.path = "/rest/bootstrap", .body = "[1,2,3]"},
         "Loading the bootstrap document failed: wrong shape: a JSON array where an object belongs"},
        {{.path = "/rest/de/navigation/tree", .body = "[1,2,3]"},
         "Loading the category tree failed: wrong shape: a JSON array where an object belongs"},
        {{.path = "/rest/de/navigation/tree", .body = R"({"kategorien": [)"}, "Loading the category tree failed: parse error: "},
        {{.path = "/rest/de/navigation/tree", .status = 400}, "Loading the category tree failed: HTTP status 400"},
        {{.path = "/rest/de/inspiration", .count = -1, .body = "[]"},
         "Loading the inspiration failed: wrong shape: a JSON array where an object belongs"},
    };
    for (const Case& c : cases) {
        // Without the reset, a bootstrap or tree from the case before would still be there and the
        // faulty request might not be sent.
        MZRBackendService::resetBackend(); // a first start
        finished.clear();
        backend.clearFaults();
        backend.addFault(c.fault);
        servicetest::LogCapture log;
        setup();
        EXPECT_FALSE(finished.at(0).result) << c.line;
        QStringList stepLines = log.linesWith(" failed: ");
        // Other code may log failures of its own, so only lines about a step, starting with
        // Loading or Downloading, are counted.
        stepLines = stepLines.filter(QRegularExpression(QStringLiteral("#DEBUG (Loading|Downloading) ")));
        // One line for each failed step, also where the fault stays in place for repeated
        // requests, as for the inspiration. The whole log is printed if the count is wrong.
        ASSERT_EQ(stepLines.size(), 1) << c.line << "\n" << log.lines().join("\n").toStdString();
        EXPECT_TRUE(stepLines[0].startsWith("ERROR: ")) << stepLines[0].toStdString();
        // Searched for inside the line, since the log puts its own prefix before the message and a
        // parse error adds text after it.
        EXPECT_TRUE(stepLines[0].contains(QStringLiteral("#DEBUG ") + c.line)) << stepLines[0].toStdString();
    }
}

TEST_F(BackendSetupTest, ADamagedBootstrapCacheIsReplacedWithoutFailingTheStart)
{
    setup();
    ASSERT_TRUE(finished.at(0).result);
    {
        // The file object lives in its own block, so the damaged content is written out and the
        // file closed before the set-up reads it.
        QFile cache(MZRBootstrap::bootstrapFilePath());
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cache.write("not what this version wrote");
    }
    // Only the document in memory is dropped. The date of the last update stays recent, so the
    // set-up turns to the cached file first.
    MZRBootstrap::setApplicationBootstrap(nullptr); // a cold start on the same day
    backend.clearRequests();
    setup(2);
    EXPECT_TRUE(finished.at(1).result);
    EXPECT_FALSE(finished.at(1).error);
    EXPECT_EQ(backend.requestsTo("/rest/bootstrap").size(), 1u) << "fetched again at once";
    // Reading the file back proves that it was replaced; the error is not asked for because the
    // return value is enough.
    EXPECT_TRUE(MZRBootstrap::loadBootstrapFromFileSystemWithError(nullptr)) << "and cached anew";
}

// A start that could not read the settings finds nobody logged in; that is not a logout,
// and the next start that reads them finds the user still logged in.
TEST_F(BackendSetupTest, AStartWithoutTheStoredSettingsLeavesTheLoginToTheNextStart)
{
    auto profile = std::make_shared<MZRUserProfile>();
    profile->setLoginName(QStringLiteral("leser@example.org"));
    // The stored profile is what marks a user as logged in, so it has to be there before the
    // settings go out of reach.
    MZRArchivedUserSettings().setUserProfile(profile);
    ASSERT_TRUE(home.relaunchWithTheSettingsOutOfReach()) << "this machine lets the test read the file";
    setup();
    EXPECT_FALSE(MZRArchivedUserSettings().userProfile());
    // The order matters: the file must be readable again before the relaunch reads the settings.
    home.bringTheSettingsBackInReach();
    home.relaunch();
    ASSERT_TRUE(MZRArchivedUserSettings().userProfile());
    EXPECT_EQ(MZRArchivedUserSettings().userProfile()->loginName(), QStringLiteral("leser@example.org"));
}

// What such a start picks on its own is not the user's either: it takes the default shop and
// shows the default favourites for itself, and the next start has the user's back.
TEST_F(BackendSetupTest, AStartWithoutTheStoredSettingsLeavesTheShopAndFavouritesToTheNextStart)
{
    setup();
    ASSERT_TRUE(switchTo("AT").first);
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(MZRFavoriteTypeBookseller, "Eigene", 0, "8"));
    const std::size_t favourites = MZRFavorites().mzr_favorites().size();
    home.relaunch(); // a start that read them keeps the last good copy
    ASSERT_TRUE(home.relaunchWithTheSettingsOutOfReach()) << "this machine lets the test read the file";
    // Without a document in memory the second set-up runs in full and has to choose a shop by
    // itself, with no stored choice to go by.
    MZRBootstrap::resetBootstrap();
    setup(2);
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("DE")) << "the default, for this run";
    EXPECT_TRUE(MZRFavorites().mzr_favorites().empty()) << "the defaults are shown, not stored";

    home.bringTheSettingsBackInReach();
    home.relaunch();
    MZRMandant::loadMandantFromDefaults();
    EXPECT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier("AT"));
    const MZRFavoriteList kept = MZRFavorites().mzr_favorites();
    // The count from before the unreadable start must come back exactly, so nothing of the default
    // favourites was written over the user's.
    ASSERT_EQ(kept.size(), favourites);
    EXPECT_EQ(kept.front()->title(), "Eigene");
    // The mark that the user changed the favourites has to survive as well, along with the list
    // itself.
    EXPECT_TRUE(MZRFavorites().mzr_userChangedFavorites());
}

TEST_F(BackendSetupTest, AResetReturnsToTheFirstStart)
{
    setup();
    MZRBackendService::resetBackend();
    EXPECT_FALSE(MZRShopCategory::rootCategory());
    EXPECT_FALSE(MZRMandant::applicationMandant());
    EXPECT_FALSE(MZRBootstrap::applicationBootstrap());

    backend.clearRequests();
    setup(2);
    EXPECT_TRUE(finished.at(1).result);
    // The reset drops the cached document too: otherwise this set-up could read it from its file
    // and send no request.
    EXPECT_EQ(backend.requestsTo("/rest/bootstrap").size(), 1u);
    EXPECT_EQ(rootName(), "Shop");
}

TEST_F(BackendSetupTest, TheTreeWaitsForTheCredentialReadWhereAUserMayBeLoggedIn)
{
    struct Case {
        const char* name;
        bool profileStored; // else a credential without a profile: nobody is logged in
    };
    const Case cases[] = {{"profile stored", true}, {"no profile", false}};
    // The credential's item is named after the token endpoint's host, the local backend's.
    const QString tokenHost = backend.url(QStringLiteral("/oauth/token")).host();
    const QString treePath = QStringLiteral("/rest/de/navigation/tree");
    const platform::oauth::OAuthCredential credential{QStringLiteral("token-1"), QStringLiteral("bearer"), QStringLiteral("refresh-1"), {}};
    for (const Case& c : cases) {
        MZRBackendService::resetBackend(); // a first start
        finished.clear();
        backend.clearRequests();
        // The held keychain is made the shared one before the manager is reset, so the manager
        // created next reads its credential through it.
        auto held = std::make_shared<HeldReadsKeychain>();
        const auto previous = platform::keychain::Keychain::setShared(held);
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        if (c.profileStored) {
            auto profile = std::make_shared<MZRUserProfile>();
            profile->setLoginName(QStringLiteral("kunde@test.mzr-shop.example"));
            MZRArchivedUserSettings().setUserProfile(profile);
        } else {
            MZRArchivedUserSettings().setUserProfile(nullptr);
            // Writes pass through the held keychain without delay, so the credential is stored
            // before the set-up asks for it.
            platform::oauth::OAuthCredentialStore::storeCredential(credential, tokenHost, {});
        }
        // Two levels are needed: the outer one is empty until the tree's notification has come,
        // the inner one is the account at that moment and may itself be empty.
        std::optional<std::optional<platform::oauth::OAuthCredential>> accountWhenTreeTold;
        platform::NotificationCenter::defaultCenter().addObserver(this, MZRCategoryTreeLoadingFinishedNotification, [&](const auto&) {
            accountWhenTreeTold = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account();
        });

        MZRBackendService::setupBackend();
        ASSERT_TRUE(testsupport::runUntil([&] { return held->readsAsked() > 0; })) << c.name;
        testsupport::drainEvents();
        // With a stored profile the tree may depend on the login, so even its request waits.
        // Without one the request goes out at once and only taking its answer waits for the
        // credential.
        if (c.profileStored) {
            EXPECT_EQ(MZRWebService::networkActivityCount(), 0) << c.name << ": no request while the credential is read";
        } else {
            // The tree's answer comes while the keychain still reads; it is not taken yet.
            ASSERT_TRUE(testsupport::runUntil([&] {
                return backend.requestsTo(treePath.toStdString()).size() == 1 && MZRWebService::networkActivityCount() == 0;
            })) << c.name;
            testsupport::drainEvents();
            EXPECT_FALSE(accountWhenTreeTold) << c.name;
            EXPECT_FALSE(MZRShopCategory::rootCategory()) << c.name;
        }
        held->release();
        ASSERT_TRUE(testsupport::runUntil([&] { return finished.size() == 1; })) << c.name;
        EXPECT_TRUE(finished.at(0).result) << c.name;
        // One request in both cases: an answer that came early is kept and used after the read,
        // not asked for again.
        EXPECT_EQ(backend.requestsTo(treePath.toStdString()).size(), 1u) << c.name;
        ASSERT_TRUE(accountWhenTreeTold) << c.name;
        // A profile without a credential leaves no account, while a credential without a profile
        // is still found as the account. Either way the read was over when the tree was announced.
        EXPECT_EQ(*accountWhenTreeTold, c.profileStored ? std::nullopt : std::optional(credential)) << c.name;

        // Names the notification, so the observers that SetUp registered under the same object
        // stay. If it were left in place, the next pass would have a second observer writing to a
        // variable that no longer exists.
        platform::NotificationCenter::defaultCenter().removeObserver(this, MZRCategoryTreeLoadingFinishedNotification);
        MZRArchivedUserSettings().setUserProfile(nullptr);
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        platform::keychain::Keychain::setShared(previous);
    }
}

TEST_F(BackendSetupTest, TheInspirationIsAskedForOnceTheTreeAnswersAndTakenAfterTheTree)
{
    struct Case {
        const char* name;
        std::optional<samplebackend::Fault> treeFault;
        // The notifications in the order they must arrive. "finished" is last in each case, and
        // "inspiration" appears only where the tree was usable.
        QStringList told;
    };
    const Case cases[] = {
        {"tree loads", std::nullopt, {"tree", "inspiration", "finished"}},
        {"tree fails", samplebackend::Fault{.path = "/rest/de/navigation/tree", .status = 400}, {"tree", "finished"}},
        {"tree is no tree", samplebackend::Fault{.path = "/rest/de/navigation/tree", .body = "[]"}, {"tree", "finished"}},
    };
    const std::string treePath = "/rest/de/navigation/tree";
    const std::string inspirationPath = "/rest/de/inspiration";
    auto& center = platform::NotificationCenter::defaultCenter();
    QStringList told;
    center.addObserver(this, MZRCategoryTreeLoadingFinishedNotification, [&](const auto&) { told << "tree"; });
    center.addObserver(this, MZRInspirationLoadingFinishedNotification, [&](const auto&) { told << "inspiration"; });
    center.addObserver(this, MZRBackendLoadingFinishedNotification, [&](const auto&) { told << "finished"; });
    for (const Case& c : cases) {
        MZRBackendService::resetBackend(); // a first start, nobody logged in
        finished.clear();
        told.clear();
        backend.clearFaults();
        // The case without a fault gets the backend's own tree.
        if (c.treeFault)
            backend.addFault(*c.treeFault);
        backend.clearRequests();
        // The credential read is held back, so the tree's answer waits to be taken.
        auto held = std::make_shared<HeldReadsKeychain>();
        const auto previous = platform::keychain::Keychain::setShared(held);
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();

        MZRBackendService::setupBackend();
        // The tree's answer is in once its request was recorded and no network activity is left;
        // with the credential read still held, nothing may have been taken from it.
        ASSERT_TRUE(testsupport::runUntil([&] {
            return backend.requestsTo(treePath).size() == 1 && MZRWebService::networkActivityCount() == 0;
        })) << c.name;
        testsupport::drainEvents();
        EXPECT_EQ(backend.requestsTo(inspirationPath).size(), c.told.contains("inspiration") ? 1u : 0u)
            << c.name << ": asked for before the tree is taken, and only when the answer holds a tree";
        EXPECT_TRUE(told.isEmpty()) << c.name;
        EXPECT_FALSE(MZRShopCategory::rootCategory()) << c.name;

        held->release();
        ASSERT_TRUE(testsupport::runUntil([&] { return finished.size() == 1; })) << c.name;
        // The whole sequence is compared, so a missing, doubled or misplaced notification fails
        // the test.
        EXPECT_EQ(told, c.told) << c.name;
        EXPECT_EQ(finished.at(0).result, !c.treeFault) << c.name;
        // The count is the same as before the release: the inspiration asked for early is used and
        // not requested a second time.
        EXPECT_EQ(backend.requestsTo(inspirationPath).size(), c.told.contains("inspiration") ? 1u : 0u) << c.name;

        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        platform::keychain::Keychain::setShared(previous);
    }
    center.removeObserver(this, MZRCategoryTreeLoadingFinishedNotification);
    center.removeObserver(this, MZRInspirationLoadingFinishedNotification);
}

TEST(BackendError, UnderlyingErrorIsTheOnlyUserInfo)
{
    // An empty underlying error adds nothing, so the result equals an error made from the domain
    // and code alone.
    EXPECT_EQ(MZRBackendService::backendErrorWithUnderLyingError({}, 4), Error(kMZRBackendServiceErrorDomain, 4));
    const Error underlying("NSURLErrorDomain", -1009);
    const Error error = MZRBackendService::backendErrorWithUnderLyingError(underlying, 1);
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.userInfo().value(Error::UnderlyingErrorKey).value<Error>(), underlying);
}

} // namespace

TEST_F(BackendSetupTest, ALoggedInStartWhoseCartDownloadFailsEndsWithoutSuccess)
{
    setup();
    ASSERT_TRUE(finished.at(0).result);
    std::optional<bool> loggedIn;
    // Logs in for real first, because the set-up below downloads the lists only for a logged-in
    // user.
    MZRBackendService::authenticateWithUsernamePassword("kunde@test.mzr-shop.example", "kunde2026",
                                                        [&](bool success, const Error&) { loggedIn = success; });
    ASSERT_TRUE(testsupport::runUntil([&] { return loggedIn.has_value(); }));
    ASSERT_TRUE(*loggedIn);

    // The fault is limited to GET, so uploads to the cart are untouched, and it stays in place for
    // repeated requests.
    backend.addFault({.path = "/rest/de/cart", .method = "GET", .count = -1, .status = 404});
    MZRBootstrap::setApplicationBootstrap(nullptr); // the next activation reads it from its file
    servicetest::LogCapture log;
    setup(2);
    EXPECT_FALSE(finished.at(1).result) << "the result is the lists' download";
    EXPECT_FALSE(finished.at(1).error) << "the list sync hands on the wish list's error, and that one succeeded";
    // The failure does not show in the error handed on, so the log line is where the reason can be
    // found.
    EXPECT_EQ(log.linesWith("Downloading the cart and wish list failed").size(), 1);
}
