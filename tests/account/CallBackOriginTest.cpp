// Who may drive the app: a call-back counts only when the shop's own page began it, and
// the address a call-back opens inside the app loads there even when it is elsewhere.
#include "AccountTestSupport.h"
#include "ForeignSite.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRModelEnvironment.h"
#include "MZRNUTSCallBackManager.h"
#include "MZRUserProfile.h"

#include "ui/NavigationController.h"

#include <QScopeGuard>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using accounttest::kPageTimeoutMs;

// A shop page that keeps the call-back hosts it was asked about.
class RecordingPage : public MZRBaseVUVITemplateViewController {
public:
    bool shouldHandleCallBack(const QString& host) override
    {
        asked << host;
        return MZRBaseVUVITemplateViewController::shouldHandleCallBack(host);
    }
    QStringList asked;
};

class CallBackOriginTest : public accounttest::AccountTest {
protected:
    // The cart call-back's articles, as the article service would name them.
    void SetUp() override
    {
        AccountTest::SetUp();
        m_previousProvider = MZRModelEnvironment::setListMetaDataProvider(
            [](const QStringList& ids, const MZRModelEnvironment::ArticlesCompletion& completion) {
                std::vector<std::shared_ptr<MZRShopArticle>> articles;
                for (const QString& id : ids) {
                    articles.push_back(std::make_shared<MZRShopArticle>());
                    articles.back()->setArtikelId(id.toLongLong());
                }
                completion(articles, {});
            });
    }
    void TearDown() override
    {
        MZRModelEnvironment::setListMetaDataProvider(m_previousProvider);
        AccountTest::TearDown();
    }

    QUrl shopURL(const QString& path) const { return backend.url(path); }
    int ignoredCallbacks() const { return int(m_log.linesWith(QStringLiteral("ignored a call-back")).size()); }

    RecordingPage* showShopPage(const QString& path)
    {
        auto* page = new RecordingPage;
        page->setVuviTemplateURL(shopURL(path));
        show(page);
        return page;
    }
    // Waits for the document of the load it begins: the one before carries the same title,
    // and the engine does not always tell a load's start from one still under way.
    void load(RecordingPage* page, const QString& path, const QString& title)
    {
        loadAfresh(page, title, [this, page, path] {
            page->setVuviTemplateURL(shopURL(path));
            page->reloadTemplate();
        });
    }
    // The same for a load that `begin` starts.
    static void loadAfresh(RecordingPage* page, const QString& title, const std::function<void()>& begin)
    {
        QWebEnginePage* web = page->webView()->page();
        bool marked = false;
        web->runJavaScript(QStringLiteral("window.mzrEarlierDocument = true"), [&marked](const QVariant&) { marked = true; });
        ASSERT_TRUE(testsupport::runUntil([&marked] { return marked; }, kPageTimeoutMs));
        begin();
        bool fresh = false;
        bool asking = false;
        const bool loaded = testsupport::runUntil(
            [&] {
                if (!fresh && !asking) {
                    asking = true;
                    web->runJavaScript(
                        QStringLiteral("!window.mzrEarlierDocument && document.readyState === 'complete'"),
                        [&](const QVariant& result) {
                            fresh = result.toBool();
                            asking = false;
                        });
                }
                return fresh && pageLoaded(page) && web->title() == title;
            },
            kPageTimeoutMs);
        if (asking) {
            ASSERT_TRUE(testsupport::runUntil([&asking] { return !asking; }, kPageTimeoutMs));
        }
        ASSERT_TRUE(loaded) << web->url().toString().toStdString();
    }
    // A user's click in the middle of a frame of the page.
    static void clickInFrame(RecordingPage* page, const QString& frameId)
    {
        QWebEnginePage* web = page->webView()->page();
        QWidget* view = QWebEngineView::forPage(web)->focusProxy();
        ASSERT_TRUE(view);
        QVariantList centre;
        web->runJavaScript(QStringLiteral("(function () { var r = document.getElementById('%1').getBoundingClientRect();"
                                          " return [(r.left + r.width / 2) * devicePixelRatio,"
                                          " (r.top + r.height / 2) * devicePixelRatio]; })()")
                               .arg(frameId),
                           [&centre](const QVariant& result) { centre = result.toList(); });
        ASSERT_TRUE(testsupport::runUntil([&centre] { return centre.size() == 2; }, kPageTimeoutMs));
        const qreal ratio = view->devicePixelRatioF();
        QTest::mouseClick(view, Qt::LeftButton, {},
                          QPoint(int(centre[0].toDouble() / ratio), int(centre[1].toDouble() / ratio)));
    }
    static bool cartHoldsArticle(qint64 id)
    {
        for (const auto& item : MZRArticleList::defaultShoppingCart().listItems()) {
            if (item->article() && item->article()->artikelId().toLongLong() == id)
                return true;
        }
        return false;
    }

