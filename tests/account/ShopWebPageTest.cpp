#include "MZRBaseVUVITemplateViewController.h"
#include "MZRNUTSCallBackManager.h"
#include "MZRShopWebPages.h"
#include "ServiceTestSupport.h"

#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"
#include "MZRScreenRegistry.h"
#include "MZRTestDebugSettings.h"
#include "MZRAlertController.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRUserProfile.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/AlertController.h"
#include "ui/View.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"
#include "web/WebProfile.h"
#include "web/WebView.h"

#include <QDir>
#include <QScopeGuard>
#include <csignal>
#include <sys/types.h>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using servicetest::ServiceTest;

// The engine's first page takes a while to come up.
constexpr int kPageTimeoutMs = 20000;

// A shop page that counts its loads and the call-backs it was told of.
class RecordingPage : public MZRBaseVUVITemplateViewController {
public:
    bool shouldHandleCallBack(const QString& host) override
    {
        asked << host;
        return !declined.contains(host);
    }
    void didHandleCallbackURL(const QString& url, const platform::Error& error) override
    {
        handled << url;
        errors << error;
    }
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        ++finishes;
        MZRBaseVUVITemplateViewController::webViewDidFinishLoad(webView);
    }
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override
    {
        ++failures;
        MZRBaseVUVITemplateViewController::webViewDidFailLoadWithError(webView, error);
    }

    QStringList declined;
    QStringList asked;
    QStringList handled;
    QList<platform::Error> errors;
    int finishes = 0;
    int failures = 0;
};

class ShopWebPageTest : public ServiceTest {
protected:
    void SetUp() override
    {
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        ServiceTest::SetUp();
        m_previousSink = platform::log::setSink([this](const QString& line) { m_log << line; });
    }
    void TearDown() override
    {
        m_window.reset();
        platform::log::setSink(m_previousSink);
        ServiceTest::TearDown();
    }

