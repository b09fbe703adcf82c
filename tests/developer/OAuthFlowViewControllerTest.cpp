// The OAuth test screen against the local backend: the short-lived mode it brackets, the
// test account's login and token information, the 401 road of the test request, the
// token endpoint's error body, and what a release build leaves out.
#include "ServiceTestSupport.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRBackendService.h"
#include "MZRDeveloperConfiguration.h"
#include "MZRNavigationController.h"
#include "MZROAuthFlowViewController.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"

#include "OAuthServer.h"

#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QFile>

#include <memory>

namespace {

// Fixture that presents the OAuth screen over a plain controller, so that leaving it ends in a
// real dismissal. A test taps a button, waits in showsInTokenInfo for the answer to appear in the
// label, and then looks at the requests the local backend received. Which token endpoint is asked
// depends on whether the screen is up, because appearing turns the short-lived mode on and leaving
// turns it off.
class OAuthFlowViewControllerTest : public servicetest::ServiceTest {
protected:
    void TearDown() override
    {
        // Closing the window and running what that leaves behind comes before the base tear-down,
        // which ends the services the screen works with.
        window.reset();
        testsupport::drainEvents();
        servicetest::ServiceTest::TearDown();
    }

    // As the developer tab presents it.
    MZROAuthFlowViewController& presentScreen()
    {
        window = std::make_unique<platform::ui::Window>();
        presenter = new platform::ui::ViewController;
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto* screen = new MZROAuthFlowViewController;
        presenter->presentViewController(new MZRNavigationController(screen));
        testsupport::drainEvents();
        return *screen;
    }

    // Needs presentScreen first, which sets the presenter. It returns nothing because ASSERT_TRUE
    // does a plain return on failure; that return leaves this helper, not the calling test.
    void leave(MZROAuthFlowViewController& screen)
    {
        screen.navigationItem()->rightBarButtonItem()->action()();
        ASSERT_TRUE(runUntil([this] { return !presenter->presentedViewController(); }));
        // Gives the work started by leaving time to finish before the caller reads the login
        // state.
        settle();
    }

    // Reads the label anew on each pass and returns false if the text does not come, so that the
    // caller can print what the label shows instead. A text already in the label satisfies it at
    // once, so each wait needs one that the awaited answer brings.
    bool showsInTokenInfo(MZROAuthFlowViewController& screen, const QString& text)
    {
        return runUntil([&] { return screen.tokenInfoLabel()->text().contains(text); });
    }

    std::unique_ptr<platform::ui::Window> window;
    // Null until presentScreen has run, and not to be used once the window is reset.
    platform::ui::ViewController* presenter = nullptr;
};

TEST_F(OAuthFlowViewControllerTest, AppearingSwitchesToShortLivedTokensAndTheTestAccountLogsIn)
{
    MZROAuthFlowViewController& screen = presentScreen();
    EXPECT_TRUE(MZRTestDebugSettings::sharedInstance().useShortLivedTokens());
    // Both addresses follow the current mode each time they are asked for: the same functions give
    // the paths without the short-lived part after the screen is left.
    EXPECT_EQ(MZROAuthFlowViewController::accessTokenURL().path(), QStringLiteral("/oauth/short-lived/token"));
    EXPECT_EQ(MZROAuthFlowViewController::tokenInfoURL().path(), QStringLiteral("/oauth/short-lived/tokeninfo"));
    const QString info = screen.URLInfoLabel()->text();
    EXPECT_TRUE(info.contains(MZROAuthFlowViewController::accessTokenURL().toString())) << qPrintable(info);
    EXPECT_TRUE(info.contains(MZRDeveloperConfiguration::testUserName())) << qPrintable(info);
    EXPECT_FALSE(info.contains(MZRDeveloperConfiguration::testPassword())) << "the password stays off the screen";

    // Starts before the tap, so that the lines written during the login are among those searched
    // for the token.
    servicetest::LogCapture log;
    testsupport::tap(screen.loginButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("expires_in"))) << qPrintable(screen.tokenInfoLabel()->text());
    EXPECT_TRUE(screen.tokenInfoLabel()->text().contains(MZRDeveloperConfiguration::testUserName()));
    EXPECT_TRUE(screen.tokenInfoLabel()->text().contains(QStringLiteral("SCOPE_VOZE")));
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    // The token came from the short-lived endpoint, and no token went to the log.
    EXPECT_EQ(requestsTo("/oauth/short-lived/token").size(), 1u);
    // Counting both endpoints shows that the login did not try the normal one as well.
    EXPECT_TRUE(requestsTo("/oauth/token").empty());
    const QString token = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account()->accessToken;
    // An empty string is contained in every line, so without a real token the loop below would say
    // nothing about the log.
    ASSERT_FALSE(token.isEmpty());
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(token)) << qPrintable(line);
}

