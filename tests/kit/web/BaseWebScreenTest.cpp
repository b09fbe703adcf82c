#include "MZRBaseWebViewController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "LocalBackend.h"
#include "TestSupport.h"

#include "MZRNavigationController.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "web/WebEngine.h"
#include "web/WebProfile.h"
#include "web/WebView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::web::URLRequest;
using platform::web::URLRequestPtr;

namespace {

// The engine's first page takes a while to come up.
constexpr int kPageTimeoutMs = 20000;

// Counts the loads the page starts and ends.
class CountingWebScreen : public MZRBaseWebViewController {
public:
    void webViewDidStartLoad(platform::web::WebView& webView) override
    {
        ++starts;
        MZRBaseWebViewController::webViewDidStartLoad(webView);
    }
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        ++finishes;
        MZRBaseWebViewController::webViewDidFinishLoad(webView);
    }
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override
    {
        ++failures;
        MZRBaseWebViewController::webViewDidFailLoadWithError(webView, error);
    }

    int starts = 0;
    int finishes = 0;
    int failures = 0;
};

// Keeps the URLs the app hands to other programs.
class RecordingOpener : public platform::ui::URLOpener {
public:
    bool canOpenURL(const QUrl&) override { return true; }
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// Counts the paints of a view.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;

private:
    QPointer<QWidget> m_widget;
};

// The spinner's cover while it is on screen.
platform::ui::View* spinnerContainer(platform::ui::ViewController& screen)
{
    auto* storage = MZRViewControllerActivityIndicator::existingFor(screen);
    platform::ui::View* container = storage ? storage->activityIndicatorContainerView() : nullptr;
    return container && container->superview() ? container : nullptr;
}

class BaseWebScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine refuses to run as root inside its sandbox; the test command turns
        // the sandbox off for such runs, the program never does.
        if (geteuid() == 0) {
            ASSERT_TRUE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
                << "run as root, set QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox --disable-gpu\" (scripts/run-tests.sh does)";
        }
        m_previousOpener = platform::ui::Application::setURLOpener(m_opener);
        m_previousSink = platform::log::setSink([this](const QString& line) { m_log << line; });
    }
    void TearDown() override
    {
        m_screen.reset();
        platform::log::setSink(m_previousSink);
        platform::ui::Application::setURLOpener(m_previousOpener);
    }

    URLRequestPtr request(const QString& path) const { return URLRequest::requestWithURL(m_backend.url(path)); }
    bool waitForLoadEnd() const
    {
        return testsupport::runUntil([this] { return !m_screen->webView()->isLoading() && !spinnerContainer(*m_screen); },
                                     kPageTimeoutMs);
    }

    testsupport::TemporaryHome m_home;
    testsupport::LocalBackend m_backend;
    std::unique_ptr<CountingWebScreen> m_screen = std::make_unique<CountingWebScreen>();
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
    QStringList m_log;

private:
    std::shared_ptr<platform::ui::URLOpener> m_previousOpener;
    platform::log::Sink m_previousSink;
};

TEST_F(BaseWebScreenTest, ARequestSetBeforeTheViewShowsOnceTheViewLoads)
{
    m_screen->setUrlRequest(request(QStringLiteral("/web/sample/page")));
    EXPECT_FALSE(m_screen->isViewLoaded());

    m_screen->view();
    platform::ui::View* spinner = spinnerContainer(*m_screen);
    ASSERT_TRUE(spinner) << "the page loads under the spinner";
    EXPECT_EQ(spinner->backgroundColor(), platform::ui::Color::whiteColor());
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_EQ(m_screen->finishes, 1);
    EXPECT_EQ(m_screen->webView()->page()->title(), QStringLiteral("A shop page"));
    EXPECT_EQ(m_backend.requestsTo("/web/sample/page").size(), 1u);
}