    servicetest::LogCapture m_log;
    MZRModelEnvironment::ListMetaDataProvider m_previousProvider;
};

// The internal browser shows any web address, without the shop's headers or the token;
// an address of another kind opens nothing and reports failure. The foreign address is
// written "HTTP:" so the page keeps it on plain http, which the stand-in site speaks.
TEST_F(CallBackOriginTest, TheInternalBrowserOpensWebAddressesElsewhereWithoutTheShopsHeaders)
{
    ASSERT_TRUE(login());
    RecordingPage* page = showShopPage(QStringLiteral("/web/de/help"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Shop help de")));
    const QString foreign =
        accounttest::foreignSiteURL(backend, QStringLiteral("/web/de/terms")).toString().replace(QStringLiteral("http:"), QStringLiteral("HTTP:"));
    struct Case {
        QString target;
        bool opens;
        QString title;
        bool credentials;
    } const cases[] = {
        {foreign, true, QStringLiteral("Shop terms de"), false},
        {shopURL(QStringLiteral("/web/de/privacy")).toString(), true, QStringLiteral("Shop privacy de"), true},
        {QStringLiteral("javascript:alert(1)"), false, {}, false},
        {QStringLiteral("file:///etc/passwd"), false, {}, false},
        {QStringLiteral("ftp://foreign.example/file"), false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        backend.clearRequests();
        int calls = 0;
        bool success = false;
        MZRNUTSCallBackManager::handleCallBack(
            QStringLiteral("dodazazuvev://openInInternalBrowser?url=%1")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(c.target))),
            page, [&](bool ok, const platform::Error&) {
                ++calls;
                success = ok;
            });
        testsupport::drainEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, c.opens);
        auto* sheet = qobject_cast<platform::ui::NavigationController*>(page->presentedViewController());
        if (!c.opens) {
            EXPECT_FALSE(sheet) << "nothing shows";
            continue;
        }
        ASSERT_TRUE(sheet);
        auto* browser = qobject_cast<MZRBaseVUVITemplateViewController*>(sheet->viewControllers().value(0));
        ASSERT_TRUE(browser);
        ASSERT_TRUE(waitForPage(browser, c.title));
        const auto requests = requestsTo(QUrl(c.target).path().toStdString());
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].hasHeader("authorization"), c.credentials);
        EXPECT_EQ(requests[0].hasHeader("x-deviceid"), c.credentials);
        EXPECT_EQ(QString::fromStdString(requests[0].header("Host")), QUrl(c.target).authority());
        sheet->dismissViewController();
        ASSERT_TRUE(testsupport::runUntil([page] { return !page->presentedViewController(); }, kPageTimeoutMs));
    }
}