    // The page as the root of a tab, on screen.
    template <typename Page> Page* show(Page* page)
    {
        m_tabBar = new platform::ui::TabBarController;
        m_tabBar->setViewControllers({new MZRNavigationController(page)});
        m_window = std::make_unique<platform::ui::Window>();
        m_window->setRootViewController(m_tabBar);
        m_window->makeKeyAndVisible();
        testsupport::drainEvents();
        return page;
    }
    static bool loaded(MZRBaseVUVITemplateViewController* page)
    {
        if (!page->webView() || page->webView()->isLoading())
            return false;
        auto* storage = MZRViewControllerActivityIndicator::existingFor(*page);
        platform::ui::View* container = storage ? storage->activityIndicatorContainerView() : nullptr;
        return !container || !container->superview();
    }
    bool waitForLoadEnd(MZRBaseVUVITemplateViewController* page)
    {
        return testsupport::runUntil([page] { return page->webView() && loaded(page); }, kPageTimeoutMs);
    }
    static QString title(MZRBaseVUVITemplateViewController* page) { return page->webView()->page()->title(); }
    static void click(MZRBaseVUVITemplateViewController* page, const QString& id)
    {
        page->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    QUrl pageURL(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        QUrl url = backend.url(path);
        url.setHost(host);
        return url;
    }
    int logLines(const QString& text) const { return m_log.filter(text).size(); }
    // The value of a script run in the page's document.
    static QVariant evaluate(MZRBaseVUVITemplateViewController* page, const QString& script)
    {
        std::optional<QVariant> result;
        page->webView()->page()->runJavaScript(script, [&result](const QVariant& value) { result = value; });
        testsupport::runUntil([&result] { return result.has_value(); }, kPageTimeoutMs);
        return result.value_or(QVariant(QStringLiteral("no answer")));
    }
    static std::shared_ptr<MZRMandant> mandant(const QString& country)
    {
        for (const auto& each : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (each->isMandantWithIdentifier(country))
                return each;
        return nullptr;
    }

    platform::ui::TabBarController* m_tabBar = nullptr;
    std::unique_ptr<platform::ui::Window> m_window;
    QStringList m_log;

private:
    platform::log::Sink m_previousSink;
};

// A tab page takes its address from the configuration and sends the app's fixed headers,
// no credentials; it loads on its first appearance and not again on the next.
TEST_F(ShopWebPageTest, TheHelpTabShowsItsConfiguredPageWithTheFixedHeaders)
{
    MZRShopWebPages::registerTabScreens();
    auto* help = show(static_cast<MZRHelpViewController*>(MZRScreenRegistry::create(QStringLiteral("MZRHelpViewController"))));
    ASSERT_TRUE(help);
    ASSERT_TRUE(waitForLoadEnd(help));
    EXPECT_EQ(title(help), QStringLiteral("Shop help de"));
    const auto requests = requestsTo("/web/de/help");
    ASSERT_EQ(requests.size(), 1u);
    for (const char* header : {"x-clientname", "x-clientversion", "x-devicemodel", "x-deviceid", "x-deviceosversion"})
        EXPECT_TRUE(requests[0].hasHeader(header)) << header;
    for (const char* header : {"authorization", "oauthclientsecret", "appdeviceid"})
        EXPECT_FALSE(requests[0].hasHeader(header)) << header;

    help->viewWillAppear(false);
    testsupport::drainEvents();
    EXPECT_EQ(requestsTo("/web/de/help").size(), 1u) << "a plain re-appearance loads nothing";
}

// The four information tabs are shop pages on the phone and wrapped under the search bar
// on the tablet; names from elsewhere make no page.
TEST_F(ShopWebPageTest, TheInformationTabsAreRegisteredAsShopPages)
{
    MZRShopWebPages::registerTabScreens();
    for (const char* name : {"MZRAGBViewController", "MZRPrivacyPolicyViewController", "MZRImprintViewController",
                             "MZRHelpViewController"}) {
        const QString phoneName = QString::fromLatin1(name);
        std::unique_ptr<platform::ui::ViewController> phone(MZRScreenRegistry::create(phoneName));
        auto* page = qobject_cast<MZRBaseVUVITemplateViewController*>(phone.get());
        ASSERT_TRUE(page) << name;
        EXPECT_EQ(page->viewControllerIdentifier(), phoneName);
        EXPECT_EQ(page->supportedAuthenticationOptions(), 0u);
        std::unique_ptr<platform::ui::ViewController> pad(MZRScreenRegistry::create(phoneName + QStringLiteral("_iPad")));
        auto* container = qobject_cast<MZRBaseVUVITemplateViewController_iPad*>(pad.get());
        ASSERT_TRUE(container) << name;
        ASSERT_TRUE(container->childViewController());
        EXPECT_EQ(QString::fromLatin1(container->childViewController()->metaObject()->className()), phoneName);
    }
    EXPECT_FALSE(MZRShopWebPages::makePage(QStringLiteral("MZRBaseVUVITemplateViewController")));
    EXPECT_FALSE(MZRShopWebPages::makePage(QStringLiteral("QObject")));
}

// Credentials and the device's identity go to the shop's own hosts only; the same
// server under "localhost" stands for a foreign host.
TEST_F(ShopWebPageTest, CredentialsGoToShopHostsOnly)
{
    ASSERT_TRUE(login());
    struct Case {
        const char* host;
        quint64 options;
        QList<const char*> present;
        QList<const char*> absent;
    } const cases[] = {
        {"127.0.0.1", 0, {"x-deviceid"}, {"authorization", "oauthclientsecret"}},
        {"127.0.0.1", 1, {"x-deviceid", "authorization"}, {"oauthclientsecret"}},
        {"127.0.0.1", 2, {"x-deviceid", "oauthclientsecret", "appdeviceid"}, {"authorization"}},
        {"127.0.0.1", 3, {"x-deviceid", "authorization", "oauthclientsecret"}, {}},
        {"localhost", 3, {}, {"x-deviceid", "authorization", "oauthclientsecret", "appdeviceid"}},
    };
    for (const Case& c : cases) {
        RecordingPage page;
        page.setVuviTemplateURL(pageURL(QStringLiteral("/web/de/terms"), QString::fromLatin1(c.host)));
        page.setSupportedAuthenticationOptions(c.options);
        const platform::web::URLRequestPtr request = page.vuviTemplateURLRequest();
        for (const char* header : c.present)
            EXPECT_FALSE(request->valueForHTTPHeaderField(header).isEmpty()) << c.host << " " << c.options << " " << header;
        for (const char* header : c.absent) {
            const bool absent = std::none_of(request->allHTTPHeaderFields().cbegin(), request->allHTTPHeaderFields().cend(),
                                             [header](const auto& field) { return field.first.toLower() == header; });
            EXPECT_TRUE(absent) << c.host << " " << c.options << " " << header;
        }
    }
}

// The engine would carry the first request's headers along a redirect; elsewhere the
// page loads without them.
TEST_F(ShopWebPageTest, ARedirectToAForeignHostCarriesNoCredentials)
{
    ASSERT_TRUE(login());
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/shop/away")));
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    page->setKeepCookieCache(true);
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishes == 1; }, kPageTimeoutMs));
    EXPECT_EQ(page->webView()->url().host(), QStringLiteral("localhost"));
    EXPECT_EQ(title(page), QStringLiteral("Shop help de"));
    ASSERT_EQ(requestsTo("/web/shop/away").size(), 1u);
    EXPECT_FALSE(requestsTo("/web/shop/away")[0].header("Authorization").empty());
    const auto help = requestsTo("/web/de/help");
    ASSERT_FALSE(help.empty());
    for (const auto& request : help) {
        EXPECT_FALSE(request.hasHeader("authorization"));
        EXPECT_FALSE(request.hasHeader("x-deviceid"));
    }
}