// A phone's pages scroll without the desktop's scroll bar; the tablet keeps the engine's.
TEST_F(BaseWebScreenTest, APhonePageShowsNoScrollBar)
{
    for (const auto idiom : {platform::Device::Idiom::Phone, platform::Device::Idiom::Pad}) {
        const bool phone = idiom == platform::Device::Idiom::Phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        testsupport::IdiomScope scope(idiom);
        auto screen = std::make_unique<CountingWebScreen>();
        platform::ui::Window window(QRectF(0, 0, 375, 667));
        window.addSubview(screen->view());
        screen->view()->setFrame(window.bounds());
        window.makeKeyAndVisible();
        screen->setUrlRequest(request(QStringLiteral("/web/de/help")));
        ASSERT_TRUE(testsupport::runUntil([&] { return screen->finishes == 1 && !screen->webView()->isLoading(); },
                                          kPageTimeoutMs));
        QWebEnginePage* page = screen->webView()->page();
        EXPECT_EQ(page->settings()->testAttribute(QWebEngineSettings::ShowScrollBars), !phone);
        // A page taller than the view: the bar, where there is one, takes its width.
        int barWidth = -1;
        page->runJavaScript(QStringLiteral("document.body.style.minHeight = '5000px';"
                                           "window.innerWidth - document.documentElement.clientWidth"),
                            [&barWidth](const QVariant& width) { barWidth = width.toInt(); });
        ASSERT_TRUE(testsupport::runUntil([&] { return barWidth >= 0; }, kPageTimeoutMs));
        if (phone) {
            EXPECT_EQ(barWidth, 0);
        } else {
            EXPECT_GT(barWidth, 0);
        }
        screen->view()->removeFromSuperview();
    }
}

// A screen's view goes with its superview, which a navigation controller may delete
// before its screens: the screen then no longer reaches the web view.
TEST_F(BaseWebScreenTest, AViewGoneBeforeItsScreenTakesTheWebViewAlong)
{
    auto* container = new platform::ui::View(QRectF(0, 0, 320, 480));
    container->addSubview(m_screen->view());
    ASSERT_TRUE(m_screen->webView());
    delete container;
    EXPECT_EQ(m_screen->webView(), nullptr);
    m_screen.reset();
}

// The screen compares requests by identity: the very same one again is no new load.
TEST_F(BaseWebScreenTest, TheSameRequestLoadsOnceAnEqualNewOneAgain)
{
    const URLRequestPtr first = request(QStringLiteral("/web/sample/page"));
    m_screen->view();
    m_screen->setUrlRequest(first);
    ASSERT_TRUE(waitForLoadEnd());

    m_screen->setUrlRequest(first);
    EXPECT_FALSE(spinnerContainer(*m_screen));
    EXPECT_FALSE(m_screen->webView()->isLoading());

    const URLRequestPtr equal = request(QStringLiteral("/web/sample/page"));
    ASSERT_EQ(*equal, *first);
    m_screen->setUrlRequest(equal);
    EXPECT_TRUE(spinnerContainer(*m_screen));
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_EQ(m_screen->finishes, 2);
    EXPECT_EQ(m_backend.requestsTo("/web/sample/page").size(), 2u);
}

// A load asked for while the profile deletes its cookies starts once they are gone, so
// it carries none of them; a later request replaces the waiting one. The engine deletes in
// different ways before it runs, before its first page and after one.
TEST_F(BaseWebScreenTest, ALoadWaitsForTheCookieDeletionUnderWay)
{
    enum class Engine { NotStarted, Prepared, AfterALoad };
    for (const Engine engine : {Engine::NotStarted, Engine::Prepared, Engine::AfterALoad}) {
        SCOPED_TRACE(int(engine));
        if (engine == Engine::NotStarted && platform::web::WebEngine::isLoaded())
            continue; // only in a process of its own, as the test command runs it
        m_screen = std::make_unique<CountingWebScreen>();
        m_screen->view();
        if (engine == Engine::Prepared) {
            // The kit's call starts the engine; once it runs, only the view's makes a page.
            MZRBaseWebViewController::prepareBrowserEngine();
            platform::web::WebView::prepareEngine();
            ASSERT_TRUE(testsupport::runUntil([] { return platform::web::WebView::isEnginePrepared(); }, kPageTimeoutMs));
        }
        if (engine == Engine::AfterALoad) {
            m_screen->setUrlRequest(request(QStringLiteral("/web/sample/slow?delayMs=0")));
            ASSERT_TRUE(waitForLoadEnd());
        }
        m_backend.clearRequests();
        bool deleted = false;
        int startsBeforeTheEnd = -1;
        platform::web::WebProfile::deleteAllCookies([&] {
            deleted = true;
            startsBeforeTheEnd = m_screen->starts;
        });
        const int starts = m_screen->starts;
        EXPECT_EQ(platform::web::WebProfile::isDeleting(), engine != Engine::NotStarted);
        m_screen->setUrlRequest(request(QStringLiteral("/web/sample/elsewhere")));
        m_screen->setUrlRequest(request(QStringLiteral("/web/sample/page")));
        EXPECT_TRUE(spinnerContainer(*m_screen)) << "the screen shows that it loads";
        ASSERT_TRUE(testsupport::runUntil([&deleted] { return deleted; }, kPageTimeoutMs));
        EXPECT_EQ(startsBeforeTheEnd, starts);
        ASSERT_TRUE(waitForLoadEnd());
        EXPECT_EQ(m_screen->webView()->page()->title(), QStringLiteral("A shop page"));
        EXPECT_TRUE(m_backend.requestsTo("/web/sample/elsewhere").empty());
        EXPECT_EQ(m_backend.requestsTo("/web/sample/page").size(), 1u);
    }
}

