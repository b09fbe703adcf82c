/*
 * Runs logins, token refreshes and logouts against the local backend and checks what they leave
 * behind. A login's result is spread over the credential in the keychain, the archived user
 * profile, the web pages' cookies and the local lists, and the tests compare these with the
 * requests the backend recorded and the notifications posted. Answers and keychain writes can be
 * held back, which lets a test place a logout or a second login in the middle of another
 * operation. Resetting the shared authentication manager plays a new launch: its credential store
 * must be initialised again before the account is asked for.
 */
#include "OAuthServer.h"
#include "ServiceTestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZROAuth2Manager.h"
#include "MZRShopArticle.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRWebService.h"
#include "MZRWebServiceAuthentication.h"

#include "foundation/NotificationCenter.h"
#include "keychain/Keychain.h"
#include "net/HTTPCookieStorage.h"
#include "net/NetworkAccess.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using platform::Error;

namespace {

// Turns a recorded form body into a map, so "token=abc&token_type=refresh_token" gives two
// entries. Percent escapes are decoded, and a name that comes twice keeps its last value. The map
// sorts by name, which is why the tests list the expected keys in alphabetical order.
QMap<QString, QString> formOf(const samplebackend::RecordedRequest& request)
{
    QMap<QString, QString> form;
    for (const auto& [name, value] : QUrlQuery(QString::fromStdString(request.body)).queryItems(QUrl::FullyDecoded))
        form.insert(name, value);
    return form;
}

class UserAuthenticationTest : public servicetest::ServiceTest {
protected:
    // Asked for anew at each use, because tests replace the shared manager and a reference kept
    // across a reset would refer to the old one.
    MZRUserAuthenticationManager& manager() { return MZRUserAuthenticationManager::sharedUserAuthenticationManager(); }

    // Belongs after each reset of the shared manager: the credential comes back through a
    // callback, so account() is only meaningful once that has run.
    void waitForStore()
    {
        bool ready = false;
        manager().initializeOAuth2AccountStore([&ready] { ready = true; });
        runUntil([&ready] { return ready; });
    }

    // Makes the asynchronous login look like a plain call by running the event loop until the
    // completion has come. An empty Error converts to false, so ASSERT_FALSE(login(...)) reads as
    // "the login succeeded". The completion writes to locals by reference, so the wait must come
    // before the return.
    Error login(const QString& user, const QString& password)
    {
        bool done = false;
        Error result;
        manager().authenticateWithUsernamePassword(user, password, [&](const Error& error) {
            done = true;
            result = error;
        });
        runUntil([&done] { return done; });
        return result;
    }
};

} // namespace

TEST_F(UserAuthenticationTest, PasswordLoginStoresProfileAndCredentialThenAnnouncesIt)
{
    // Both callbacks append to one list, which records their order as well as the fact that they
    // ran.
    QStringList order;
    int owner = 0;
    std::shared_ptr<MZRUserProfile> announced;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRUserLoggedInNotification, [&](const platform::Notification& n) {
        order << "notification";
        announced = n.object.toMap().value("userProfile").value<std::shared_ptr<MZRUserProfile>>();
    });
    bool done = false;
    manager().authenticateWithUsernamePassword("buchhandel@test.mzr-shop.example", "buch2026!", [&](const Error& error) {
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        order << "completion";
        done = true;
    });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    // There is no further wait for the notification: it must already have been posted when the
    // loop returns after seeing the completion.
    EXPECT_EQ(order, (QStringList{"completion", "notification"}));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->loginName(), "buchhandel@test.mzr-shop.example");
    EXPECT_EQ(announced->userId(), "100002");
    EXPECT_TRUE(announced->isBookseller());
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());

    const auto form = formOf(backend.requestsTo("/oauth/token").at(0));
    // Compares the complete set of fields, so an extra field fails the test as much as a missing
    // one.
    EXPECT_EQ(form.keys(), (QStringList{"client_id", "client_secret", "grant_type", "password", "scope", "username",
                                        "x_kelfar.device_id", "x_kelfar.mandant_id"}));
    EXPECT_EQ(form.value("x_kelfar.mandant_id"), "1");
    EXPECT_EQ(form.value("scope"), kMZROAuth2Scopes);
}