// Cookies go when a page with authentication really loads, not when a request is only
// built or a load is cancelled; a page that keeps them sends the shop's session.
TEST_F(ShopWebPageTest, CookiesAreDeletedByRealLoadsOnly)
{
    ASSERT_TRUE(login());
    auto* cart = show(new RecordingPage);
    cart->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    cart->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    cart->setKeepCookieCache(true);
    cart->reloadTemplate();
    ASSERT_TRUE(waitForLoadEnd(cart));
    cart->reloadTemplate();
    ASSERT_TRUE(waitForLoadEnd(cart));
    auto requests = requestsTo("/web/de/cart");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].header("Cookie").find("shopSession=s1"), std::string::npos) << "kept: the session goes along";
    EXPECT_EQ(requests[1].header("Authorization").rfind("Bearer ", 0), 0u);

    // A declined call-back (a cancelled navigation) and building requests delete nothing.
    cart->declined << MZRNUTSCallBackSyncArticleLists;
    click(cart, QStringLiteral("syncLists"));
    ASSERT_TRUE(testsupport::runUntil([cart] { return !cart->asked.isEmpty(); }, kPageTimeoutMs));
    cart->vuviTemplateURLRequest();
    cart->reloadTemplate();
    ASSERT_TRUE(waitForLoadEnd(cart));
    requests = requestsTo("/web/de/cart");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].header("Cookie").find("shopSession=s1"), std::string::npos);
    EXPECT_TRUE(cart->handled.isEmpty()) << "a declined call-back is not carried out";

    cart->setKeepCookieCache(false);
    cart->reloadTemplate();
    // The load waits for the engine to drop the cookies.
    ASSERT_TRUE(testsupport::runUntil([this] { return requestsTo("/web/de/cart").size() == 4; }, kPageTimeoutMs));
    ASSERT_TRUE(waitForLoadEnd(cart));
    requests = requestsTo("/web/de/cart");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[3].hasHeader("Cookie")) << "a new shop session";
}

// Only the shop's own page, in its main frame, drives the app.
TEST_F(ShopWebPageTest, CallBacksFromSubFramesAndForeignPagesAreSwallowed)
{
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/help")));
    page->reloadTemplate();
    ASSERT_TRUE(waitForLoadEnd(page));

    page->webView()->page()->runJavaScript(
        QStringLiteral("document.getElementById('frame').contentDocument.getElementById('frameCallback').click()"));
    ASSERT_TRUE(testsupport::runUntil([this] { return logLines(QStringLiteral("ignored a call-back")) == 1; }, kPageTimeoutMs));
    EXPECT_TRUE(page->asked.isEmpty());
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_TRUE(m_log.filter(QStringLiteral("ignored a call-back")).constFirst().contains(QStringLiteral("sub-frame")));

    click(page, QStringLiteral("privacy"));
    ASSERT_TRUE(testsupport::runUntil([page] { return page->handled.size() == 1; }, kPageTimeoutMs));
    EXPECT_EQ(page->asked, QStringList{QStringLiteral("openDataPrivacy")}) << "the host as the page wrote it";
    auto* presented = qobject_cast<platform::ui::NavigationController*>(page->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(qobject_cast<MZRPrivacyPolicyViewController*>(presented->viewControllers().value(0)));
    EXPECT_EQ(presented->modalPresentationStyle(), platform::ui::ViewController::ModalPresentationStyle::PageSheet);

    // The same server under "localhost" is a foreign host: its call-backs drive nothing.
    const int finishes = page->finishes;
    page->webView()->page()->runJavaScript(
        QStringLiteral("location.href = '%1'").arg(pageURL(QStringLiteral("/web/de/help"), QStringLiteral("localhost")).toString()));
    ASSERT_TRUE(testsupport::runUntil([page, finishes] { return page->finishes == finishes + 1; }, kPageTimeoutMs));
    ASSERT_EQ(page->webView()->url().host(), QStringLiteral("localhost"));
    click(page, QStringLiteral("terms"));
    ASSERT_TRUE(testsupport::runUntil([this] { return logLines(QStringLiteral("ignored a call-back")) == 2; }, kPageTimeoutMs));
    EXPECT_EQ(page->asked.size(), 1);
}

// The registration page logs the user in with the code it hands over; the code's "=="
// arrives as "%3D%3D" and reaches the code grant intact.
TEST_F(ShopWebPageTest, TheRegistrationPagesCodeLogsTheUserInOnce)
{
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/register")));
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionAppCredentials);
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishes == 1; }, kPageTimeoutMs));
    ASSERT_EQ(title(page), QStringLiteral("Register"));
    click(page, QStringLiteral("submit"));
    ASSERT_TRUE(runUntil([page] { return !page->handled.isEmpty(); }));
    settle();
    ASSERT_EQ(page->handled.size(), 1);
    EXPECT_TRUE(page->handled[0].startsWith(QStringLiteral("dodazazuvev://loginSuccessful?authCode=")));
    EXPECT_TRUE(page->errors[0].isNull()) << page->errors[0].localizedDescription().toStdString();
    EXPECT_TRUE(MZRBackendService::isUserAuthenticated());
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("kunde@test.mzr-shop.example"));
    const QString log = m_log.join(u'\n');
    EXPECT_FALSE(log.contains(QStringLiteral("kunde%2540"))) << "the log masks the call-back's values";
}

