#include "BackendServiceFixture.h"
#include "OAuthServer.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRErrorTypes.h"
#include "MZRBackendService.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"
#include "ListRoutes.h"
#include "MZRLoginFormPresenter.h"
#include "MZRUserProfile.h"
#include "MZRWebService.h"

using platform::Error;
using platform::net::HTTPURLResponse;

namespace {

// A login form that writes down each time it is shown and does what the test says.
class RecordingLoginForm : public MZRLoginFormPresenter {
public:
    int shown = 0;
    // What the user does in the form; by default closes it without logging in.
    std::function<void(std::function<void(bool)>)> user = [](std::function<void(bool)> done) { done(false); };

    void presentModalLoginViewControllerWithAuthenticationCompleteBlock(std::function<void(bool)> completion) override
    {
        ++shown;
        platform::dispatchMainAsync([this, completion] { user(completion); });
    }
};

struct Answer {
    bool done = false;
    HTTPURLResponse response;
    Error error;
};

class ForcedLoginTest : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        previousForm = MZRLoginFormPresenter::setShared(form);
    }
    void TearDown() override
    {
        MZRLoginFormPresenter::setShared(previousForm);
        BackendServiceFixture::TearDown();
    }

    // The protected resource of the local backend, asked for as the logged-in user.
    // The user's authenticated request, whose answer lands in `answer`.
    void sendAsTheUser(Answer& answer)
    {
        MZRWebService::performGET(backend.url("/rest/protected/ping"), {}, true,
                                  [&answer](const QJsonValue&, const HTTPURLResponse& response, const Error& error) {
                                      answer = {true, response, error};
                                  });
    }
    // The ways a user leaves while a request of theirs is out.
    struct Leaving {
        const char* what;
        std::function<void()> meanwhile;
    };
    std::vector<Leaving> waysOfLeaving()
    {
        return {
            {"logged out", [] { MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites); }},
            {"another user logged in", [this] { ASSERT_FALSE(login("kunde@test.mzr-shop.example", "kunde2026")); }},
        };
    }
    Answer askAsTheUser()
    {
        Answer answer;
        sendAsTheUser(answer);
        EXPECT_TRUE(testsupport::runUntil([&answer] { return answer.done; }, 15000));
        testsupport::drainEvents();
        return answer;
    }

    std::shared_ptr<RecordingLoginForm> form = std::make_shared<RecordingLoginForm>();
    std::shared_ptr<MZRLoginFormPresenter> previousForm;
};

std::shared_ptr<MZRShopArticle> article(qint64 id)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(id);
    return article;
}

} // namespace

TEST_F(ForcedLoginTest, AnAuthenticatedRequestWithoutACredentialReachesTheLoginForm)
{
    ASSERT_FALSE(MZRBackendService::isUserAuthenticated());

    // The user closes the form: the caller gets the server's 401.
    const Answer closed = askAsTheUser();
    EXPECT_EQ(form->shown, 1);
    EXPECT_EQ(closed.response.statusCode(), 401);
    EXPECT_TRUE(closed.error);
    const auto attempts = backend.requestsTo("/rest/protected/ping");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_FALSE(attempts[0].hasHeader("Authorization")) << "no credential, no token";

    // The user logs in through the form: the request goes again with the new token.
    backend.clearRequests();
    form->user = [](std::function<void(bool)> done) {
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
            "kunde@test.mzr-shop.example", "kunde2026", [done](const Error& error) { done(!error); });
    };
    const Answer loggedIn = askAsTheUser();
    EXPECT_EQ(form->shown, 2);
    EXPECT_FALSE(loggedIn.error);
    EXPECT_EQ(loggedIn.response.statusCode(), 200);
    const auto resent = backend.requestsTo("/rest/protected/ping");
    ASSERT_EQ(resent.size(), 2u);
    EXPECT_EQ(resent[1].header("Authorization"),
              "Bearer " + MZRUserAuthenticationManager::sharedUserAuthenticationManager().bearerAccessToken().toStdString());
}

TEST_F(ForcedLoginTest, AFailedRefreshLogsOutAndClearsTheListsOnlyWhenAFormWasShown)
{
    struct Case {
        const char* what;
        bool standIn; // the build's stand-in, which has no form
        bool listsStay;
    };
    for (const Case& c : {Case{"no form to show", true, true}, Case{"the user closed the form", false, false}}) {
        SCOPED_TRACE(c.what);
        MZRLoginFormPresenter::setShared(c.standIn ? nullptr : form);
        ASSERT_FALSE(login());
        MZRArticleList::defaultShoppingCart().addArticleWithAmount(article(1), 2);
        MZRArticleList::defaultWishlist().addArticle(article(2));
        MZRFavorites().mzr_addFavorite(MZRFavorite::favoriteWithType(0, "Frau Buch", 0, "7"));
        backend.oauth().expireAllAccessTokens();
        backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})"});

        const Answer answer = askAsTheUser();
        EXPECT_EQ(answer.response.statusCode(), 401);
        EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
        EXPECT_FALSE(MZRUserAuthenticationManager::sharedUserAuthenticationManager().account()) << "the credential goes";
        EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), c.listsStay ? 2u : 0u);
        EXPECT_EQ(MZRArticleList::defaultWishlist().contentCount(), c.listsStay ? 1u : 0u);
        EXPECT_EQ(MZRFavorites().mzr_favorites().size(), 1u) << "the favourites always stay";

        MZRBackendService::clearLocalUserDataWithOptions(0xFFFFFFFF);
        backend.clearFaults();
    }
}