TEST_F(UserAuthenticationTest, CodeFromAWebPageLogsInUnderTheNameItCameWith)
{
    // The backend issues the code for the account's mail address, while the login below passes
    // another name. The profile must then carry "Kundin", the name given with the code.
    const QString code = QString::fromStdString(backend.oauth().issueAuthorizationCode("kunde@test.mzr-shop.example"));
    bool done = false;
    manager().authenticateWithCodeUserName(code, "Kundin", [&done](const Error& error) {
        EXPECT_FALSE(error);
        done = true;
    });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    const auto profile = MZRBackendService::userProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->loginName(), "Kundin");
    const auto form = formOf(backend.requestsTo("/oauth/token").at(0));
    // The code takes the place of the user name and password; neither of those fields may appear
    // in this form.
    EXPECT_EQ(form.keys(), (QStringList{"client_id", "client_secret", "code", "grant_type", "scope", "x_kelfar.device_id",
                                        "x_kelfar.mandant_id"}));
    EXPECT_EQ(form.value("code"), code) << "a padded code survives the form encoding";
}

TEST_F(UserAuthenticationTest, WrongPasswordStoresNothing)
{
    const Error error = login("kunde@test.mzr-shop.example", "falsch");
    EXPECT_TRUE(error);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    EXPECT_FALSE(MZRBackendService::userProfile());
    // The credential and the profile are stored separately, so the absence of each is checked on
    // its own.
    EXPECT_FALSE(manager().account());
}

TEST_F(UserAuthenticationTest, ALoginWhoseCredentialTheKeychainRefusesStoresNothingAndFails)
{
    const Error refused(platform::keychain::KeychainErrorDomain, platform::keychain::KeychainErrorAccessDenied);
    // From here on each keychain write fails with this error, so the token service grants the
    // login but its credential cannot be stored.
    keychain->failWritesWith(refused);
    // Only the address of this variable matters: it is the key under which the observer is
    // registered and later removed.
    int owner = 0;
    int announcements = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRUserLoggedInNotification,
                                                              [&](const platform::Notification&) { ++announcements; });
    // The optional tells "not answered yet" from an answer of false, which a plain bool could not.
    std::optional<std::pair<bool, Error>> result;
    MZRBackendService::authenticateWithUsernamePassword("kunde@test.mzr-shop.example", "kunde2026",
                                                        [&](bool success, const Error& error) { result = {success, error}; });
    ASSERT_TRUE(runUntil([&result] { return result.has_value(); }));
    // The checks below are about things that must not happen, so work still queued gets its chance
    // to run first.
    settle();
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);

    EXPECT_FALSE(result->first);
    // The keychain's error must reach the caller unchanged, not wrapped or replaced by a general
    // login failure.
    EXPECT_EQ(result->second, refused);
    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    EXPECT_FALSE(MZRBackendService::userProfile());
    EXPECT_FALSE(manager().account());
    for (const auto& request : backend.requests())
        EXPECT_EQ(request.path, "/oauth/token") << "no list synchronisation without a login";

    // The next launch, with a keyring that works again, finds no credential either.
    keychain->failWritesWith({});
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    waitForStore();
    EXPECT_FALSE(manager().account());
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
}

// A refresh the token service granted has spent the old refresh token: a keyring that cannot
// keep the new one must not end the session the server just renewed. The request goes on
// under the renewed token, kept in memory.
TEST_F(UserAuthenticationTest, ARefreshTheKeyringCannotKeepGoesOnWithTheRenewedToken)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    backend.oauth().expireAllAccessTokens();
    // Set only after the login, whose own credential has to be stored; the first write to fail is
    // the one for the renewed token.
    keychain->failWritesWith(Error(platform::keychain::KeychainErrorDomain, platform::keychain::KeychainErrorAccessDenied));
    std::optional<Error> answered;
    // The third argument asks for an authenticated request. Its access token has just expired, so
    // the request can only succeed after a refresh.
    MZRWebService::performGET(backend.url("/rest/protected/ping"), {}, true,
                              [&](const QJsonValue&, const auto&, const Error& error) { answered = error; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(backend.oauth().refreshCount(), 1);
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    ASSERT_TRUE(MZRBackendService::userProfile());
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), "kunde@test.mzr-shop.example");
    keychain->failWritesWith({});
}