// A foreign site answering the shop page's link with a redirect to a call-back, a frame
// of another host sending the whole page to one (by a click, or from a sandbox allowed
// to navigate the page, also to the shop's time-out page): none is carried out, and the
// cart keeps what it had. Redirects to a call-back scheme are never followed, not even
// the shop's own.
TEST_F(CallBackOriginTest, CallBacksBegunElsewhereAreSwallowed)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    enum class Act { Link, FrameClick, Load };
    struct Case {
        Act act;
        const char* target;
        const char* logged;
    } const cases[] = {
        {Act::Link, "redirected", "a redirect from localhost"},
        {Act::Link, "ownRedirect", "a redirect from 127.0.0.1"},
        {Act::FrameClick, "foreignFrame", "from localhost"},
        {Act::Load, "/web/shop/foreign?sandboxed=1", "from a frame without an origin"},
        {Act::Load, "/web/shop/foreign?sandboxed=timeout", "from a frame without an origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_NO_FATAL_FAILURE(load(page, QStringLiteral("/web/shop/foreign"), QStringLiteral("Foreign call-backs")));
        const int ignored = ignoredCallbacks();
        switch (c.act) {
        case Act::Link:
            click(page, QString::fromLatin1(c.target));
            break;
        case Act::FrameClick:
            ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QString::fromLatin1(c.target)));
            break;
        case Act::Load:
            page->setVuviTemplateURL(shopURL(QString::fromLatin1(c.target)));
            page->reloadTemplate();
            break;
        }
        ASSERT_TRUE(runUntil([this, page, ignored] { return ignoredCallbacks() > ignored || !page->asked.isEmpty(); }));
        settle();
        EXPECT_TRUE(page->asked.isEmpty()) << "carried out";
        page->asked.clear();
        EXPECT_EQ(ignoredCallbacks(), ignored + 1);
        if (ignoredCallbacks() == ignored)
            continue;
        const QString line = m_log.linesWith(QStringLiteral("ignored a call-back")).constLast();
        EXPECT_TRUE(line.contains(QString::fromLatin1(c.logged))) << line.toStdString();
        EXPECT_EQ(page->webView()->url().path(), QStringLiteral("/web/shop/foreign")) << "the page stays as it was";
    }
    EXPECT_TRUE(m_log.linesWith(QStringLiteral("Callback:")).isEmpty());
    EXPECT_TRUE(requestsTo("/web/de/karussell-app/show/start").empty());
    EXPECT_FALSE(m_tabBar->presentedViewController()) << "no time-out alert";
    EXPECT_FALSE(cartHoldsArticle(1001));
}

// A link that asks for a new window loads in the page itself only when the page's own
// document asked: a frame of another host would borrow the page's origin, for a call-back
// or for a shop page that raises one. A call-back asked for in a new window is never
// carried out, not even the shop page's own. The page stays and nothing is requested.
TEST_F(CallBackOriginTest, ANewWindowNeitherCarriesOutACallBackNorLendsThePageToAFrameElsewhere)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    // The engine's module writes its own lines.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const auto refusals = [] { return warnings.filter(QStringLiteral("Refused a new window")); };
    struct Case {
        const char* road;
        const char* target;
        const char* logged;
    } const cases[] = {
        {"newWindow", "roadFrame", "of kind dodazazuvev"},
        {"linkNewWindow", "roadFrame", "that localhost asked for"},
        {nullptr, "ownNewWindow", "of kind dodazazuvev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road ? c.road : c.target);
        const QString path = c.road ? QStringLiteral("/web/shop/foreign?road=%1").arg(QString::fromLatin1(c.road))
                                    : QStringLiteral("/web/shop/foreign");
        ASSERT_NO_FATAL_FAILURE(load(page, path, QStringLiteral("Foreign call-backs")));
        const qsizetype refused = refusals().size();
        ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QString::fromLatin1(c.target)));
        ASSERT_TRUE(testsupport::runUntil([&] { return refusals().size() > refused || !page->asked.isEmpty(); },
                                          kPageTimeoutMs));
        settle();
        EXPECT_TRUE(page->asked.isEmpty()) << "carried out";
        ASSERT_EQ(refusals().size(), refused + 1);
        EXPECT_TRUE(refusals().constLast().contains(QString::fromLatin1(c.logged))) << refusals().constLast().toStdString();
        EXPECT_EQ(page->webView()->url().path(), QStringLiteral("/web/shop/foreign")) << "the page stays";
    }
    EXPECT_TRUE(requestsTo("/web/shop/raises").empty());
    EXPECT_FALSE(cartHoldsArticle(1001));
}