// The cart's checkout page reports the purchase once through the engine, and the page
// stays where it was.
TEST_F(ShopWebPageTest, TheCheckoutPagesPurchaseReachesThePageOnce)
{
    ASSERT_TRUE(login());
    MZRTestDebugSettings::sharedInstance().setPromptNUTSURLs(true);
    auto* cart = show(new RecordingPage);
    cart->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    cart->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer | MZRNUTSAuthenticationOptionAppCredentials);
    cart->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([cart] { return cart->finishes == 1; }, kPageTimeoutMs));
    ASSERT_TRUE(cart->alertController()) << "the developer setting shows the loaded address";
    cart->alertController()->dismiss();
    click(cart, QStringLiteral("checkout"));
    ASSERT_TRUE(testsupport::runUntil([cart] { return cart->finishes == 2; }, kPageTimeoutMs));
    ASSERT_EQ(title(cart), QStringLiteral("Checkout"));
    click(cart, QStringLiteral("buy"));
    ASSERT_TRUE(testsupport::runUntil([cart] { return !cart->handled.isEmpty(); }, kPageTimeoutMs));
    settle();
    EXPECT_EQ(cart->handled, QStringList{QStringLiteral("dodazazuvev://checkoutSuccessful")});
    EXPECT_TRUE(cart->errors.value(0).isNull());
    EXPECT_EQ(cart->finishes, 2) << "a call-back never loads";
}

// A failed load shows the offline alert over an empty page; a failure of another kind
// after it (a page the document lacks) leaves one notice, the last failure's; a successful
// retry removes it.
TEST_F(ShopWebPageTest, AFailedLoadShowsTheOfflineAlertUntilARetrySucceeds)
{
    backend.addFault({.path = "/web/de/imprint", .drop = true});
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/imprint")));
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->failures == 1; }, kPageTimeoutMs));
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("Loading VUVI Template with URL: 127.0.0.1/web/de/imprint")), 1);

    page->setVuviTemplateURLString(QStringLiteral("bootstrap://webAccountNoSuchPageURL"));
    page->reloadTemplate();
    const auto shown = page->floatingAlertsViewController()->floatingAlerts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title(), platform::localizedString(QStringLiteral("offline_no_service_title")));

    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/imprint")));
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishes == 1; }, kPageTimeoutMs));
    EXPECT_EQ(title(page), QStringLiteral("Shop imprint de"));
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
}

// A page whose process ends before its time (a crash, memory run short) would stay blank:
// it fails as a load does, with the alert, and the retry brings the page back.
TEST_F(ShopWebPageTest, APageWhoseProcessEndsShowsTheLoadAlertAndItsRetryLoadsItAgain)
{
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/imprint")));
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishes == 1; }, kPageTimeoutMs));
    const qint64 process = page->webView()->page()->renderProcessPid();
    ASSERT_GT(process, 0);
    ASSERT_EQ(::kill(pid_t(process), SIGKILL), 0);
    ASSERT_TRUE(testsupport::runUntil([page] { return page->failures >= 1; }, kPageTimeoutMs));
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);

    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishes == 2; }, kPageTimeoutMs));
    EXPECT_EQ(title(page), QStringLiteral("Shop imprint de"));
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
}

// A page whose service the tenant's bootstrap lacks has no address: the alert says so and
// offers the retry, and the shop's session is not ended for it.
TEST_F(ShopWebPageTest, APageWhoseServiceTheBootstrapLacksShowsTheLoadAlert)
{
    ASSERT_TRUE(login());
    auto* page = show(new RecordingPage);
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    page->reloadTemplate();
    ASSERT_TRUE(waitForLoadEnd(page));

    page->setVuviTemplateURLString(QStringLiteral("bootstrap://webAccountNoSuchPageURL"));
    // Under the spinner a guest's cart page shows while it asks for the cart: the alert
    // must not stay beneath it.
    mzr_showActivityIndicator(*page);
    page->reloadTemplate();
    EXPECT_TRUE(loaded(page)) << "no spinner over the alert";
    ASSERT_EQ(page->floatingAlertsViewController()->floatingAlerts().size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("No address for the page's service: webaccountnosuchpageurl")), 1);
    EXPECT_EQ(page->failures, 0) << "nothing was handed to the engine";

    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    page->setKeepCookieCache(true);
    page->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([this] { return requestsTo("/web/de/cart").size() == 2; }, kPageTimeoutMs));
    EXPECT_NE(requestsTo("/web/de/cart")[1].header("Cookie").find("shopSession=s1"), std::string::npos)
        << "the shop's session was not ended for a page that never loaded";
}

