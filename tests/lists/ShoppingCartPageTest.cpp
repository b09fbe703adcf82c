// The cart tab's page in the real engine against the local backend and its record: the
// anonymous server cart, checkout tracking, and the reload rules.
#include "AccountTestSupport.h"

#include "ArticleRoutes.h"
#include "ListRoutes.h"
#include "OAuthServer.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRModelEnvironment.h"
#include "MZRPlaceholderViewController.h"
#include "MZRRegisterAccountViewController.h"
#include "MZRBackendService.h"
#include "MZRScreenRegistry.h"
#include "MZRShopArticle.h"
#include "MZRShopWebPages.h"
#include "MZRShoppingCartViewController.h"
#include "MZRShoppingCartViewController_iPad.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserAuthenticationManager.h"

#include "SyntheticTap.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AlertController.h"
#include "ui/Button.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <set>

#include <gtest/gtest.h>

namespace {

using accounttest::kPageTimeoutMs;

const QString kCartTitle = QStringLiteral("Warenkorb");
const QString kCheckoutTitle = QStringLiteral("Checkout");

std::shared_ptr<MZRShopArticle> article(qint64 id)
{
    auto shopArticle = std::make_shared<MZRShopArticle>();
    shopArticle->setArtikelId(id);
    return shopArticle;
}

class CartPageTest : public accounttest::AccountTest {
protected:
    // The articles a call-back names, as the article service would give them.
    void SetUp() override
    {
        AccountTest::SetUp();
        m_previousProvider = MZRModelEnvironment::setListMetaDataProvider(
            [](const QStringList& ids, const MZRModelEnvironment::ArticlesCompletion& completion) {
                std::vector<std::shared_ptr<MZRShopArticle>> articles;
                for (const QString& id : ids)
                    articles.push_back(article(id.toLongLong()));
                completion(articles, {});
            });
    }
    void TearDown() override
    {
        MZRModelEnvironment::setListMetaDataProvider(m_previousProvider);
        AccountTest::TearDown();
        // The next test of this program starts with lists read from its own home.
        MZRArticleList::resetDefaultLists();
    }
    MZRShoppingCartViewController* showCart()
    {
        auto* page = new MZRShoppingCartViewController;
        show(page);
        return page;
    }
    static bool showsTitle(MZRShoppingCartViewController* page, const QString& title)
    {
        return waitForPage(page, title);
    }
    // Cart pages the backend served, in order.
    std::vector<samplebackend::RecordedRequest> cartPageRequests() const { return requestsTo("/web/de/cart"); }
    std::vector<samplebackend::RecordedRequest> anonymousCartRequests() const
    {
        std::vector<samplebackend::RecordedRequest> found;
        for (const auto& request : backend.requests()) {
            if (request.method == "PUT" && request.path.rfind("/rest/de/cart/", 0) == 0)
                found.push_back(request);
        }
        return found;
    }
    // How many events of the kind the backend got. Each event goes on its own and may
    // arrive after a later one: wait for the number expected first, then for a marker sent
    // after it, so that an extra one is counted too.
    int events(const QString& kind, int expected)
    {
        testsupport::runUntil([this, &kind, expected] { return int(eventBodies(kind).size()) >= expected; }, kPageTimeoutMs);
        const QString marker = QStringLiteral("marker %1").arg(++m_markers);
        MZRUsageEventReporter::logCustomEvent(marker);
        EXPECT_TRUE(testsupport::runUntil([this, marker] { return eventBodies(QStringLiteral("custom"), marker).size() == 1; },
                                          kPageTimeoutMs));
        return int(eventBodies(kind).size());
    }
    std::vector<QJsonObject> eventBodies(const QString& kind, const QString& name = {}) const
    {
        std::vector<QJsonObject> bodies;
        for (const auto& request : requestsTo("/tracking/events")) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
            if (body.value(QStringLiteral("event")).toString() == kind
                && (name.isEmpty() || body.value(QStringLiteral("name")).toString() == name))
                bodies.push_back(body);
        }
        return bodies;
    }
    bool clickAndWait(MZRShoppingCartViewController* page, const QString& id, const QString& title)
    {
        const std::size_t served = requestsTo("/web/de/checkout").size() + cartPageRequests().size();
        click(page, id);
        return testsupport::runUntil(
                   [this, served] { return requestsTo("/web/de/checkout").size() + cartPageRequests().size() > served; },
                   kPageTimeoutMs)
               && showsTitle(page, title);
    }
    // The root tab bar's call when a tab is chosen: from another tab, or the cart's again.
    void chooseTab(MZRShoppingCartViewController* page, bool fromAnotherTab)
    {
        platform::ui::ViewController* previous = fromAnotherTab ? &m_otherTab : static_cast<platform::ui::ViewController*>(page);
        page->didSelectViewControllerWithPreviousViewController(*m_tabBar, previous);
    }
    // Nothing more is on its way: no request of the app, no load of the page. A reload
    // shows the spinner at once and hides it at the end of its load, so what this waits for
    // includes any load an appearance or a tab choice began.
    void waitUntilSettled(MZRShoppingCartViewController* page)
    {
        settle();
        ASSERT_TRUE(testsupport::runUntil([page] { return pageLoaded(page); }, kPageTimeoutMs));
        settle();
    }
    platform::ui::AlertController* question(MZRShoppingCartViewController* page) const
    {
        return qobject_cast<platform::ui::AlertController*>(page->presentedViewController());
    }
    // The titles of the articles the page lists, in its order, or the empty-cart text.
    static QStringList articlesOnPage(MZRShoppingCartViewController* page)
    {
        QStringList shown;
        bool read = false;
        page->webView()->page()->runJavaScript(
            QStringLiteral("Array.from(document.querySelectorAll('.item .title, .empty')).map(e => e.textContent)"),
            [&](const QVariant& result) {
                shown = result.toStringList();
                read = true;
            });
        EXPECT_TRUE(testsupport::runUntil([&read] { return read; }, kPageTimeoutMs));
        return shown;
    }