TEST_F(UserAuthenticationTest, LoggedInNeedsBothProfileAndToken)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    const auto profile = MZRBackendService::userProfile();
    // Takes away the profile alone and leaves the credential in place. Putting the profile back
    // must restore the logged-in state without another login.
    MZRArchivedUserSettings().setUserProfile(nullptr);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated()) << "credential without profile";
    MZRArchivedUserSettings().setUserProfile(profile);
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());

    // A new launch reads the credential back from the keychain.
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    waitForStore();
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
}

TEST_F(UserAuthenticationTest, WebPageHeaderFieldsByOptionAndLoginState)
{
    // Without a login there is no bearer token, so type 1 yields an empty map, while type 3 still
    // yields its four client fields. After the login type 1 gives the Authorization field alone
    // and type 3 has five fields.
    EXPECT_TRUE(manager().vuviAuthenticationHeaderForType(0).isEmpty());
    EXPECT_TRUE(manager().vuviAuthenticationHeaderForType(1).isEmpty());
    EXPECT_EQ(manager().vuviAuthenticationHeaderForType(3).keys(),
              (QStringList{"AppDeviceId", "OAuthAuthorizationScope", "OAuthClientId", "OAuthClientSecret"}));
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    const QVariantMap bearer = manager().vuviAuthenticationHeaderForType(1);
    EXPECT_EQ(bearer.keys(), QStringList{"Authorization"});
    ASSERT_TRUE(manager().account());
    EXPECT_EQ(bearer.value("Authorization").toString(), "Bearer " + manager().account()->accessToken);
    EXPECT_EQ(manager().vuviAuthenticationHeaderForType(3).size(), 5);
}

TEST_F(UserAuthenticationTest, LogoutRevokesForgetsAndAnnouncesTheUserWhoLeft)
{
    MZRArchivedUserSettings settings;
    settings.setScanResults({MZRShopArticle::createWithArticleId(1, "9783000000001", {}, "Gescannt")});
    // The mask asks for everything to be cleared, yet without a logged-in user the call must leave
    // the scan results alone.
    MZRBackendService::logoutAndClearLocalDataWithOptions(0xFFFFFFFF);
    EXPECT_EQ(settings.scanResults().size(), 1u) << "logged out: nothing is cleared";

    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    ASSERT_TRUE(manager().account());
    // Read before the logout, since afterwards there is no account left to take it from.
    const QString refreshToken = manager().account()->refreshToken;
    auto& cookies = platform::net::HTTPCookieStorage::sharedHTTPCookieStorage();
    QNetworkCookie webLogin("shopSession", "s3cret");
    webLogin.setDomain("127.0.0.1");
    cookies.insertCookie(webLogin);
    int owner = 0;
    std::shared_ptr<MZRUserProfile> leaving;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRUserLoggedOutNotification, [&](const platform::Notification& n) {
        leaving = n.object.toMap().value("userProfile").value<std::shared_ptr<MZRUserProfile>>();
    });
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    ASSERT_TRUE(leaving);
    EXPECT_EQ(leaving->loginName(), "kunde@test.mzr-shop.example");
    EXPECT_TRUE(settings.scanResults().empty());
    // The web pages' login cookie is gone from the store every request uses, which stays.
    ASSERT_EQ(platform::net::NetworkAccess::sharedManager().cookieJar(), &cookies);
    EXPECT_TRUE(cookies.cookies().isEmpty());
    // The logout does not wait for the server, so the revocation is awaited here although the
    // local state was checked right after the call.
    ASSERT_TRUE(runUntil([&] { return !backend.requestsTo("/oauth/revoke").empty(); }));
    const auto revoke = formOf(backend.requestsTo("/oauth/revoke").at(0));
    // The refresh token is the one revoked, not the access token.
    EXPECT_EQ(revoke.value("token"), refreshToken);
    EXPECT_EQ(revoke.value("token_type"), "refresh_token");
}