// Without a bootstrap document (a start offline once the kept one grew too old) no page has
// an address and no retry could find one: the page asks the set-up for the document and
// loads once it came.
TEST_F(ShopWebPageTest, APageWithoutABootstrapDocumentLoadsOnceTheSetUpBroughtIt)
{
    const auto lifecycle = std::make_shared<platform::ui::ApplicationLifecycle>();
    const auto previous = platform::ui::ApplicationLifecycle::setShared(lifecycle);
    const auto restore = qScopeGuard([&] { platform::ui::ApplicationLifecycle::setShared(previous); });
    lifecycle->start();
    ASSERT_TRUE(testsupport::runUntil([&] { return lifecycle->isActive(); }));
    MZRBootstrap::resetBootstrap();

    // The imprint's address names its service in the bootstrap document.
    auto* page = show(new MZRImprintViewController);
    EXPECT_EQ(logLines(QStringLiteral("No address for the page's service: webimprintpageurl")), 1);
    ASSERT_TRUE(testsupport::runUntil(
        [page] { return page->webView() && !page->webView()->isLoading() && title(page) == u"Shop imprint de"; }, kPageTimeoutMs));
    EXPECT_TRUE(MZRBootstrap::applicationBootstrap());
    EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
}

// Logout marks the page; it reloads, emptied first, at its next appearance only.
TEST_F(ShopWebPageTest, AfterLogoutAPageReloadsOnceAtItsNextAppearance)
{
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/terms")));
    page->viewWillAppear(false);
    ASSERT_TRUE(waitForLoadEnd(page));
    ASSERT_EQ(requestsTo("/web/de/terms").size(), 1u);

    platform::NotificationCenter::defaultCenter().post(MZRUserLoggedOutNotification);
    testsupport::drainEvents();
    EXPECT_EQ(requestsTo("/web/de/terms").size(), 1u) << "the page on screen stays until it appears again";
    EXPECT_TRUE(page->mustReloadTemplateOnViewWillAppear());

    page->viewWillAppear(false);
    ASSERT_TRUE(waitForLoadEnd(page));
    page->viewWillAppear(false);
    testsupport::drainEvents();
    EXPECT_EQ(requestsTo("/web/de/terms").size(), 2u);
}