    servicetest::LogCapture m_log;
    MZRModelEnvironment::ListMetaDataProvider m_previousProvider;
    MZRPlaceholderViewController m_otherTab{QStringLiteral("MZRHelpViewController")};
    int m_markers = 0;
};

// Logged out, the local cart becomes an anonymous server cart whose page loads and lists
// its articles; an empty cart needs none. Logged in, the configured page loads with the
// user's token and lists the account's cart. Either way the client headers go along, to
// the shop's own address.
TEST_F(CartPageTest, TheLoadedPageDependsOnTheLoginAndTheLocalCart)
{
    struct Case {
        const char* name;
        bool loggedIn;
        int articles;
        std::size_t puts;
        bool anonymousPage;
        QStringList shown;
    } const cases[] = {
        {"logged out, three articles", false, 3, 1, true,
         {"Der Sommer am See", "Der Sommer am See", samplebackend::generatedTitle(1003)}},
        {"logged out, empty cart", false, 0, 0, false, {"Ihr Warenkorb ist leer."}},
        {"logged in", true, 2, 0, false, {"Die Insel der Möwen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn) {
            backend.lists().setCart("kunde@test.mzr-shop.example", {{2001, 2}});
            ASSERT_TRUE(login());
        }
        MZRArticleList::defaultShoppingCart().removeAllArticles();
        for (int i = 0; i < c.articles; ++i)
            MZRArticleList::defaultShoppingCart().addArticle(article(1001 + i));
        backend.clearRequests();
        auto* page = showCart();
        ASSERT_TRUE(showsTitle(page, kCartTitle));
        const auto puts = anonymousCartRequests();
        ASSERT_EQ(puts.size(), c.puts);
        if (!puts.empty()) {
            EXPECT_EQ(puts[0].path, "/rest/de/cart/1001,1002,1003/1");
            EXPECT_FALSE(puts[0].hasHeader("authorization"));
        }
        EXPECT_EQ(QUrlQuery(page->webView()->url()).hasQueryItem(QStringLiteral("anonym")), c.anonymousPage);
        EXPECT_EQ(!page->anonymousShoppingCartURL().isEmpty(), c.anonymousPage);
        const auto pages = cartPageRequests();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].hasHeader("authorization"), c.loggedIn);
        EXPECT_TRUE(pages[0].hasHeader("oauthclientsecret"));
        EXPECT_TRUE(pages[0].hasHeader("x-deviceid"));
        EXPECT_EQ(articlesOnPage(page), c.shown);

        page->viewWillAppear(false);
        ASSERT_NO_FATAL_FAILURE(waitUntilSettled(page));
        EXPECT_EQ(cartPageRequests().size(), 1u) << "a plain appearance loads nothing";
        EXPECT_EQ(anonymousCartRequests().size(), c.puts);
        m_window.reset();
        testsupport::drainEvents();
    }
}