// A frame of another host sends the whole page, at one click, into a shop page that
// raises the cart's call-back itself as it loads: by a link, by a link to its own redirect
// into the shop, by a form post. That document was begun elsewhere and changes nothing;
// the shop's login refuses the other site's post for another user outright. The same post
// from the shop's own frame is carried out (logged out, the call-back fills the cart), and
// once the app loads the shop again, its page drives the app again.
TEST_F(CallBackOriginTest, AShopPageAnotherSiteLedToChangesNothing)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    struct Case {
        const char* road;
        const char* title;
        bool ignored;
    } const cases[] = {
        {"link", "Raises", true},
        {"redirect", "Raises", true},
        {"post", "Raises", true},
        {"login", "Refused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        ASSERT_NO_FATAL_FAILURE(load(page, QStringLiteral("/web/shop/foreign?road=%1").arg(QString::fromLatin1(c.road)),
                                     QStringLiteral("Foreign call-backs")));
        const int ignored = ignoredCallbacks();
        ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QStringLiteral("roadFrame")));
        ASSERT_TRUE(waitForPage(page, QString::fromLatin1(c.title)));
        if (c.ignored) {
            ASSERT_TRUE(runUntil([this, ignored] { return ignoredCallbacks() > ignored; }));
            EXPECT_TRUE(m_log.linesWith(QStringLiteral("ignored a call-back")).constLast().contains(
                QStringLiteral("from a page another site led to")));
        }
        settle();
        EXPECT_TRUE(page->asked.isEmpty()) << "carried out";
        EXPECT_EQ(page->webView()->url().host(), QStringLiteral("127.0.0.1")) << "a shop document";
    }
    EXPECT_FALSE(cartHoldsArticle(1001));
    EXPECT_FALSE(MZRBackendService::isUserAuthenticated());
    const auto logins = requestsTo("/web/shop/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(QString::fromStdString(logins[0].header("Origin")), QStringLiteral("http://localhost:%1").arg(backend.port()));

    ASSERT_NO_FATAL_FAILURE(load(page, QStringLiteral("/web/shop/foreign?road=ownPost"), QStringLiteral("Foreign call-backs")));
    ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QStringLiteral("roadFrame")));
    ASSERT_TRUE(runUntil([page] { return page->asked.size() == 1; }));
    settle();
    EXPECT_EQ(page->asked, QStringList{QStringLiteral("syncShoppingCart")});
    EXPECT_TRUE(cartHoldsArticle(1001)) << "the shop's own frame";
}

// A frame of another host that sends the page away while a link of the shop's document is
// still under way is no redirect of that link: the shop page it chose changes nothing.
TEST_F(CallBackOriginTest, ANavigationFromElsewhereDuringAPendingLoadTakesNoRights)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign?road=link"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    settle();
    backend.addFault({.path = "/web/de/imprint", .hold = true});
    page->webView()->page()->runJavaScript(QStringLiteral("window.location.assign('/web/de/imprint')"));
    ASSERT_TRUE(runUntil([this] { return backend.openRequestsTo("/web/de/imprint") == 1; }));
    ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QStringLiteral("roadFrame")));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Raises")));
    ASSERT_TRUE(runUntil([this] { return ignoredCallbacks() > 0; }));
    EXPECT_TRUE(m_log.linesWith(QStringLiteral("ignored a call-back")).constLast().contains(
        QStringLiteral("from a page another site led to")));
    backend.releaseHeldRequests();
    settle();
    EXPECT_TRUE(page->asked.isEmpty()) << "carried out";
    EXPECT_FALSE(cartHoldsArticle(1001));
}