// A logout, a tenant switch and another user's login end the shop pages' own login: a
// page loaded right after sends no session cookie, its load waiting for the engine's
// deletion, and finds nothing the site stored in the browser. A page on screen reloads at
// once for another user, and at its next appearance otherwise.
TEST_F(ShopWebPageTest, ALogoutATenantSwitchAndAnotherUsersLoginEndTheShopPagesSession)
{
    struct Case {
        const char* name;
        std::function<bool()> end;
        bool reloadsOnScreen;
    } const cases[] = {
        {"logout",
         [] {
             MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
             return true;
         },
         false},
        {"tenant switch",
         [] {
             MZRBackendService::setMandant(mandant(QStringLiteral("AT")), {});
             return true;
         },
         false},
        {"another user's login", [this] { return loginOver(booksellerUser()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(login());
        auto* page = show(new RecordingPage);
        // The cart starts a shop session; the help page, which deletes nothing, sends it.
        page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
        page->reloadTemplate();
        ASSERT_TRUE(waitForLoadEnd(page));
        page->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/help")));
        page->reloadTemplate();
        ASSERT_TRUE(waitForLoadEnd(page));
        ASSERT_EQ(requestsTo("/web/de/help").size(), 1u);
        ASSERT_NE(requestsTo("/web/de/help")[0].header("Cookie").find("shopSession="), std::string::npos);
        ASSERT_EQ(evaluate(page, QStringLiteral("localStorage.setItem('mark', 'l'); sessionStorage.setItem('mark', 's');"
                                                "[localStorage.getItem('mark'), sessionStorage.getItem('mark')].join()")),
                  QVariant(QStringLiteral("l,s")));

        ASSERT_TRUE(c.end());
        if (!c.reloadsOnScreen)
            page->viewWillAppear(false);
        ASSERT_TRUE(testsupport::runUntil([this] { return requestsTo("/web/de/help").size() == 2; }, kPageTimeoutMs));
        EXPECT_FALSE(requestsTo("/web/de/help")[1].hasHeader("Cookie")) << "the shop session ended";
        ASSERT_TRUE(waitForLoadEnd(page));
        EXPECT_EQ(evaluate(page, QStringLiteral("[localStorage.getItem('mark'), sessionStorage.getItem('mark')].join()")),
                  QVariant(QStringLiteral(",")));
        settle();
        m_window.reset();
        backend.clearRequests();
    }
    // Each end gave the engine a new cache folder; only the one it left last stays beside it.
    const QFileInfo current(platform::web::WebProfile::shared()->cachePath());
    const QString base = current.fileName().section(QStringLiteral("-session-"), 0, 0);
    const QStringList kept = current.dir().entryList({base + QStringLiteral("-session-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_LE(kept.size(), 2) << kept.join(QStringLiteral(", ")).toStdString();
}

// A page the shop let the engine keep for one user is asked for again for the next one
// in the same run: after a logout and another user's login, and after a tenant switch.
TEST_F(ShopWebPageTest, AKeptAccountPageIsNeverShownToTheNextUser)
{
    const std::string path = "/web/de/account/kMZRAccountSettingsCrossLinkOrderState";
    // The bearer of each request of the page, read before a login clears the record.
    std::vector<std::string> bearers;
    const auto visit = [this, &path, &bearers] {
        backend.clearRequests();
        auto* page = show(new RecordingPage);
        page->setVuviTemplateURL(pageURL(QString::fromStdString(path) + QStringLiteral("?cacheSeconds=3600")));
        page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
        page->viewWillAppear(false);
        const bool ended = waitForLoadEnd(page) && title(page) == QStringLiteral("Account OrderState de");
        m_window.reset();
        testsupport::drainEvents();
        for (const auto& request : requestsTo(path))
            bearers.push_back(request.header("Authorization"));
        return ended;
    };
    struct Case {
        const char* name;
        std::function<bool()> end;
    } const cases[] = {
        {"logout and another user",
         [this] {
             MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
             return login(booksellerUser());
         }},
        {"tenant switch",
         [] {
             MZRBackendService::setMandant(mandant(QStringLiteral("AT")), {});
             return true;
         }},
        {"another user's login without a logout", [this] { return loginOver(QStringLiteral("kunde@test.mzr-shop.example")); }},
    };
    ASSERT_TRUE(login());
    ASSERT_TRUE(visit());
    ASSERT_TRUE(visit());
    ASSERT_EQ(bearers.size(), 1u) << "the engine keeps the page for its user";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = bearers.size();
        ASSERT_TRUE(c.end());
        ASSERT_TRUE(visit());
        ASSERT_EQ(bearers.size(), before + 1) << "asked for again";
        EXPECT_FALSE(bearers.back().empty());
    }
    EXPECT_NE(bearers[1], bearers[0]) << "the next user's own page";
}

// One start of the app's web pages with its home in `home` (tests/account/session): its
// exit code and what it printed.
std::pair<int, QString> runWebSession(const QString& home, int port, const QStringList& steps,
                                     const QMap<QString, QString>& variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(variable), home + u'/' + QString::fromLatin1(variable).toLower());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MZR_WEB_SESSION_STEP), QStringList{QString::number(port)} + steps);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// A logout ends the shop session for every later start of the app, and no page the
// engine kept for the user shows again: whether or not the start that logs out has loaded
// the browser engine, and when it ends without closing it.
TEST_F(ShopWebPageTest, ALogoutEndsTheShopPagesSessionForLaterStarts)
{
    const std::string kKeptPath = "/web/de/account/kMZRAccountSettingsCrossLinkOrderState";
    const QString kKeptPage = QString::fromStdString(kKeptPath) + QStringLiteral("?cacheSeconds=3600");
    struct Case {
        const char* name;
        QStringList logoutRun;
        const char* engine;
    } const cases[] = {
        {"no page shown before the logout", {QStringLiteral("logout")}, "engine-loaded=0"},
        {"a page shown before the logout", {QStringLiteral("visit:/web/de/imprint"), QStringLiteral("logout")}, "engine-loaded=1"},
        {"the app ends at once after the logout",
         {QStringLiteral("visit:/web/de/imprint"), QStringLiteral("logout"), QStringLiteral("crash")},
         "engine-loaded=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine writes its cookies and cache to disk at its end when its machine lets
        // it: a pair of starts that ended too soon for that is followed by another, in a
        // home of its own, as what the first pair did keep would answer the next one's
        // requests.
        std::unique_ptr<QTemporaryDir> kept;
        for (int start = 0; start < 5 && !kept; ++start) {
            auto tried = std::make_unique<QTemporaryDir>();
            backend.clearRequests();
            ASSERT_EQ(runWebSession(tried->path(), backend.port(),
                                    {QStringLiteral("visit:/web/de/cart?remember=1"), QStringLiteral("visit:") + kKeptPage})
                          .first,
                      0);
            ASSERT_EQ(runWebSession(tried->path(), backend.port(), {QStringLiteral("visit:/web/de/help"), QStringLiteral("visit:") + kKeptPage}).first, 0);
            ASSERT_EQ(requestsTo("/web/de/help").size(), 1u);
            if (requestsTo("/web/de/help")[0].header("Cookie").find("shopSession=") != std::string::npos
                && requestsTo(kKeptPath).size() == 1)
                kept = std::move(tried);
        }
        ASSERT_TRUE(kept) << "the engine keeps the session and the page across starts";
        const QTemporaryDir& home = *kept;

        const auto [status, output] = runWebSession(home.path(), backend.port(), c.logoutRun);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(output.contains(QLatin1String(c.engine))) << output.toStdString();
        ASSERT_EQ(runWebSession(home.path(), backend.port(), {QStringLiteral("visit:/web/de/help"), QStringLiteral("visit:") + kKeptPage}).first, 0);
        ASSERT_EQ(requestsTo("/web/de/help").size(), 2u);
        EXPECT_FALSE(requestsTo("/web/de/help")[1].hasHeader("Cookie")) << "the shop session ended";
        EXPECT_EQ(requestsTo(kKeptPath).size(), 2u) << "the page kept for the user is gone";
        EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/xdg_data_home/MZR/mzr-shop/web-cookies-to-delete")))
            << "done and closed: nothing is left to delete";
    }
}

// What the shop's site kept in the browser's local storage is gone after a logout, also
// where no page of the site is open then: in the run of the logout, and in a later one
// when the run that logs out never loaded the engine.
TEST_F(ShopWebPageTest, ALogoutEmptiesTheSitesStorageWithoutAnOpenPage)
{
    const QString store = QStringLiteral("store:/web/de/help");
    const QString stored = QStringLiteral("stored:/web/de/help");
    // The same shop at another port: another site.
    samplebackend::SampleBackend other;
    ASSERT_TRUE(other.start(0));
    const QString storeVia = QStringLiteral("storeVia:/web/de/help>//%1/web/de/help").arg(other.port());
    const QString storedOther = QStringLiteral("stored://%1/web/de/help").arg(other.port());
    struct Case {
        const char* name;
        QList<QStringList> runs; // the last one prints what it found
        const char* found;
    } const cases[] = {
        {"no logout", {{store}, {stored}}, "stored=kept"},
        {"a logout in the same run, the page closed", {{store, QStringLiteral("logout"), stored}}, "stored=\n"},
        {"a logout in a run without the engine", {{store}, {QStringLiteral("logout")}, {stored}}, "stored=\n"},
        {"a logout in a run whose pages showed only another site",
         {{store}, {QStringLiteral("visit://%1/web/de/help").arg(other.port()), QStringLiteral("logout")}, {stored}},
         "stored=\n"},
        // A site a page went to by itself, not one the app loaded.
        {"no logout, a site reached from a page", {{storeVia}, {storedOther}}, "stored=kept"},
        {"a logout in the same run, a site reached from a page", {{storeVia, QStringLiteral("logout"), storedOther}}, "stored=\n"},
        {"a logout in a later run, a site reached from a page",
         {{storeVia}, {QStringLiteral("visit:/web/de/help"), QStringLiteral("logout")}, {storedOther}},
         "stored=\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QString output;
        for (const QStringList& steps : c.runs) {
            const auto [status, printed] = runWebSession(home.path(), backend.port(), steps);
            ASSERT_EQ(status, 0) << printed.toStdString();
            output = printed;
        }
        EXPECT_TRUE(output.contains(QLatin1String(c.found))) << output.toStdString();
    }
}

// On a real display the window stays the one it was when its first web page shows: the
// engine's page drawn on the graphics card would make Qt make the window anew, black until
// its first frame. Needs Xvfb; the test command's offscreen windows never change.
TEST_F(ShopWebPageTest, TheWindowIsNotMadeAnewForItsFirstWebPage)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb";
    QProcess display;
    display.setProgram(xvfb);
    display.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("800x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    display.start();
    ASSERT_TRUE(display.waitForStarted());
    const std::shared_ptr<void> stop(nullptr, [&display](void*) {
        display.terminate();
        display.waitForFinished();
    });
    ASSERT_TRUE(testsupport::runUntil([&display] { return display.canReadLine(); }, kPageTimeoutMs));
    const QString number = QString::fromLatin1(display.readLine()).trimmed();
    QTemporaryDir home;
    const auto [status, output] = runWebSession(
        home.path(), backend.port(), {QStringLiteral("show:/web/de/help")},
        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}, {QStringLiteral("DISPLAY"), u':' + number}});
    ASSERT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("window-made-anew=0"))) << output.toStdString();
}

// The shop's time-out page never loads: the page reloads its own address and the alert
// shows above the modal page.
TEST_F(ShopWebPageTest, TheTimeOutPageNeverLoadsAndTheAlertShowsAboveTheModalPage)
{
    auto* root = show(new RecordingPage);
    auto* cart = new RecordingPage;
    cart->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    cart->presentOnViewController(m_tabBar);
    testsupport::drainEvents();
    ASSERT_TRUE(waitForLoadEnd(cart));
    ASSERT_EQ(requestsTo("/web/de/cart").size(), 1u);
    // Without its session the shop sends the cart to the time-out page.
    platform::web::WebProfile::deleteAllCookies({});
    bool deleted = false;
    platform::web::WebProfile::deleteAllCookies([&deleted] { deleted = true; });
    ASSERT_TRUE(testsupport::runUntil([&deleted] { return deleted; }, kPageTimeoutMs));

    click(cart, QStringLiteral("continue"));
    ASSERT_TRUE(testsupport::runUntil([cart] { return cart->handled.size() == 1; }, kPageTimeoutMs));
    EXPECT_TRUE(cart->handled[0].contains(QStringLiteral("/karussell-app/show/")));
    EXPECT_TRUE(requestsTo("/web/de/karussell-app/show/start").empty());
    ASSERT_TRUE(waitForLoadEnd(cart));
    EXPECT_EQ(title(cart), QStringLiteral("Warenkorb")) << "the start address again";

    platform::ui::ViewController* modal = m_tabBar->presentedViewController();
    ASSERT_TRUE(modal);
    EXPECT_TRUE(qobject_cast<platform::ui::AlertController*>(modal->presentedViewController()))
        << "the alert shows on the topmost screen";
    EXPECT_FALSE(root->presentedViewController());
}

// The same when the app itself loads another shop address that the shop sends to its
// time-out page.
TEST_F(ShopWebPageTest, AnAppLoadTheShopSendsToItsTimeOutPageShowsTheAlert)
{
    show(new RecordingPage);
    auto* cart = new RecordingPage;
    cart->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart")));
    cart->presentOnViewController(m_tabBar);
    testsupport::drainEvents();
    ASSERT_TRUE(waitForLoadEnd(cart));
    bool deleted = false;
    platform::web::WebProfile::deleteAllCookies([&deleted] { deleted = true; });
    ASSERT_TRUE(testsupport::runUntil([&deleted] { return deleted; }, kPageTimeoutMs));

    cart->setVuviTemplateURL(pageURL(QStringLiteral("/web/de/cart?continue=1")));
    cart->reloadTemplate();
    ASSERT_TRUE(testsupport::runUntil([cart] { return cart->handled.size() == 1; }, kPageTimeoutMs));
    EXPECT_TRUE(cart->handled[0].contains(QStringLiteral("/karussell-app/show/")));
    EXPECT_TRUE(requestsTo("/web/de/karussell-app/show/start").empty());
}

} // namespace