// A guest's cart shown again while its anonymous cart is still asked of the server waits
// for that answer: each one asked is a new cart on the server.
TEST_F(CartPageTest, AnAppearanceWhileTheAnonymousCartIsOutAsksForNoSecondCart)
{
    MZRArticleList::defaultShoppingCart().addArticle(article(1001));
    const std::string put = "/rest/de/cart/1001/1";
    backend.addFault({.path = put, .method = "PUT", .count = 1, .hold = true});
    backend.clearRequests();
    auto* page = showCart();
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo(put) == 1; }, kPageTimeoutMs));
    static_cast<platform::ui::ViewController*>(page)->viewWillDisappear(false);
    page->viewWillAppear(false);
    backend.releaseHeldRequests();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(page));
    EXPECT_EQ(anonymousCartRequests().size(), 1u);
    EXPECT_EQ(articlesOnPage(page), QStringList{"Der Sommer am See"});

    // A cart changed meanwhile asks for its own.
    backend.addFault({.path = put, .method = "PUT", .count = 1, .hold = true});
    chooseTab(page, false);
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo(put) == 1; }, kPageTimeoutMs));
    static_cast<platform::ui::ViewController*>(page)->viewWillDisappear(false);
    MZRArticleList::defaultShoppingCart().addArticle(article(1002));
    page->viewWillAppear(false);
    backend.releaseHeldRequests();
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(page));
    const auto puts = anonymousCartRequests();
    EXPECT_EQ(puts.size(), 3u);
    // The backend notes a request as it answers it: the held one may come after the new one.
    EXPECT_TRUE(std::any_of(puts.begin(), puts.end(), [](const auto& request) { return request.path == "/rest/de/cart/1001,1002/1"; }));
}

// The first form submission after a load starts a checkout, once; a link does not.
// "checkoutSuccessful" reports the purchase, and choosing the tab from another one later
// reloads the page.
// A guest's page shown before a login is loaded for the user when the tab shows again,
// also when the login kept the cart's count (which alone marks no outside change): a
// checkout there would order on the guest's cart.
TEST_F(CartPageTest, AGuestsPageIsLoadedForTheUserAfterALoginThatKeptTheCount)
{
    MZRArticleList::defaultShoppingCart().addArticle(article(1001));
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    ASSERT_TRUE(QUrlQuery(page->webView()->url()).hasQueryItem(QStringLiteral("anonym")));

    backend.lists().setCart("kunde@test.mzr-shop.example", {});
    ASSERT_TRUE(login());
    ASSERT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), 1u);
    backend.clearRequests();
    page->viewWillAppear(false);
    waitUntilSettled(page);
    const auto pages = cartPageRequests();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].hasHeader("authorization"));
    EXPECT_FALSE(QUrlQuery(page->webView()->url()).hasQueryItem(QStringLiteral("anonym")));
}

TEST_F(CartPageTest, CheckoutEventsFollowFormsReloadsAndTheShopsCallBack)
{
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    ASSERT_TRUE(clickAndWait(page, QStringLiteral("checkout"), kCheckoutTitle));
    EXPECT_FALSE(page->didStartCheckout()) << "a link";
    ASSERT_TRUE(clickAndWait(page, QStringLiteral("addressButton"), kCheckoutTitle));
    ASSERT_TRUE(clickAndWait(page, QStringLiteral("addressButton"), kCheckoutTitle));
    EXPECT_TRUE(page->didStartCheckout());
    EXPECT_EQ(events(QStringLiteral("startCheckout"), 1), 1);

    page->reloadTemplate();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    EXPECT_FALSE(page->didStartCheckout());
    ASSERT_TRUE(clickAndWait(page, QStringLiteral("orderButton"), kCheckoutTitle));
    EXPECT_EQ(events(QStringLiteral("startCheckout"), 2), 2);

    click(page, QStringLiteral("buy"));
    ASSERT_TRUE(testsupport::runUntil([page] { return page->finishedCheckoutInLastSession(); }, kPageTimeoutMs));
    EXPECT_FALSE(page->didStartCheckout());
    EXPECT_EQ(events(QStringLiteral("purchase"), 1), 1);
    EXPECT_TRUE(eventBodies(QStringLiteral("purchase")).at(0).value(QStringLiteral("success")).toBool());

    const std::size_t loads = cartPageRequests().size();
    chooseTab(page, true);
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    EXPECT_EQ(cartPageRequests().size(), loads + 1);
    EXPECT_FALSE(page->finishedCheckoutInLastSession());
    chooseTab(page, true);
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(page));
    EXPECT_EQ(cartPageRequests().size(), loads + 1) << "once only";
}