// A refresh whose keyring write outlasts a logout (a locked keyring's prompt) keeps nothing,
// and the server learns that the token it renewed is not wanted: the old one was spent.
TEST_F(UserAuthenticationTest, ARefreshWhoseKeyringWriteOutlastsALogoutIsRevoked)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    const QString spent = manager().account()->refreshToken;
    // Held only after the login, so that its own write goes through and the next one is the
    // refresh's.
    keychain->holdWrites();
    backend.oauth().expireAllAccessTokens();
    bool answered = false;
    MZRWebService::performGET(backend.url("/rest/protected/ping"), {}, true,
                              [&answered](const QJsonValue&, const auto&, const Error&) { answered = true; });
    // One held write marks the moment wanted: the server has granted the new token, but the
    // keychain has not kept it yet.
    ASSERT_TRUE(runUntil([&] { return keychain->heldWrites() == 1; }));
    backend.clearRequests();
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    keychain->releaseHeldWrites();
    ASSERT_TRUE(runUntil([&answered] { return answered; }));
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    ASSERT_TRUE(runUntil([&] { return backend.requestsTo("/oauth/revoke").size() == 2; }));
    // The logout's and the late write's revocations go out on connections of their own: in
    // either order.
    QStringList revoked;
    for (const auto& request : backend.requestsTo("/oauth/revoke"))
        revoked << formOf(request).value("token");
    // Taking the spent token out of the list leaves the renewed one, whichever of the two arrived
    // first. Its value is not known here, so it only has to be non-empty and different from the
    // spent one.
    EXPECT_TRUE(revoked.removeOne(spent));
    ASSERT_EQ(revoked.size(), 1);
    EXPECT_FALSE(revoked.first().isEmpty());
    EXPECT_NE(revoked.first(), spent);
    // The test ends only when the keychain has no work left, so no late callback runs into its
    // teardown.
    ASSERT_TRUE(runUntil([&] { return keychain->idle(); }));
}

