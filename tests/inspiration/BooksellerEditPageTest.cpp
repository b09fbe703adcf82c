/*
 * Checks the bookseller's web page for editing a book from the address it builds to the request
 * that reaches the test backend. The login puts a token into the shared account, the page builds
 * its request from that token, the chosen tenant and an optional article, and the web view loads
 * it once the page is on screen. Tenant, account and navigation targets are shared by the whole
 * process, so a test sets the tenant and the login before it asks for a request. Without a
 * bookseller, or with a foreign host, the request must stay empty.
 */
#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRBooksellerEditBookViewController.h"
#include "MZRBooksellerMenuScreens.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRNavigationBarItems.h"
#include "MZRNavigationController.h"
#include "MZRShopArticle.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "web/URLRequest.h"
#include "web/WebView.h"

#include <QUrlQuery>
#include <QWebEnginePage>

#include <unistd.h>

namespace {

using servicetest::ServiceTest;

// The path under which the backend records the page's requests; the tests use it both to find the
// one load they expect and to prove that none took place.
const std::string kEditPagePath = "/web/bookseller/edit-book";

// Sets nothing but the id, the one thing about an article that the address contains.
std::shared_ptr<MZRShopArticle> articleWithId(qint64 id)
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(id);
    return article;
}

class BooksellerEditPageTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // Chromium does not start as root with its sandbox on. Checking the flag up front gives a
        // readable message in place of a web process that fails to start.
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        ServiceTest::SetUp();
        // The tests start with the German tenant, whose id appears as mandantId=1 in the
        // addresses; a case that needs another one switches by itself.
        ASSERT_TRUE(useMandant(QStringLiteral("DE")));
    }
    void TearDown() override
    {
        // The window takes the page and its web view with it. Draining the events lets deferred
        // deletions run while the backend is still there.
        window.reset();
        testsupport::drainEvents();
        ServiceTest::TearDown();
    }

    static bool useMandant(const QString& country)
    {
        // Picks the tenant from those the application itself was started with. If none matches,
        // the present tenant stays and the result is false.
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants()) {
            if (mandant->isMandantWithIdentifier(country)) {
                MZRMandant::setApplicationMandant(mandant);
                return true;
            }
        }
        return false;
    }
    // A bookseller logged in with an access token of the test's choosing.
    bool storeToken(const QString& token)
    {
        platform::oauth::OAuthCredential credential;
        credential.accessToken = token;
        credential.tokenType = QStringLiteral("bearer");
        credential.refreshToken = QStringLiteral("refresh");
        // Expires a day from now, so the token counts as valid and is not exchanged for another
        // one that the test did not choose.
        credential.expiration = QDateTime::currentDateTimeUtc().addDays(1);
        bool done = false;
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().storeCredential(
            credential, booksellerUser(), true, QStringLiteral("77"),
            [&done](std::shared_ptr<MZRUserProfile>, const platform::Error&) { done = true; });
        // The callback sets its flag on errors too, so success also depends on the user being
        // authenticated afterwards.
        return runUntil([&done] { return done; }) && MZRBackendService::isUserAuthenticated();
    }
    // The page as the root of a tab, on screen.
    MZRBooksellerEditBookViewController* show(MZRBooksellerEditBookViewController* page)
    {
        // The page passes into the navigation controller, the tab bar and then the window, so the
        // caller must not delete it, and the returned pointer is good until the window is reset.
        auto* tabBar = new platform::ui::TabBarController;
        tabBar->setViewControllers({new MZRNavigationController(page)});
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(tabBar);
        window->makeKeyAndVisible();
        testsupport::drainEvents();
        return page;
    }

    std::unique_ptr<platform::ui::Window> window;
    InstalledTheme theme;
};

TEST_F(BooksellerEditPageTest, TheAddressCarriesTokenTenantAndBook)
{
    // One expected address. The ending is what follows the configured address, with {token}
    // standing for the token that the login yields at run time.
    struct Case {
        const char* name;
        QString country;
        QString token; // empty: the local backend's login
        std::shared_ptr<MZRShopArticle> article;
        QString ending; // {token}: the login's token
    };
    // The tenant's id follows the country (AT 2, DE 1), and kflArticleId is there only with an
    // article. In the third case "a+b/c==" must become a%2Bb%2Fc%3D%3D, since a bare plus sign in
    // a query can be read as a space.
    const QList<Case> cases{
        {"tenant 2, no article", QStringLiteral("AT"), {}, nullptr,
         QStringLiteral("?access_token={token}&mandantId=2&isAppEmbedded=true")},
        {"an article", QStringLiteral("DE"), {}, articleWithId(12345),
         QStringLiteral("?access_token={token}&mandantId=1&isAppEmbedded=true&kflArticleId=12345")},
        {"a token with reserved characters", QStringLiteral("DE"), QStringLiteral("a+b/c=="), nullptr,
         QStringLiteral("?access_token=a%2Bb%2Fc%3D%3D&mandantId=1&isAppEmbedded=true")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(useMandant(c.country));
        ASSERT_TRUE(c.token.isEmpty() ? login(booksellerUser()) : storeToken(c.token));
        // Read after the login, as the token of the backend's own login is not known beforehand.
        const QString token = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account()->accessToken;

        MZRBooksellerEditBookViewController page(c.article);
        const auto request = page.vuviTemplateURLRequest();
        // Fully encoded, so that the percent escapes themselves are compared; a decoded form could
        // hide a missing escape.
        const QString address = request->url().toString(QUrl::FullyEncoded);
        // The query starts right after the configured address.
        EXPECT_EQ(address, page.vuviTemplateURLString() + QString(c.ending).replace(QStringLiteral("{token}"), token))
            << qPrintable(address);
        // Decoding must give back the exact token, which shows that it was escaped once and not
        // twice.
        EXPECT_EQ(QUrlQuery(request->url()).queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded), token);
        // The token travels in the header as well.
        EXPECT_EQ(request->valueForHTTPHeaderField("Authorization"), ("Bearer " + token).toUtf8());
    }

    // The shop's page configured with plain http still gets the token over https only.
    MZRBooksellerEditBookViewController page;
    // The bookseller from the last case is still logged in. The host is the shop's own, so the
    // scheme is raised to https and the token still follows.
    page.setVuviTemplateURLString(QStringLiteral("http://www.mzr-shop.example/edit"));
    EXPECT_TRUE(page.vuviTemplateURLRequest()->url().toString().startsWith(
        QStringLiteral("https://www.mzr-shop.example/edit?access_token=")));
}