// The cart tab chosen while it shows: during a checkout a question first, whose cancel
// changes nothing and whose OK reloads and ends the checkout; otherwise a reload at once.
TEST_F(CartPageTest, ChoosingTheShownTabAgainReloadsAskingFirstDuringACheckout)
{
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    chooseTab(page, false);
    ASSERT_TRUE(testsupport::runUntil([this] { return cartPageRequests().size() == 2; }, kPageTimeoutMs));
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    EXPECT_FALSE(question(page));

    ASSERT_TRUE(clickAndWait(page, QStringLiteral("orderButton"), kCheckoutTitle));
    chooseTab(page, false);
    platform::ui::AlertController* alert = question(page);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), platform::localizedString(QStringLiteral("shopping_cart_reset_warning_title")));
    EXPECT_EQ(alert->message(), platform::localizedString(QStringLiteral("shopping_cart_reset_warning_text")));
    testsupport::tap(alert->buttonForAction(1));
    ASSERT_NO_FATAL_FAILURE(waitUntilSettled(page));
    EXPECT_TRUE(page->didStartCheckout());
    EXPECT_EQ(page->webView()->page()->title(), kCheckoutTitle);
    EXPECT_EQ(cartPageRequests().size(), 2u);

    ASSERT_TRUE(testsupport::runUntil([page] { return !page->presentedViewController(); }));
    chooseTab(page, false);
    ASSERT_TRUE(question(page));
    testsupport::tap(question(page)->buttonForAction(0));
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    EXPECT_FALSE(page->didStartCheckout());
    EXPECT_EQ(cartPageRequests().size(), 3u);
}

// A change of the cart's count from outside the page (the add-to-list flow) reloads the
// page at its next appearance; one caused by the page's own call-back does not. A
// call-back that changes nothing does not make the next outside change the page's own.
TEST_F(CartPageTest, OutsideChangesOfTheCartReloadAtTheNextAppearance)
{
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    platform::ui::ViewController& screen = *page;

    mzr_addArticleToShoppingCartFromButton(screen, article(1001), nullptr, nullptr);
    EXPECT_TRUE(page->mustReloadTemplateOnViewWillAppear());
    page->viewWillAppear(false);
    ASSERT_TRUE(testsupport::runUntil([this] { return anonymousCartRequests().size() == 1; }, kPageTimeoutMs));
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    EXPECT_FALSE(page->mustReloadTemplateOnViewWillAppear());

    click(page, QStringLiteral("syncCart"));
    ASSERT_TRUE(runUntil([] { return MZRArticleList::defaultShoppingCart().contentCount() != 1; }));
    settle();
    const quint64 count = MZRArticleList::defaultShoppingCart().contentCount();
    EXPECT_FALSE(page->mustReloadTemplateOnViewWillAppear()) << "the page's own change";
    EXPECT_FALSE(page->receivedCartUpdateFromVUVICallback());

    click(page, QStringLiteral("syncLists"));
    ASSERT_TRUE(testsupport::runUntil([this] { return !m_log.linesWith(QStringLiteral("syncArticleLists")).isEmpty(); },
                                      kPageTimeoutMs));
    settle();
    EXPECT_EQ(MZRArticleList::defaultShoppingCart().contentCount(), count) << "a call-back that changes nothing";
    mzr_addArticleToShoppingCartFromButton(screen, article(1002), nullptr, nullptr);
    EXPECT_TRUE(page->mustReloadTemplateOnViewWillAppear()) << "the next outside change still counts";
}