// The form shown when the token cannot be renewed sends a list change again once the user
// has logged in there, after that login's sync: the change reaches the device's lists as it
// reached the account's.
TEST_F(ForcedLoginTest, AListChangeSentAgainAfterTheFormsLoginReachesTheLocalLists)
{
    using Positions = samplebackend::ListStore::Positions;
    const std::string user = "buchhandel@test.mzr-shop.example";
    form->user = [](std::function<void(bool)> done) {
        MZRBackendService::authenticateWithUsernamePassword(QStringLiteral("buchhandel@test.mzr-shop.example"),
                                                           QStringLiteral("buch2026!"),
                                                           [done](bool success, const Error&) { done(success); });
    };
    const auto idsOf = [](MZRArticleList& list) {
        QList<qint64> ids;
        for (const auto& item : list.listItems())
            ids << item->article()->artikelId().toLongLong();
        return ids;
    };
    MZRArticleList& cart = MZRArticleList::defaultShoppingCart();
    MZRArticleList& wishlist = MZRArticleList::defaultWishlist();
    struct Case {
        const char* what;
        bool remove; // else the cart's article goes to the wish list
        Positions wishlistAfter;
    };
    for (const Case& c : {Case{"moved from the cart to the wish list", false, {{6, 1}}},
                          Case{"removed from the wish list", true, {}}}) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(login());
        backend.lists().setCart(user, c.remove ? Positions{} : Positions{{6, 1}});
        backend.lists().setWishlist(user, c.remove ? Positions{{7, 1}} : Positions{});
        if (c.remove)
            wishlist.addArticle(article(7));
        else
            cart.addArticle(article(6));
        backend.oauth().expireAllAccessTokens();
        backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})"});
        const int shownBefore = form->shown;

        std::optional<bool> changed;
        const auto completion = [&changed](bool success, const Error&) { changed = success; };
        if (c.remove)
            MZRBackendService::removeArticleFromWishlist(article(7), completion);
        else
            MZRBackendService::addArticleToWishlist(article(6), completion);
        ASSERT_TRUE(testsupport::runUntil([&changed] { return changed.has_value(); }, 15000));
        testsupport::drainEvents();
        EXPECT_EQ(form->shown, shownBefore + 1);
        EXPECT_TRUE(*changed);
        EXPECT_EQ(backend.lists().cart(user), Positions{}) << "a moved article leaves the cart";
        EXPECT_EQ(backend.lists().wishlist(user), c.wishlistAfter);
        EXPECT_EQ(idsOf(cart), QList<qint64>{});
        EXPECT_EQ(idsOf(wishlist), c.wishlistAfter.empty() ? QList<qint64>{} : QList<qint64>{6}) << "the device's list as the account's";

        MZRBackendService::clearLocalUserDataWithOptions(0xFFFFFFFF);
        backend.clearFaults();
    }
}

// A 401 that comes after its user has logged out, or after another user has logged in, is
// theirs: no login form is asked for, and the request does not go again under the login
// there is now.
TEST_F(ForcedLoginTest, A401OfAUserWhoLeftAsksForNoLoginAndGoesNoMore)
{
    form->user = [](std::function<void(bool)> done) {
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
            "kunde@test.mzr-shop.example", "kunde2026", [done](const Error& error) { done(!error); });
    };
    for (const Leaving& c : waysOfLeaving()) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(login());
        backend.clearRequests();
        backend.addFault({.path = "/rest/protected/ping", .hold = true});
        Answer answer;
        sendAsTheUser(answer);
        ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/rest/protected/ping") == 1; }));
        c.meanwhile();
        // The server has forgotten the token the request carried.
        ASSERT_TRUE(testsupport::runUntil([this] { return backend.requestsTo("/oauth/revoke").size() == 1; }));
        testsupport::drainEvents();
        backend.releaseHeldRequests();
        ASSERT_TRUE(testsupport::runUntil([&answer] { return answer.done; }, 15000));
        testsupport::drainEvents();
        EXPECT_EQ(answer.response.statusCode(), 401);
        EXPECT_EQ(form->shown, 0);
        EXPECT_EQ(backend.requestsTo("/rest/protected/ping").size(), 1u);
        backend.clearFaults();
    }
}