// A login over another user's ends that user's session as a logout would: the server
// forgets the refresh token it replaces, the shop pages' cookie and that user's lists go
// (the login's sync would put them into the new account), and the announcement names who
// was replaced. A login of the same user again (told by the account's id, whatever name a
// page gave) keeps all of it.
TEST_F(UserAuthenticationTest, ALoginOverAnotherUserEndsTheirSessionAndTheSameUsersKeepsIt)
{
    const QString kunde = QStringLiteral("kunde@test.mzr-shop.example");
    const QString bookseller = QStringLiteral("buchhandel@test.mzr-shop.example");
    // Issues a fresh code for each call; the name given may differ from the account's address,
    // which is what tells the two kinds of identity apart.
    const auto codeLogin = [this](const QString& user, const QString& name) {
        bool done = false;
        manager().authenticateWithCodeUserName(QString::fromStdString(backend.oauth().issueAuthorizationCode(user.toStdString())),
                                               name, [&done](const Error& error) {
                                                   EXPECT_FALSE(error);
                                                   done = true;
                                               });
        runUntil([&done] { return done; });
    };
    int owner = 0;
    QStringList replaced;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRUserLoggedInNotification, [&](const platform::Notification& n) {
        const auto profile =
            n.object.toMap().value(MZRUserLoggedInReplacedUserProfileKey).value<std::shared_ptr<MZRUserProfile>>();
        // A dash stands for a login that replaced nobody, so each login adds exactly one entry.
        replaced << (profile ? profile->loginName() : QStringLiteral("-"));
    });
    auto& cookies = platform::net::HTTPCookieStorage::sharedHTTPCookieStorage();
    // The keyring emptied under a logged-in user (reset, or its entry deleted): the next
    // start finds that user's profile, and lists, without a token.
    std::shared_ptr<platform::keychain::Keychain> keyringBefore;
    // setShared() returns the keychain it replaces, which is kept so that the end of the test can
    // put it back. The new one is empty, and the reset makes the manager read from it, while the
    // archived profile stays.
    const auto loseTheCredential = [&] {
        keyringBefore = platform::keychain::Keychain::setShared(platform::keychain::Keychain::makeMemory());
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        waitForStore();
        ASSERT_FALSE(MZRBackendService::isUserAuthenticated());
        ASSERT_TRUE(MZRArchivedUserSettings().userProfile());
    };
    // The steps build on each other and must keep their order: each one logs in over the state the
    // step before left. Their users are kunde, kunde, bookseller, bookseller, kunde and, after the
    // credential is lost, bookseller.
    struct Step {
        const char* name;
        std::function<void()> login;
        bool anotherUser;
        std::function<void()> before = {};
    } const steps[] = {
        {"first login", [&] { ASSERT_FALSE(login(kunde, "kunde2026")); }, false},
        {"the same user again", [&] { ASSERT_FALSE(login(kunde, "kunde2026")); }, false},
        {"another user by a page's code", [&] { codeLogin(bookseller, QStringLiteral("Buchhändler")); }, true},
        {"the same user under the name of the form", [&] { ASSERT_FALSE(login(bookseller, "buch2026!")); }, false},
        {"another user by the form", [&] { ASSERT_FALSE(login(kunde, "kunde2026")); }, true},
        {"another user after the keyring lost the first one's token", [&] { ASSERT_FALSE(login(bookseller, "buch2026!")); },
         true, loseTheCredential},
    };
    QStringList replacedTokens;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.before)
            step.before();
        // The token must be read before the login replaces it. The third and fifth steps add one
        // each; the last step also changes the user but has no account to read, so two tokens are
        // expected in all.
        if (manager().account() && step.anotherUser)
            replacedTokens << manager().account()->refreshToken;
        QNetworkCookie webLogin("shopSession", "s3cret");
        webLogin.setDomain("127.0.0.1");
        // A login of another user empties the cookies, so one is planted before each step. The
        // cart likewise gets an article only when it is empty, which keeps its count at one before
        // each login.
        cookies.insertCookie(webLogin);
        if (MZRArticleList::defaultShoppingCart().contentCount() == 0)
            MZRArticleList::defaultShoppingCart().addArticle(MZRShopArticle::createWithArticleId(6, QString(), QString(), "Titel"));
        step.login();
        EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
        EXPECT_EQ(cookies.cookies().isEmpty(), step.anotherUser);
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), step.anotherUser ? 0u : 1u);
    }
    // Traced by step: the first two replace nobody, the third replaces kunde. The fourth is the
    // same account under another name, hence a dash, and it renames the profile, so the fifth
    // reports the address and not "Buchhändler". The sixth finds kunde through the archived
    // profile although the token was lost.
    EXPECT_EQ(replaced, (QStringList{"-", "-", kunde, "-", bookseller, kunde}));
    // Every revocation went out before its login's completion: the last one awaited has
    // come after any that should not have been sent.
    ASSERT_TRUE(runUntil([&] { return backend.requestsTo("/oauth/revoke").size() >= 2; }));
    settle();
    QStringList revoked;
    for (const auto& request : backend.requestsTo("/oauth/revoke"))
        revoked << formOf(request).value("token");
    // Compares the order too: the tokens must have been revoked in the order in which their users
    // were replaced.
    EXPECT_EQ(revoked, replacedTokens) << "a lost token is not revoked";
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    // Null when the test stopped before the last step, in which case the shared keychain was never
    // exchanged.
    if (keyringBefore)
        platform::keychain::Keychain::setShared(keyringBefore);
}

TEST_F(UserAuthenticationTest, ClearingByMaskKeepsWhatTheMaskKeeps)
{
    // Starts from fresh default lists, so the counts below come from this test's own articles.
    MZRArticleList::resetDefaultLists();
    const auto article = [](qint64 id) { return MZRShopArticle::createWithArticleId(id, QString(), QString(), "Titel"); };
    MZRArticleList::defaultShoppingCart().addArticle(article(1));
    MZRArticleList::defaultWishlist().addArticle(article(2));
    MZRArticleList::defaultArticleHistory().addArticle(article(3));
    MZRArticleList::defaultReadingSamplesHistory().addArticle(article(4));
    MZRArchivedUserSettings().setScanResults({article(5)});
    MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(0, "Krimis", 1, "7"));

    // This mask spares the favourites only. The second call, with all bits set, then shows that
    // they can be cleared and were not merely out of reach.
    MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 0u);
    EXPECT_EQ(MZRArticleList::defaultWishlist().contentCount(), 0u);
    EXPECT_EQ(MZRArticleList::defaultArticleHistory().contentCount(), 0u);
    EXPECT_EQ(MZRArticleList::defaultReadingSamplesHistory().contentCount(), 0u);
    EXPECT_TRUE(MZRArchivedUserSettings().scanResults().empty());
    EXPECT_EQ(MZRFavorites().mzr_favorites().size(), 1u) << "the favourites stay";
    MZRBackendService::clearLocalUserDataWithOptions(0xFFFFFFFF);
    EXPECT_TRUE(MZRFavorites().mzr_favorites().empty());
}