// The app's browser for pages elsewhere: a site there that posts a login for another
// user to the shop at once is refused by the shop, and whatever page it shows raises
// no call-back but the one that closes it, not even a shop page loaded there directly.
TEST_F(CallBackOriginTest, TheInternalBrowsersPagesOnlyClose)
{
    ASSERT_TRUE(login());
    RecordingPage* page = showShopPage(QStringLiteral("/web/de/help"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Shop help de")));
    // Written "HTTP:", the page keeps it on plain http, which the stand-in site speaks.
    const QString foreign = accounttest::foreignSiteURL(backend, QStringLiteral("/web/shop/top-form"))
                                .toString()
                                .replace(QStringLiteral("http:"), QStringLiteral("HTTP:"));
    const QString shop = shopURL(QStringLiteral("/web/shop/raises")).toString();
    struct Case {
        QString target;
        const char* title;
        bool closes;
    } const cases[] = {
        {foreign + QStringLiteral("?action=login&auto=1"), "Refused", false},
        {foreign + QStringLiteral("?action=raises&auto=1"), "Raises", false},
        {shop, "Raises", false},
        {shop + QStringLiteral("?callback=dodazazuvev%3A%2F%2FopenDataPrivacy"), "Raises", false},
        {shop + QStringLiteral("?callback=dodazazuvev%3A%2F%2FcloseWebview"), "Raises", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const int ignored = ignoredCallbacks();
        MZRNUTSCallBackManager::handleCallBack(QStringLiteral("dodazazuvev://openInInternalBrowser?url=%1")
                                                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(c.target))),
                                               page, {});
        testsupport::drainEvents();
        auto* sheet = qobject_cast<platform::ui::NavigationController*>(page->presentedViewController());
        ASSERT_TRUE(sheet);
        auto* browser = qobject_cast<MZRBaseVUVITemplateViewController*>(sheet->viewControllers().value(0));
        ASSERT_TRUE(browser);
        if (c.closes) {
            // As its page loads.
            ASSERT_TRUE(runUntil([page] { return !page->presentedViewController(); }));
            continue;
        }
        ASSERT_TRUE(waitForPage(browser, QString::fromLatin1(c.title)));
        if (QString::fromLatin1(c.title) == u"Raises") {
            ASSERT_TRUE(runUntil([this, ignored] { return ignoredCallbacks() > ignored; }));
            EXPECT_TRUE(m_log.linesWith(QStringLiteral("ignored a call-back")).constLast().contains(
                QStringLiteral("from a page of the app's browser")));
        }
        settle();
        EXPECT_FALSE(browser->presentedViewController()) << "nothing opened";
        sheet->dismissViewController();
        ASSERT_TRUE(runUntil([page] { return !page->presentedViewController(); }));
    }
    EXPECT_FALSE(cartHoldsArticle(1001));
    EXPECT_EQ(MZRBackendService::userProfile()->loginName(), QStringLiteral("kunde@test.mzr-shop.example"));
    EXPECT_TRUE(m_log.linesWith(QStringLiteral("Callback: dodazazuvev://sync")).isEmpty());
}

// The shop's page the app loaded, reloaded (the engine's menu offers it) is the same
// document: its call-backs still drive the app.
TEST_F(CallBackOriginTest, AShopPageReloadedStillDrivesTheApp)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign?plain=1"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    QWebEnginePage* web = page->webView()->page();
    ASSERT_NO_FATAL_FAILURE(
        loadAfresh(page, QStringLiteral("Foreign call-backs"), [web] { web->triggerAction(QWebEnginePage::Reload); }));
    settle();
    click(page, QStringLiteral("own"));
    ASSERT_TRUE(testsupport::runUntil([&] { return !page->asked.isEmpty() || ignoredCallbacks() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(page->asked, QStringList{QStringLiteral("syncShoppingCart")});
    EXPECT_EQ(ignoredCallbacks(), 0);
}

// The shop page's own link and a click in its own frame still drive the app, as does
// its redirect to its time-out page on a load it began (ShopWebPageTest).
TEST_F(CallBackOriginTest, CallBacksTheShopPageBeganAreCarriedOut)
{
    RecordingPage* page = showShopPage(QStringLiteral("/web/shop/foreign"));
    ASSERT_TRUE(waitForPage(page, QStringLiteral("Foreign call-backs")));
    click(page, QStringLiteral("own"));
    ASSERT_TRUE(runUntil([page] { return page->asked.size() == 1; }));
    settle();
    EXPECT_TRUE(cartHoldsArticle(1001)) << m_log.lines().join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(clickInFrame(page, QStringLiteral("ownFrame")));
    ASSERT_TRUE(runUntil([page] { return page->asked.size() == 2; }));
    EXPECT_EQ(page->asked, QStringList(2, QStringLiteral("syncShoppingCart")));
    EXPECT_EQ(ignoredCallbacks(), 0);
}

} // namespace