// A load that got no answer shows the cart's own offline alert; an answer the page cannot
// show is the server's fault and shows the load error; a server's error page shows as
// it is. Each alert's retry loads the page.
TEST_F(CartPageTest, AFailedLoadShowsItsAlertWhoseRetryReloads)
{
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        // Empty: no alert, the server's page shows.
        QString title;
        QString message;
    };
    const QList<Case> cases{
        {"connection dropped", {.path = "/web/de/cart", .drop = true}, mzr_offlineFloatingAlertWithRetryActionBlock({}).title(),
         platform::localizedString(QStringLiteral("error_vuvi_shopping_cart"))},
        {"a page that does not decode",
         {.path = "/web/de/cart", .body = "<html>kein gzip</html>", .contentType = "text/html", .contentEncoding = "gzip"},
         platform::localizedString(QStringLiteral("offline_no_service_title")),
         platform::localizedString(QStringLiteral("offline_no_service_message"))},
        {"HTTP 500 with the server's page",
         {.path = "/web/de/cart", .status = 500,
          .body = "<html><head><title>Serverfehler</title></head><body>Fehler</body></html>",
          .contentType = "text/html; charset=utf-8"},
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.addFault(c.fault);
        auto* page = showCart();
        if (c.title.isEmpty()) {
            ASSERT_TRUE(showsTitle(page, QStringLiteral("Serverfehler")));
            EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
            continue;
        }
        ASSERT_TRUE(testsupport::runUntil([page] { return !page->floatingAlertsViewController()->floatingAlerts().isEmpty(); },
                                          kPageTimeoutMs));
        const GVKFloatingAlert alert = page->floatingAlertsViewController()->floatingAlerts().constFirst();
        EXPECT_EQ(alert.title(), c.title);
        EXPECT_EQ(alert.message(), c.message);
        ASSERT_FALSE(alert.actions().isEmpty());
        alert.actions().constFirst()->actionBlock()([] {});
        ASSERT_TRUE(showsTitle(page, kCartTitle));
        EXPECT_TRUE(page->floatingAlertsViewController()->floatingAlerts().isEmpty());
    }
}

// An anonymous cart's address that is no shop page of ours (this machine under another
// name, another https host) is not loaded: the configured page is, and nothing with the
// user's or the app's headers goes elsewhere. The log names the host only.
TEST_F(CartPageTest, AnAnonymousCartElsewhereIsNotLoaded)
{
    MZRArticleList::defaultShoppingCart().addArticle(article(1001));
    const QString elsewhere = backend.url(QStringLiteral("/web/de/cart?anonym=elsewhere&token=secret")).toString()
                                  .replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    for (const QString& url : {elsewhere, QStringLiteral("https://shop.elsewhere.example/cart?token=secret")}) {
        SCOPED_TRACE(url.toStdString());
        backend.clearRequests();
        samplebackend::Fault fault;
        fault.path = "/rest/de/cart/1001/1";
        fault.method = "PUT";
        fault.body = QJsonDocument(QJsonObject{{QStringLiteral("url"), url}}).toJson(QJsonDocument::Compact).toStdString();
        backend.addFault(fault);
        auto* page = showCart();
        ASSERT_TRUE(showsTitle(page, kCartTitle));
        EXPECT_EQ(anonymousCartRequests().size(), 1u);
        EXPECT_TRUE(page->anonymousShoppingCartURL().isEmpty());
        EXPECT_EQ(page->webView()->url().host(), QStringLiteral("127.0.0.1"));
        EXPECT_FALSE(QUrlQuery(page->webView()->url()).hasQueryItem(QStringLiteral("anonym")));
        for (const auto& request : backend.requests())
            EXPECT_EQ(request.header("Host").rfind("localhost", 0), std::string::npos) << request.path;
        const QStringList logged = m_log.linesWith(QStringLiteral("ignored an anonymous cart"));
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_FALSE(logged.constLast().contains(QStringLiteral("secret")));
        m_window.reset();
        testsupport::drainEvents();
    }
}