TEST_F(UserAuthenticationTest, ConcurrentExpiredRequestsShareOneRefresh)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    ASSERT_TRUE(MZRBackendService::userProfile());
    const QString loginName = MZRBackendService::userProfile()->loginName();
    backend.oauth().expireAllAccessTokens();
    int answers = 0;
    QList<Error> errors;
    // Both requests start before the event loop runs again, so they go out with the same expired
    // token and both need a new one.
    for (int i = 0; i < 2; ++i)
        MZRWebService::performGET(backend.url("/rest/protected/ping"), {}, true, [&](const QJsonValue&, const auto&, const Error& error) {
            ++answers;
            errors << error;
        });
    ASSERT_TRUE(runUntil([&answers] { return answers == 2; }));
    EXPECT_FALSE(errors[0]);
    EXPECT_FALSE(errors[1]);
    // Two refreshes would be wrong even if both requests succeeded, since a refresh spends the
    // token that the other would send.
    EXPECT_EQ(backend.oauth().refreshCount(), 1);
    ASSERT_TRUE(MZRBackendService::userProfile());
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), loginName) << "a refresh keeps the login name";
    // Index 0 is the login's token request, index 1 the refresh. It carries the refresh token in
    // place of the user name and password.
    EXPECT_EQ(formOf(backend.requestsTo("/oauth/token").at(1)).keys(),
              (QStringList{"client_id", "client_secret", "grant_type", "refresh_token", "scope", "x_kelfar.device_id",
                           "x_kelfar.mandant_id"}));
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
}

// A refresh renews the same account's tokens: an answer that names no account id leaves the
// stored one (reviews and the loyalty card ask with it), and one that names it takes it.
TEST_F(UserAuthenticationTest, ARefreshKeepsTheStoredUserIdWhenItsAnswerNamesNone)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    ASSERT_TRUE(MZRBackendService::userProfile());
    const QString userId = MZRBackendService::userProfile()->userId();
    ASSERT_FALSE(userId.isEmpty());
    struct Case {
        const char* answer;
        QString expected;
    };
    // The answer without an id must come first: the second one changes the stored id to 4242,
    // after which the id from the login could no longer be expected.
    const Case cases[] = {
        {R"({"access_token":"at-a","token_type":"bearer","refresh_token":"rt-a","expires_in":3600,"scope":"openid"})", userId},
        {R"({"access_token":"at-b","token_type":"bearer","refresh_token":"rt-b","expires_in":3600,"scope":"openid","x_kelfar.user_id":"4242"})",
         QStringLiteral("4242")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Replaces the token service's answer with the fixed text; the status is 200, so the
        // manager takes it for a granted refresh.
        backend.addFault({.path = "/oauth/token", .status = 200, .body = c.answer});
        std::optional<Error> refreshed;
        manager().refreshAuthenticationWithCompletion([&](const Error& error) { refreshed = error; });
        ASSERT_TRUE(runUntil([&] { return refreshed.has_value(); }));
        EXPECT_FALSE(*refreshed);
        ASSERT_TRUE(MZRBackendService::userProfile());
        EXPECT_EQ(MZRBackendService::userProfile()->userId(), c.expected);
        // Removes this case's answer so that the next refresh meets only its own.
        backend.clearFaults();
    }
}