TEST_F(BooksellerEditPageTest, NothingLoadsWithoutABooksellerOrToAForeignAddress)
{
    // An empty address leaves the configured one in place, so the first case fails for lack of a
    // login alone, and the other two for their host alone.
    struct Case {
        const char* name;
        bool loggedIn;
        QString address; // empty: the configured one
    };
    const QList<Case> cases{
        {"no user logged in", false, {}},
        {"plain http to a foreign host", true, QStringLiteral("http://shop.elsewhere.example/edit")},
        {"a host the app does not trust", true, QStringLiteral("https://shop.elsewhere.example/edit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn)
            ASSERT_TRUE(login(booksellerUser()));
        else if (MZRBackendService::isUserAuthenticated())
            MZRUserAuthenticationManager::sharedUserAuthenticationManager().removeAccount();
        // Capturing starts after the login, so what the login itself writes to the log does not
        // count.
        servicetest::LogCapture log;
        backend.clearRequests();

        // Made on the heap because show() hands it over to the window.
        auto* page = new MZRBooksellerEditBookViewController(articleWithId(12345));
        if (!c.address.isEmpty())
            page->setVuviTemplateURLString(c.address);
        const auto request = page->vuviTemplateURLRequest();
        EXPECT_TRUE(request->url().isEmpty());
        EXPECT_TRUE(request->allHTTPHeaderFields().isEmpty()) << "no token in a header either";
        show(page);
        ASSERT_TRUE(page->webView());
        // A web view that was never given an address reports either an empty one or about:blank;
        // both mean that nothing was loaded.
        EXPECT_TRUE(page->webView()->url().isEmpty() || page->webView()->url() == QUrl(QStringLiteral("about:blank")));
        EXPECT_TRUE(backend.requestsTo(kEditPagePath).empty());
        // The refusal must not log a missing value printed as "(null)", and the next check keeps
        // the token parameter out of the log as well.
        EXPECT_TRUE(log.linesWith(QStringLiteral("(null)")).isEmpty());
        EXPECT_TRUE(log.linesWith(QStringLiteral("access_token")).isEmpty());
        // Each case ends with its own page gone, so its web view cannot send requests into the
        // next case.
        window.reset();
        testsupport::drainEvents();
    }
}

TEST_F(BooksellerEditPageTest, TheShopPageGetsTheTokenInHeaderAndAddress)
{
    ASSERT_TRUE(login(booksellerUser()));
    servicetest::LogCapture log;
    auto* page = show(new MZRBooksellerEditBookViewController(articleWithId(1001)));
    // The title comes from the loaded document, so it proves that the backend's page arrived and
    // not an error page. The web view is checked first because it may not exist yet.
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return page->webView() && page->webView()->page()->title() == QLatin1String("Buch bearbeiten") && !page->webView()->isLoading(); },
        20000));
    const auto requests = backend.requestsTo(kEditPagePath);
    // Exactly one request: a second one would mean that the page was loaded twice.
    ASSERT_EQ(requests.size(), 1u);
    const QString token = MZRUserAuthenticationManager::sharedUserAuthenticationManager().account()->accessToken;
    EXPECT_EQ(QString::fromStdString(requests.at(0).header("authorization")), QStringLiteral("Bearer ") + token);
    const QUrlQuery query(QString::fromStdString(requests.at(0).query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded), token);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("kflArticleId")), QStringLiteral("1001"));
    EXPECT_EQ(page->title(), platform::localizedString(QStringLiteral("bookseller_option_edit_book")));
    // Looks for the token's value itself in all captured lines, so it is found whatever text
    // stands around it.
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(token)) << qPrintable(line);
}

TEST_F(BooksellerEditPageTest, TheBooksellerItemOfArticleScreensOpensTheEditPage)
{
    // A copy of the shared targets, since registering the screens changes them for the whole
    // process; the last line puts it back for later tests.
    const auto previous = MZRNavigationBarItemTargets::shared();
    MZRBooksellerMenuScreens::registerScreens();
    auto* root = new platform::ui::ViewController;
    platform::ui::NavigationController navigation(root);
    // Calls the target directly, in place of a tap on the navigation bar item. No window is
    // needed, as the result can be read from the navigation stack.
    MZRNavigationBarItemTargets::shared().presentBooksellerEditBookViewControllerWithArticle(articleWithId(4711), &navigation);
    auto* page = qobject_cast<MZRBooksellerEditBookViewController*>(navigation.topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->article());
    // The id shows that the article was handed through to the page and not lost on the way.
    EXPECT_EQ(page->article()->artikelId().toLongLong(), 4711);
    MZRNavigationBarItemTargets::shared() = previous;
}

} // namespace