// The access token runs out on the backend; the test request is refused, the token refreshed once,
// and the request then goes through.
TEST_F(OAuthFlowViewControllerTest, AnExpiredTokenTakesTheRefreshRoadAndTheTestRequestSucceeds)
{
    MZROAuthFlowViewController& screen = presentScreen();
    testsupport::tap(screen.loginButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("expires_in")));
    // Drops the login's requests, so that the counts below belong to the test request alone.
    backend.clearRequests();
    // The refreshes are compared as a difference, so those made before this point do not matter.
    const int refreshesBefore = backend.oauth().refreshCount();
    // Expires the tokens on the server side. The app is not told and has to learn it from the
    // answer to its next request.
    backend.oauth().expireAllAccessTokens();

    testsupport::tap(screen.testRequestButton());
    // The quotes are part of the text searched for, so just the JSON value matches and not the two
    // letters inside some other word.
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("\"ok\""))) << qPrintable(screen.tokenInfoLabel()->text());
    EXPECT_EQ(backend.oauth().refreshCount(), refreshesBefore + 1) << "one refresh";
    const auto expiredRequests = requestsTo("/oauth/testTokenExpired");
    // Guards front(). The number is left open, as this request may be sent again after the
    // refresh.
    ASSERT_FALSE(expiredRequests.empty());
    EXPECT_EQ(servicetest::queryOf(expiredRequests.front()).value(QStringLiteral("expired")), QStringLiteral("false"));
    EXPECT_EQ(requestsTo("/oauth/testRequest").size(), 1u) << "sent once, with the new token";
}

// The button sends two requests in a row, and the second does not depend on the first one's
// success. The fault matches just the first path, so the second request gets its normal answer.
TEST_F(OAuthFlowViewControllerTest, TheTestRequestIsSentEvenWhenTheFirstRequestFails)
{
    MZROAuthFlowViewController& screen = presentScreen();
    testsupport::tap(screen.loginButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("expires_in")));
    samplebackend::Fault fault;
    fault.path = "/oauth/testTokenExpired";
    fault.count = -1;
    fault.status = 500;
    backend.addFault(fault);

    testsupport::tap(screen.testRequestButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("\"ok\""))) << qPrintable(screen.tokenInfoLabel()->text());
    // Shows that the first request was really sent and met the fault, and was not simply left out.
    EXPECT_FALSE(requestsTo("/oauth/testTokenExpired").empty());
}

TEST_F(OAuthFlowViewControllerTest, AFailedRefreshShowsTheTokenEndpointsErrorBody)
{
    MZROAuthFlowViewController& screen = presentScreen();
    testsupport::tap(screen.loginButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("expires_in")));
    // Set up after the login is done, because the login asks the same endpoint and would otherwise
    // run into the fault itself.
    samplebackend::Fault fault;
    fault.path = "/oauth/short-lived/token";
    fault.status = 400;
    fault.body = R"({"error":"invalid_grant","error_description":"refresh token withdrawn for the test"})";
    backend.addFault(fault);

    testsupport::tap(screen.refreshTokenButton());
    // The text comes from the body's description, so finding it proves that the body reaches the
    // label and not just the status.
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("refresh token withdrawn for the test")))
        << qPrintable(screen.tokenInfoLabel()->text());
}