TEST_F(UserAuthenticationTest, ATokenRenewedAfterTheLogoutLogsNobodyIn)
{
    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    backend.oauth().expireAllAccessTokens();
    // The refresh's answer is held until the user has logged out: as the server issued it
    // before the revocation.
    backend.addFault({.path = "/oauth/token",
                      .status = 200,
                      .body = R"({"access_token":"late","token_type":"bearer","refresh_token":"late-refresh","expires_in":3600})",
                      .hold = true});
    int answers = 0;
    Error answer;
    MZRWebService::performGET(backend.url("/rest/protected/ping"), {}, true, [&](const QJsonValue&, const auto&, const Error& error) {
        ++answers;
        answer = error;
    });
    // Waits until the refresh has reached the backend and is held there; a logout before that
    // point would test another case.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/oauth/token") == 1; }));
    // The variable is the counter and, by its address, the observer's key.
    int logouts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&logouts, MZRUserLoggedOutNotification,
                                                              [&logouts](const platform::Notification&) { ++logouts; });
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&answers] { return answers == 1; }));
    // Lets events still queued run before the logouts and requests are counted, so a second logout
    // notification would be seen.
    testsupport::drainEvents();
    platform::NotificationCenter::defaultCenter().removeObserver(&logouts);
    EXPECT_TRUE(answer) << "the request ends with its failure";
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    EXPECT_FALSE(MZRBackendService::userProfile());
    EXPECT_FALSE(manager().account());
    EXPECT_EQ(logouts, 1) << "no login was asked for, nobody logged out twice";
    EXPECT_EQ(backend.requestsTo("/rest/protected/ping").size(), 1u) << "not sent again";
    // The logout revokes the token of the login as well, so the record is searched for the late
    // token and not compared by count.
    EXPECT_TRUE(runUntil([&] {
        const auto revocations = backend.requestsTo("/oauth/revoke");
        return std::any_of(revocations.begin(), revocations.end(),
                           [](const auto& request) { return formOf(request).value("token") == "late-refresh"; });
    })) << "the token renewed too late is revoked";
    // Nothing of it in the keychain either: a new launch reads no credential.
    MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
    waitForStore();
    EXPECT_FALSE(manager().account());
}

// A logout, or a newer login, decides over a login whose answer is still on its way: the
// late answer logs nobody in and the server forgets its token.
TEST_F(UserAuthenticationTest, ALoginAnsweredAfterALogoutOrANewerLoginLogsItsUserNotIn)
{
    const QString kunde = QStringLiteral("kunde@test.mzr-shop.example");
    const QString bookseller = QStringLiteral("buchhandel@test.mzr-shop.example");
    enum class Grant { Password, Code };
    enum class Then { LogOut, LogInAnother };
    // Covers both grants against a logout, and the password grant against a newer login.
    const struct {
        Grant grant;
        Then then;
    } cases[]{{Grant::Password, Then::LogOut}, {Grant::Code, Then::LogOut}, {Grant::Password, Then::LogInAnother}};
    for (const auto& each : cases) {
        SCOPED_TRACE(QStringLiteral("%1 grant, then %2")
                         .arg(each.grant == Grant::Password ? "password" : "code",
                              each.then == Then::LogOut ? "a logout" : "another login")
                         .toStdString());
        // Each case starts logged out. Events are drained before the record is cleared, so
        // requests from the case before do not count towards the single revocation expected below.
        MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
        testsupport::drainEvents();
        backend.clearRequests();
        // Holds the answer without giving a text of its own, and it catches only the first token
        // request: the newer login of the third case is answered while this one waits.
        backend.addFault({.path = "/oauth/token", .hold = true});
        int answers = 0;
        Error answer;
        const auto completion = [&](const Error& error) {
            ++answers;
            answer = error;
        };
        if (each.grant == Grant::Password)
            manager().authenticateWithUsernamePassword(kunde, "kunde2026", completion);
        else
            manager().authenticateWithCodeUserName(
                QString::fromStdString(backend.oauth().issueAuthorizationCode(kunde.toStdString())), "Kundin", completion);
        // The older login must be waiting at the backend before the logout or the newer login
        // overtakes it.
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo("/oauth/token") == 1; }));
        QStringList loggedIn;
        int owner = 0;
        platform::NotificationCenter::defaultCenter().addObserver(&owner, MZRUserLoggedInNotification, [&](const platform::Notification& n) {
            loggedIn << n.object.toMap().value("userProfile").value<std::shared_ptr<MZRUserProfile>>()->loginName();
        });
        if (each.then == Then::LogOut) {
            // As a screen that logs in for a while does when it goes.
            manager().removeAccount({});
        } else {
            // The newer login's request goes past the held one and ends first.
            EXPECT_FALSE(login(bookseller, "buch2026!"));
        }
        backend.releaseHeldRequests();
        ASSERT_TRUE(runUntil([&answers] { return answers == 1; }));
        testsupport::drainEvents();
        platform::NotificationCenter::defaultCenter().removeObserver(&owner);
        EXPECT_TRUE(answer) << "the late login ends with a failure";
        // Counted again after the events were drained: the completion runs once, not a second time
        // for the late answer.
        EXPECT_EQ(answers, 1);
        const auto profile = MZRBackendService::userProfile();
        if (each.then == Then::LogOut) {
            EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
            EXPECT_FALSE(profile);
            EXPECT_EQ(loggedIn, QStringList());
        } else {
            ASSERT_TRUE(profile);
            EXPECT_EQ(profile->loginName(), bookseller) << "the newer login stays";
            EXPECT_EQ(loggedIn, QStringList{bookseller});
        }
        // Neither way of overtaking revokes a token itself: at the logout nobody is logged in yet,
        // and the newer login replaces nobody. The one revocation must therefore belong to the
        // late answer.
        EXPECT_TRUE(runUntil([&] { return backend.requestsTo("/oauth/revoke").size() == 1; })) << "the late token is revoked";
        // Nothing of the late login in the keychain either.
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        waitForStore();
        const auto kept = MZRArchivedUserSettings().userProfile();
        // After a logout no profile may be left, shown as an empty name on both sides; after a
        // newer login the profile and the credential read back are the bookseller's.
        EXPECT_EQ(kept ? kept->loginName() : QString(), each.then == Then::LogOut ? QString() : bookseller);
        EXPECT_EQ(manager().account().has_value(), each.then == Then::LogInAnother);
    }
}