// The first page of a run: the window shows the screen's spinner before the engine's
// start holds the main thread, and a page loads only once the engine runs.
TEST_F(BaseWebScreenTest, TheFirstPageShowsItsSpinnerBeforeTheEngineStarts)
{
    if (platform::web::WebEngine::isLoaded())
        GTEST_SKIP() << "the engine runs already: the test needs a process of its own, as the test command runs it";
    CountingWebScreen* screen = m_screen.release();
    platform::ui::Window window;
    window.setRootViewController(new MZRNavigationController(screen));
    window.makeKeyAndVisible();
    testsupport::drainEvents();
    screen->setUrlRequest(request(QStringLiteral("/web/sample/page")));
    platform::ui::View* spinner = spinnerContainer(*screen);
    ASSERT_TRUE(spinner);
    PaintCounter paints(spinner);
    int paintsWhenTheEngineStarted = -1;
    EXPECT_FALSE(platform::web::WebEngine::isLoaded()) << "the engine waits for the window";
    ASSERT_TRUE(testsupport::runUntil(
        [&] {
            if (paintsWhenTheEngineStarted < 0 && platform::web::WebEngine::isLoaded())
                paintsWhenTheEngineStarted = paints.count;
            return screen->finishes == 1;
        },
        kPageTimeoutMs));
    EXPECT_GT(paintsWhenTheEngineStarted, 0) << "the spinner was painted first";
    EXPECT_EQ(screen->webView()->page()->title(), QStringLiteral("A shop page"));
}

// The engine prepared ahead: its page, started on a blank document, becomes the next
// screen's page, whose history holds no blank step back.
TEST_F(BaseWebScreenTest, APreparedEnginesPageBecomesTheNextScreensPage)
{
    // The kit's call starts the engine; once it runs, only the view's makes a page.
    MZRBaseWebViewController::prepareBrowserEngine();
    platform::web::WebView::prepareEngine();
    ASSERT_TRUE(testsupport::runUntil([] { return platform::web::WebView::isEnginePrepared(); }, kPageTimeoutMs));
    m_screen->view();
    m_screen->setUrlRequest(request(QStringLiteral("/web/sample/page")));
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_FALSE(platform::web::WebView::isEnginePrepared()) << "taken over";
    EXPECT_EQ(m_screen->webView()->page()->title(), QStringLiteral("A shop page"));
    EXPECT_EQ(m_screen->webView()->page()->history()->count(), 1);
    EXPECT_FALSE(m_screen->webView()->page()->history()->canGoBack());
    EXPECT_EQ(m_screen->finishes, 1) << "the blank document is no load of the screen's";
}

// A page raising its script dialogs one after another without end would keep the window
// behind box after box: after a few at once it shows none, and its script goes on.
TEST_F(BaseWebScreenTest, APageRaisingDialogsInALoopShowsAFewAndGoesOn)
{
    m_backend.addFault({.path = "/web/sample/dialogs",
                        .body = "<!DOCTYPE html><html><head><title>Dialoge</title></head><body><script>"
                                "for (let i = 0; i < 50; ++i) alert(i);"
                                "document.title = confirm('?') ? 'confirmed' : 'done';</script></body></html>",
                        .contentType = "text/html; charset=utf-8"});
    int shown = 0;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++shown;
            box->close();
        }
    });
    closer.start();
    m_screen->setUrlRequest(request(QStringLiteral("/web/sample/dialogs")));
    m_screen->view();
    EXPECT_TRUE(testsupport::runUntil([this] { return m_screen->webView()->page()->title() == QStringLiteral("done"); },
                                      kPageTimeoutMs));
    EXPECT_LE(shown, 3);
    EXPECT_GE(shown, 1) << "a page's first dialog shows";
}