// No login comes before the tap, so the request goes out without a valid token and the server's
// refusal is what the label shows.
TEST_F(OAuthFlowViewControllerTest, TokenInformationWithoutAValidTokenShowsTheRefusal)
{
    MZROAuthFlowViewController& screen = presentScreen();
    testsupport::tap(screen.updateTokenInfoButton());
    ASSERT_TRUE(showsInTokenInfo(screen, QStringLiteral("invalid_token"))) << qPrintable(screen.tokenInfoLabel()->text());
}

TEST_F(OAuthFlowViewControllerTest, LeavingLogsOutEvenAUserWhoWasLoggedInBeforeAndEndsTheShortLivedMode)
{
    // This login happens before the screen exists and so has nothing to do with its test account;
    // leaving must end it all the same.
    ASSERT_TRUE(login());
    ASSERT_TRUE(MZRBackendService::isUserAuthenticated());
    MZROAuthFlowViewController& screen = presentScreen();
    leave(screen);
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    EXPECT_FALSE(MZRTestDebugSettings::sharedInstance().useShortLivedTokens());
    EXPECT_EQ(MZROAuthFlowViewController::accessTokenURL().path(), QStringLiteral("/oauth/token"));

    // The next login takes the normal endpoint again.
    backend.clearRequests();
    // The callback writes to this local variable, which lives until the wait below has seen it.
    // The error is not looked at here; the login state afterwards tells whether it worked.
    bool done = false;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
        MZRDeveloperConfiguration::testUserName(), MZRDeveloperConfiguration::testPassword(),
        [&done](const platform::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    // The requests were cleared after leaving, so this one is the new login's and not the one made
    // at the start.
    EXPECT_EQ(requestsTo("/oauth/token").size(), 1u);
    EXPECT_TRUE(requestsTo("/oauth/short-lived/token").empty());
}

TEST_F(OAuthFlowViewControllerTest, TheTestURLsAreTheLocalBackendsHereAndHttpsElsewhere)
{
    EXPECT_EQ(MZRDeveloperConfiguration::testRequestURL(), backend.url(QStringLiteral("/oauth/testRequest")));
    EXPECT_EQ(MZRDeveloperConfiguration::testTokenExpiredURL(), backend.url(QStringLiteral("/oauth/testTokenExpired")));
    // The two checks above run with the local backend. The addresses are worked out on each call,
    // so a changed environment shows at once without a new settings object.
    for (unsigned environment : {0u, 1u, 2u, 3u, 4u}) {
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(environment);
        EXPECT_EQ(MZRDeveloperConfiguration::testRequestURL().scheme(), QStringLiteral("https")) << environment;
        EXPECT_EQ(MZRDeveloperConfiguration::testTokenExpiredURL().scheme(), QStringLiteral("https")) << environment;
    }
}

// Looks for the account's name, its password and the related keys in the shipped configuration
// file.
TEST_F(OAuthFlowViewControllerTest, TheTestAccountLivesOnlyInTheDeveloperConfiguration)
{
    ASSERT_FALSE(MZRDeveloperConfiguration::testUserName().isEmpty());
    ASSERT_FALSE(MZRDeveloperConfiguration::testPassword().isEmpty());
    // The configuration file every build ships holds none of it.
    QFile release(QStringLiteral(":/MZR-Configuration.plist"));
    // A file that did not open would read as empty text, and all the searches below would pass
    // without having checked anything.
    ASSERT_TRUE(release.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(release.readAll());
    EXPECT_FALSE(text.contains(MZRDeveloperConfiguration::testPassword()));
    EXPECT_FALSE(text.contains(MZRDeveloperConfiguration::testUserName()));
    EXPECT_FALSE(text.contains(QStringLiteral("OAuthTest")));
    EXPECT_FALSE(text.contains(QStringLiteral("oauth-test.")));
}

} // namespace