// A page the app loaded with the user's token keeps it in its history entry: after a
// logout, going back in a page still open sends no request with it.
TEST_F(ShopWebPageTest, GoingBackInAnOpenPageAfterALogoutSendsNoToken)
{
    const std::string path = "/web/de/account/kMZRAccountSettingsCrossLinkOrderState";
    ASSERT_TRUE(login());
    backend.clearRequests();
    auto* page = show(new RecordingPage);
    page->setVuviTemplateURL(pageURL(QString::fromStdString(path)));
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    page->viewWillAppear(false);
    ASSERT_TRUE(waitForLoadEnd(page));
    ASSERT_EQ(requestsTo(path).size(), 1u);
    ASSERT_FALSE(requestsTo(path)[0].header("Authorization").empty());
    // The page goes on by itself, as by a link.
    const QUrl help = pageURL(QStringLiteral("/web/de/help"));
    page->webView()->page()->runJavaScript(QStringLiteral("location.href = '%1';").arg(help.toString()));
    ASSERT_TRUE(testsupport::runUntil([page, help] { return page->webView()->page()->url() == help && loaded(page); },
                                      kPageTimeoutMs));

    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    ASSERT_TRUE(testsupport::runUntil([] { return !platform::web::WebProfile::isDeleting(); }, kPageTimeoutMs));
    page->webView()->page()->runJavaScript(QStringLiteral("history.back();"));
    // A request that would come, comes within this time.
    testsupport::runUntil([&] { return requestsTo(path).size() > 1; }, 1500);
    testsupport::drainEvents();
    const auto requests = requestsTo(path);
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].header("Authorization"), "") << "the page asked for again with the old token";
}