TEST_F(BaseWebScreenTest, ARequestWithoutURLLoadsNothingAndShowsNoSpinner)
{
    m_screen->view();
    m_screen->setUrlRequest(std::make_shared<const URLRequest>());
    m_screen->loadRequest(nullptr);
    EXPECT_FALSE(spinnerContainer(*m_screen));
    testsupport::drainEvents();
    EXPECT_EQ(m_screen->starts, 0);
    EXPECT_FALSE(m_screen->webView()->isLoading());
    EXPECT_TRUE(m_backend.requests().empty());
}

// Shop addresses may carry login or authorization codes in their query.
TEST_F(BaseWebScreenTest, AFailedLoadHidesTheSpinnerAndLogsHostAndPathOnly)
{
    m_screen->view();
    m_screen->setUrlRequest(request(QStringLiteral("/web/sample/broken?code=s3cr3t-grant&state=xyz")));
    ASSERT_TRUE(spinnerContainer(*m_screen));
    ASSERT_TRUE(waitForLoadEnd());

    EXPECT_EQ(m_screen->failures, 1);
    const QString log = m_log.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("could not load request: 127.0.0.1/web/sample/broken"))) << qPrintable(log);
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t"))) << qPrintable(log);
    EXPECT_FALSE(log.contains(QStringLiteral("state="))) << qPrintable(log);
}