// The same when the user leaves while the refresh that the 401 asked for is out and then
// fails: that failure is the user's who left, and asks for no login either.
TEST_F(ForcedLoginTest, ARefreshThatFailsAfterItsUserLeftAsksForNoLogin)
{
    for (const Leaving& c : waysOfLeaving()) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(login());
        backend.oauth().expireAllAccessTokens();
        backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})", .hold = true});
        Answer answer;
        sendAsTheUser(answer);
        ASSERT_TRUE(testsupport::runUntil([this] { return backend.openRequestsTo("/oauth/token") == 1; }));
        c.meanwhile();
        testsupport::drainEvents();
        backend.releaseHeldRequests();
        ASSERT_TRUE(testsupport::runUntil([&answer] { return answer.done; }, 15000));
        testsupport::drainEvents();
        EXPECT_EQ(answer.response.statusCode(), 401);
        EXPECT_EQ(form->shown, 0);
        backend.clearFaults();
    }
}

// A refresh that got no verdict (no answer, or the token service's own fault) says nothing
// of the login: no form, the user stays logged in with the lists, and the request ends
// with what kept the refresh from an answer.
TEST_F(ForcedLoginTest, ARefreshThatGotNoVerdictKeepsTheLoginAndAsksForNone)
{
    struct Case {
        const char* name;
        samplebackend::Fault fault;
        bool offline;
    };
    const Case cases[] = {
        {"no answer", {.path = "/oauth/token", .count = -1, .drop = true}, true},
        {"service failed", {.path = "/oauth/token", .count = -1, .status = 503}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(login());
        MZRArticleList::defaultWishlist().addArticle(article(7));
        backend.oauth().expireAllAccessTokens();
        backend.addFault(c.fault);
        Answer answer;
        sendAsTheUser(answer);
        ASSERT_TRUE(testsupport::runUntil([&answer] { return answer.done; }, 15000));
        testsupport::drainEvents();
        EXPECT_EQ(form->shown, 0);
        EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
        EXPECT_EQ(MZRArticleList::defaultWishlist().listItems().size(), 1u);
        EXPECT_TRUE(answer.error);
        EXPECT_EQ(mzr_isConnectionFailure(answer.error), c.offline);
        backend.clearFaults();
        MZRBackendService::logoutAndClearLocalDataWithOptions(0xFFFFFFFF);
        testsupport::drainEvents();
    }
}

// The form shown when a user's token cannot be renewed, and another user logs in there: the
// request that asked for it was the first user's and does not go again for the second.
TEST_F(ForcedLoginTest, AnotherUsersLoginOnTheFormDoesNotSendTheFirstUsersRequest)
{
    form->user = [](std::function<void(bool)> done) {
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
            "kunde@test.mzr-shop.example", "kunde2026", [done](const Error& error) { done(!error); });
    };
    ASSERT_FALSE(login());
    backend.oauth().expireAllAccessTokens();
    backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})"});
    backend.clearRequests();

    const Answer answer = askAsTheUser();
    EXPECT_EQ(form->shown, 1);
    EXPECT_EQ(answer.response.statusCode(), 401);
    EXPECT_EQ(backend.requestsTo("/rest/protected/ping").size(), 1u);
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated()) << "the new login stays";
}

// A refresh's answer may name no account id, and the login on the form names it again: the
// same user all the same, whose request goes again.
TEST_F(ForcedLoginTest, TheSameUsersLoginOnTheFormSendsTheRequestAgainWhetherOrNotAnIdWasKnown)
{
    for (const bool idKnown : {true, false}) {
        form->user = [](std::function<void(bool)> done) {
            MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
                "buchhandel@test.mzr-shop.example", "buch2026!", [done](const Error& error) { done(!error); });
        };
        form->shown = 0;
        ASSERT_FALSE(login());
        const MZRArchivedUserSettings settings;
        auto profile = settings.userProfile();
        ASSERT_TRUE(profile && !profile->userId().isEmpty());
        if (!idKnown) {
            profile->setUserId(QString());
            settings.setUserProfile(profile);
        }
        backend.oauth().expireAllAccessTokens();
        backend.addFault({.path = "/oauth/token", .status = 400, .body = R"({"error":"invalid_grant"})"});
        backend.clearRequests();

        const Answer answer = askAsTheUser();
        EXPECT_EQ(form->shown, 1) << "id known: " << idKnown;
        EXPECT_EQ(answer.response.statusCode(), 200) << "id known: " << idKnown;
        EXPECT_EQ(backend.requestsTo("/rest/protected/ping").size(), 2u) << "id known: " << idKnown;
        backend.clearFaults();
    }
}