TEST_F(UserAuthenticationTest, ACancelledForcedLoginAnswersOnceWithNo)
{
    int calls = 0;
    // Starts as true so that the false expected below can only come from the block.
    bool answer = true;
    manager().performAuthenticatedBlock([&](bool authenticated) {
        ++calls;
        answer = authenticated;
    });
    ASSERT_TRUE(runUntil([&calls] { return calls > 0; }));
    // Gives a second call the chance to arrive before the calls are counted.
    testsupport::drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);

    ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026"));
    bool immediate = false;
    manager().performAuthenticatedBlock([&immediate](bool authenticated) { immediate = authenticated; });
    // There is no wait before this check, so the block must have run inside the call itself.
    EXPECT_TRUE(immediate) << "logged in: the block runs at once";
}

// A plain test without the fixture: the functions under test are static and work on the response
// alone.
TEST(OAuth2Manager, BooksellerScopeIsAWholeCaseSensitiveWord)
{
    struct Case {
        const char* scope;
        bool bookseller;
    };
    // The second row has two spaces, so an empty word between the scopes must do no harm.
    // SCOPE_BOOKSELLER_ADMIN contains the wanted name but is a different word, which a plain text
    // search would accept.
    for (const Case& c : {Case{"SCOPE_BOOKSELLER SCOPE_VOZE", true}, Case{"SCOPE_VOZE  SCOPE_BOOKSELLER", true},
                          Case{"scope_bookseller", false}, Case{"SCOPE_BOOKSELLER_ADMIN", false}, Case{"", false}})
        EXPECT_EQ(MZROAuth2Manager::isBooksellerResponse({{"scope", c.scope}}), c.bookseller) << c.scope;
    EXPECT_FALSE(MZROAuth2Manager::isBooksellerResponse({}));
    EXPECT_EQ(MZROAuth2Manager::userId({{"x_kelfar.user_id", 4711}}), "4711");
    // This number is 2 to the power of 53 plus 1. A double cannot hold it and would turn it into
    // 9007199254740992, another user's id, so the value has to be read as an integer.
    EXPECT_EQ(MZROAuth2Manager::userId(QJsonDocument::fromJson(R"({"x_kelfar.user_id": 9007199254740993})").object()),
              "9007199254740993")
        << "beyond a double's 53 bits, every digit kept";
    EXPECT_TRUE(MZROAuth2Manager::userId({}).isEmpty());
    // 1e300 is far beyond any 64-bit integer, so no exact id can be made from it and the result
    // must be empty.
    EXPECT_TRUE(MZROAuth2Manager::userId({{"x_kelfar.user_id", 1e300}}).isEmpty()) << "no user id, not a made-up one";
}