// Percent signs of an address or an error text stay as they are in the line.
TEST_F(BaseWebScreenTest, AFailedLoadsLineKeepsPercentSignsOfTheAddress)
{
    m_screen->view();
    struct Case {
        const char* url;
        const char* description;
        const char* line;
    } const cases[] = {
        {"http://shop.example/suche%253Dkrimi", "no answer", "shop.example/suche%3Dkrimi (MZRTestDomain 7: no answer)"},
        {"http://shop.example/angebote/%251", "no answer", "shop.example/angebote/%1 (MZRTestDomain 7: no answer)"},
        {"http://shop.example/seite", "50%3D half %1 %2", "shop.example/seite (MZRTestDomain 7: 50%3D half %1 %2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        m_log.clear();
        const platform::Error error(QStringLiteral("MZRTestDomain"), 7,
                                    {{platform::web::WebView::FailingURLErrorKey, QUrl(QString::fromLatin1(c.url))},
                                     {platform::Error::LocalizedDescriptionKey, QString::fromLatin1(c.description)}});
        m_screen->webViewDidFailLoadWithError(*m_screen->webView(), error);
        ASSERT_EQ(m_log.size(), 1);
        EXPECT_TRUE(m_log.first().endsWith(QStringLiteral("could not load request: ") + QString::fromLatin1(c.line)))
            << qPrintable(m_log.first());
    }
}

// A shop page may not take the user's session elsewhere: a link to another host leaves
// for the desktop's browser, a form or a frame going elsewhere is refused, the shop's own
// links load.
TEST_F(BaseWebScreenTest, NavigationsStayOnTheShop)
{
    m_screen->view();
    m_screen->setUrlRequest(request(QStringLiteral("/web/sample/elsewhere")));
    ASSERT_TRUE(waitForLoadEnd());
    const QUrl elsewhere = m_screen->webView()->url();
    QWebEnginePage* page = m_screen->webView()->page();

    page->runJavaScript(QStringLiteral("document.getElementById('outside').click()"));
    ASSERT_TRUE(testsupport::runUntil([this] { return !m_opener->opened.isEmpty(); }, kPageTimeoutMs));
    EXPECT_EQ(m_opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://outside.example/page?from=shop"))});

    const auto refusals = [this] { return m_log.filter(QStringLiteral("refused")).size(); };
    page->runJavaScript(QStringLiteral("var form = document.createElement('form'); form.method = 'post';"
                                       "form.action = 'https://outside.example/form'; document.body.appendChild(form);"
                                       "form.submit();"));
    ASSERT_TRUE(testsupport::runUntil([&] { return refusals() == 1; }, kPageTimeoutMs));
    page->runJavaScript(QStringLiteral("var frame = document.createElement('iframe');"
                                       "frame.src = 'https://outside.example/frame'; document.body.appendChild(frame);"));
    ASSERT_TRUE(testsupport::runUntil([&] { return refusals() == 2; }, kPageTimeoutMs));
    EXPECT_EQ(m_opener->opened.size(), 1) << "only links leave the app";

    testsupport::drainEvents();
    EXPECT_FALSE(spinnerContainer(*m_screen));
    EXPECT_EQ(m_screen->webView()->url(), elsewhere);

    const int finishes = m_screen->finishes;
    page->runJavaScript(QStringLiteral("document.getElementById('back').click()"));
    ASSERT_TRUE(testsupport::runUntil([this] { return spinnerContainer(*m_screen) != nullptr; }, kPageTimeoutMs));
    EXPECT_EQ(spinnerContainer(*m_screen)->backgroundColor(), platform::ui::Color::clearColor())
        << "a load the page starts keeps the page visible";
    ASSERT_TRUE(waitForLoadEnd());
    EXPECT_EQ(m_screen->finishes, finishes + 1);
    EXPECT_EQ(m_screen->webView()->url(), m_backend.url(QStringLiteral("/web/sample/page")));
}

// A link that asks for a new window is a link as any other: another host leaves for the
// desktop's browser, the shop's own page loads in the view, whose requests are still
// watched.
TEST_F(BaseWebScreenTest, ALinkForANewWindowIsFollowedAsAnyLink)
{
    CountingWebScreen* screen = m_screen.release();
    platform::ui::Window window;
    window.setRootViewController(new MZRNavigationController(screen));
    window.makeKeyAndVisible();
    screen->setUrlRequest(request(QStringLiteral("/web/sample/elsewhere")));
    ASSERT_TRUE(testsupport::runUntil([screen] { return !screen->webView()->isLoading() && !spinnerContainer(*screen); },
                                      kPageTimeoutMs));
    QWebEnginePage* page = screen->webView()->page();
    // A user's click, which a page needs to open a window.
    const auto click = [page](const QString& id) {
        QWidget* view = QWebEngineView::forPage(page)->focusProxy();
        ASSERT_TRUE(view);
        QVariantList centre;
        page->runJavaScript(QStringLiteral("(function () { var r = document.getElementById('%1').getBoundingClientRect();"
                                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                .arg(id),
                            [&centre](const QVariant& result) { centre = result.toList(); });
        ASSERT_TRUE(testsupport::runUntil([&centre] { return centre.size() == 2; }, kPageTimeoutMs));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(centre[0].toDouble()), int(centre[1].toDouble())));
    };

    click(QStringLiteral("outsideInNewWindow"));
    ASSERT_TRUE(testsupport::runUntil([this] { return !m_opener->opened.isEmpty(); }, kPageTimeoutMs));
    EXPECT_EQ(m_opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://outside.example/new?from=shop"))});
    EXPECT_EQ(screen->webView()->page(), page) << "the page stays";

    click(QStringLiteral("backInNewWindow"));
    const QUrl shopPage = m_backend.url(QStringLiteral("/web/sample/page?window=new"));
    ASSERT_TRUE(testsupport::runUntil([&] { return screen->webView()->url() == shopPage && !screen->webView()->isLoading(); },
                                      kPageTimeoutMs));
    EXPECT_EQ(m_backend.requestsTo("/web/sample/page").size(), 1u);
    const auto refusals = [this] { return m_log.filter(QStringLiteral("refused")).size(); };
    page->runJavaScript(QStringLiteral("var frame = document.createElement('iframe');"
                                       "frame.src = 'https://outside.example/frame'; document.body.appendChild(frame);"));
    EXPECT_TRUE(testsupport::runUntil([&] { return refusals() == 1; }, kPageTimeoutMs)) << "the page's checks go on";
    EXPECT_EQ(m_opener->opened.size(), 1);
}

// The page runs down to the tab bar and no further: the tab bar controller lays its tabs
// out above the bar, so the bar's room is kept only where the bar covers the page (a view
// reaching under it).
TEST_F(BaseWebScreenTest, ThePageEndsAtTheTabBar)
{
    CountingWebScreen* screen = m_screen.release();
    auto* tabBar = new platform::ui::TabBarController;
    auto* navigation = new MZRNavigationController(screen);
    tabBar->setViewControllers({navigation});
    platform::ui::Window window;
    window.setRootViewController(tabBar);
    window.makeKeyAndVisible();
    testsupport::drainEvents();

    platform::web::WebView* webView = screen->webView();
    ASSERT_TRUE(webView);
    const QWidget* page = QWebEngineView::forPage(webView->page());
    ASSERT_TRUE(page);
    const QWidget* bar = tabBar->tabBar();
    const double scale = platform::Device::scale();
    const auto pageBottomOverBar = [&] {
        webView->layoutIfNeeded();
        return page->mapTo(page->window(), QPoint(0, page->height())).y() - bar->mapTo(bar->window(), QPoint()).y();
    };
    EXPECT_EQ(webView->contentInset(), QMarginsF());
    EXPECT_EQ(pageBottomOverBar(), 0) << "the page ends where the bar begins";
    EXPECT_EQ(page->geometry().width(), qRound(webView->bounds().width() * scale));

    // The tab's content reaching under the bar: the page keeps clear of it.
    const QRectF content = navigation->view()->frame();
    navigation->view()->setFrame(QRectF(content.topLeft(), QSizeF(content.width(), content.height() + 30)));
    screen->viewDidAppear(false);
    EXPECT_EQ(webView->contentInset(), QMarginsF(0, 0, 0, 30));
    EXPECT_EQ(pageBottomOverBar(), 0);
}

// The engine draws every page above the window's other views, so a clear page over
// another page (a terms sheet over the help page) would show that page through it.
TEST_F(BaseWebScreenTest, AClearPagePaintsTheBackgroundBeneathItself)
{
    m_screen->view();
    platform::web::WebView* webView = m_screen->webView();
    ASSERT_TRUE(webView);
    EXPECT_FALSE(webView->isOpaque());
    EXPECT_EQ(webView->page()->backgroundColor(), QColor(Qt::white)) << "the screen's white";

    platform::ui::View tinted(QRectF(0, 0, 100, 100));
    tinted.setBackgroundColor(platform::ui::Color(1, 0, 0));
    tinted.addSubview(webView);
    EXPECT_EQ(webView->page()->backgroundColor(), QColor(Qt::red)) << "moved under another background";
    webView->setOpaque(true);
    EXPECT_EQ(webView->page()->backgroundColor(), QColor(Qt::white)) << "an opaque page paints its own white";
    m_screen->view()->addSubview(webView);
}

struct NavigationCase {
    const char* name;
    const char* url;
    bool allowed;
};

void PrintTo(const NavigationCase& navigation, std::ostream* out) { *out << navigation.url; }

class NavigationAllowListTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationAllowListTest, AllowsTheShopAndTheCallBackOnly)
{
    EXPECT_EQ(MZRBaseWebViewController::isNavigationAllowed(QUrl(QString::fromLatin1(GetParam().url))), GetParam().allowed)
        << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, NavigationAllowListTest,
    ::testing::Values(NavigationCase{"ShopHost", "https://mzr-shop.example/account", true},
                      NavigationCase{"ShopSubdomain", "https://www.mzr-shop.example/cart?x=1", true},
                      NavigationCase{"ShopWithoutTLS", "http://www.mzr-shop.example/cart", false},
                      NavigationCase{"ShopNameInsideAnotherHost", "https://mzr-shop.example.outside.example/", false},
                      NavigationCase{"ShopNameAsSuffix", "https://evil-mzr-shop.example/", false},
                      NavigationCase{"OtherHost", "https://outside.example/page", false},
                      NavigationCase{"ThisMachineInTests", "http://127.0.0.1:8080/web/sample/page", true},
                      NavigationCase{"CallBack", "mzrshop://callback/cart?shoppingCart=1.2", true},
                      NavigationCase{"Script", "javascript:alert(1)", false},
                      NavigationCase{"Data", "data:text/html,<h1>x</h1>", false},
                      NavigationCase{"File", "file:///etc/passwd", false},
                      NavigationCase{"Blank", "about:blank", false}),
    [](const ::testing::TestParamInfo<NavigationCase>& info) { return std::string(info.param.name); });

} // namespace