// "checkoutSuccessful" from a sub-frame or from a page elsewhere reports no purchase and
// leaves the checkout state alone.
// The page reads a call-back as the call-back manager carries it out: one that names a
// session time-out page is the time-out, not a purchase.
TEST_F(CartPageTest, ThePageReadsACallBackAsTheManagerDoes)
{
    const struct {
        const char* url;
        bool purchase;
    } cases[] = {
        {"dodazazuvev://checkoutSuccessful?ziel=/home/show/", false},
        {"dodazazuvev://checkoutSuccessful?ziel=/karussell-app/show/start", false},
        {"dodazazuvev://checkoutSuccessful", true},
    };
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    int purchases = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        page->didHandleCallbackURL(QString::fromLatin1(c.url), {});
        purchases += c.purchase ? 1 : 0;
        EXPECT_EQ(page->finishedCheckoutInLastSession(), c.purchase);
        EXPECT_EQ(events(QStringLiteral("purchase"), purchases), purchases);
    }
}

TEST_F(CartPageTest, ACheckoutCallBackFromElsewhereReportsNothing)
{
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    ASSERT_TRUE(clickAndWait(page, QStringLiteral("orderButton"), kCheckoutTitle));
    ASSERT_TRUE(page->didStartCheckout());

    EXPECT_FALSE(page->webViewShouldStartLoadWithRequest(*page->webView(), QUrl(QStringLiteral("dodazazuvev://checkoutSuccessful")),
                                                         platform::web::NavigationType::LinkClicked, false));
    const QUrl foreign = QUrl(backend.url(QStringLiteral("/web/de/checkout")).toString().replace(QStringLiteral("127.0.0.1"),
                                                                                                QStringLiteral("localhost")));
    page->webView()->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(foreign.toString()));
    ASSERT_TRUE(testsupport::runUntil([page] { return page->webView()->url().host() == u"localhost"; }, kPageTimeoutMs));
    ASSERT_TRUE(showsTitle(page, kCheckoutTitle));
    const auto ignored = m_log.linesWith(QStringLiteral("ignored a call-back")).size();
    click(page, QStringLiteral("buy"));
    ASSERT_TRUE(testsupport::runUntil(
        [this, ignored] { return m_log.linesWith(QStringLiteral("ignored a call-back")).size() > ignored; }, kPageTimeoutMs));
    EXPECT_EQ(events(QStringLiteral("purchase"), 0), 0);
    EXPECT_TRUE(page->didStartCheckout());
    EXPECT_FALSE(page->finishedCheckoutInLastSession());
    EXPECT_FALSE(page->receivedCartUpdateFromVUVICallback());
}

// A login on a shop page keeps what was listed while logged out: the local lists go to the
// account first, as after the login form, and then both hold every article. A login while
// someone is logged in only downloads.
TEST_F(CartPageTest, ACodeLoginOnAShopPageKeepsTheListsMadeWhileLoggedOut)
{
    const std::string user = "kunde@test.mzr-shop.example";
    const auto idsOf = [](const samplebackend::ListStore::Positions& positions) {
        std::set<long long> ids;
        for (const auto& position : positions)
            ids.insert(position.first);
        return ids;
    };
    const auto localIds = [](MZRArticleList& list) {
        std::set<long long> ids;
        for (const auto& item : list.listItems())
            ids.insert(item->article()->artikelId().toLongLong());
        return ids;
    };
    servicetest::NotificationRecorder loggedIn(MZRUserLoggedInNotification);
    const auto codeLogin = [this, &user, &loggedIn](MZRBaseVUVITemplateViewController& page) {
        const int logins = loggedIn.count();
        page.handleVUVICallBackURL(QStringLiteral("dodazazuvev://loginSuccessful?authCode=%1&username=kunde%2540test.mzr-shop.example")
                                       .arg(QString::fromStdString(backend.oauth().issueAuthorizationCode(user))));
        EXPECT_TRUE(testsupport::runUntil([&loggedIn, logins] { return loggedIn.count() > logins; }, kPageTimeoutMs));
        settle();
    };
    const auto listChanges = [this] {
        std::size_t changes = 0;
        for (const auto& request : backend.requests())
            changes += request.method == "PUT" && request.path.rfind("/rest/de/", 0) == 0;
        return changes;
    };
    struct Case {
        const char* name;
        std::function<MZRBaseVUVITemplateViewController*()> make;
    } const cases[] = {
        {"registration page", [] { return new MZRRegisterAccountViewController; }},
        {"cart page", [] { return new MZRShoppingCartViewController; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MZRBaseVUVITemplateViewController> page(c.make());
        backend.lists().setCart(user, {});
        backend.lists().setWishlist(user, {{3001, 1}});
        MZRArticleList::defaultWishlist().addArticles({article(1001), article(2001)});
        MZRArticleList::defaultShoppingCart().setArticlesWithAmount({article(4001)}, {{4001, 2}});
        ASSERT_FALSE(MZRBackendService::isUserAuthenticated());

        codeLogin(*page);
        EXPECT_EQ(idsOf(backend.lists().cart(user)), (std::set<long long>{4001}));
        EXPECT_EQ(idsOf(backend.lists().wishlist(user)), (std::set<long long>{1001, 2001, 3001}));
        EXPECT_EQ(localIds(MZRArticleList::defaultShoppingCart()), (std::set<long long>{4001}));
        EXPECT_EQ(localIds(MZRArticleList::defaultWishlist()), (std::set<long long>{1001, 2001, 3001}));

        backend.clearRequests();
        MZRArticleList::defaultWishlist().addArticle(article(1002));
        codeLogin(*page);
        EXPECT_EQ(listChanges(), 0u) << "logged in already: a download only";
        EXPECT_FALSE(requestsTo("/rest/de/wishlist").empty());
        EXPECT_EQ(localIds(MZRArticleList::defaultWishlist()), (std::set<long long>{1001, 2001, 3001}));

        MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
        settle();
    }
}

// The lists a login or a purchase on the cart page syncs afterwards are the page's own
// change: the page (a checkout under way, the purchase's confirmation) is not loaded anew
// at its next appearance. An outside change after the sync still counts.
TEST_F(CartPageTest, ListsSyncedAfterALoginOrAPurchaseOnThePageKeepThePage)
{
    const std::string user = "kunde@test.mzr-shop.example";
    backend.lists().setCart(user, {{3001, 1}});
    MZRArticleList::defaultShoppingCart().addArticle(article(4001));
    auto* page = showCart();
    ASSERT_TRUE(showsTitle(page, kCartTitle));
    const auto callback = [page](const QString& host, const QString& url) {
        page->shouldHandleCallBack(host);
        page->handleVUVICallBackURL(url);
    };

    callback(QStringLiteral("loginSuccessful"),
             QStringLiteral("dodazazuvev://loginSuccessful?authCode=%1&username=kunde%2540test.mzr-shop.example")
                 .arg(QString::fromStdString(backend.oauth().issueAuthorizationCode(user))));
    ASSERT_TRUE(runUntil([] { return MZRArticleList::defaultShoppingCart().contentCount() == 2; }));
    settle();
    EXPECT_FALSE(page->mustReloadTemplateOnViewWillAppear()) << "the login's sync";

    backend.lists().setCart(user, {});
    callback(QStringLiteral("checkoutSuccessful"), QStringLiteral("dodazazuvev://checkoutSuccessful"));
    ASSERT_TRUE(runUntil([] { return MZRArticleList::defaultShoppingCart().contentCount() == 0; }));
    settle();
    EXPECT_FALSE(page->mustReloadTemplateOnViewWillAppear()) << "the purchase's sync";

    platform::ui::ViewController& screen = *page;
    mzr_addArticleToShoppingCartFromButton(screen, article(1002), nullptr, nullptr);
    EXPECT_TRUE(runUntil([page] { return page->mustReloadTemplateOnViewWillAppear(); })) << "an outside change";
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    settle();
}

// The tab's screens by name: the page on the phone, the tablet's container holding it.
TEST_F(CartPageTest, TheCartTabIsRegisteredForPhoneAndTablet)
{
    MZRShoppingCartViewController::registerTabScreens();
    std::unique_ptr<platform::ui::ViewController> phone(MZRScreenRegistry::create(QStringLiteral("MZRShoppingCartViewController")));
    auto* page = qobject_cast<MZRShoppingCartViewController*>(phone.get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->viewControllerIdentifier(), QStringLiteral("MZRShoppingCartViewController"));
    EXPECT_EQ(page->supportedAuthenticationOptions(), 3u);
    std::unique_ptr<platform::ui::ViewController> pad(MZRScreenRegistry::create(QStringLiteral("MZRShoppingCartViewController_iPad")));
    auto* container = qobject_cast<MZRShoppingCartViewController_iPad*>(pad.get());
    ASSERT_TRUE(container);
    EXPECT_TRUE(qobject_cast<MZRShoppingCartViewController*>(container->childViewController()));
}

} // namespace
