#include "ServiceTestSupport.h"

#include "ArticleRoutes.h"

#include "MZRArchivedUserSettings.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRMorvinNextSearchCollectionviewDataSource.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextHelpViewController.h"
#include "MZRBackendService.h"
#include "MZRNextScanViewController.h"
#include "MZRScannerView.h"
#include "MZRShopArticle.h"
#include "MZRToastView.h"

#include "analytics/UsageEventReporter.h"
#include "capture/ImageFrameSource.h"
#include "capture/SharedVideoFrameSource.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "web/URLRequest.h"
#include "web/WebView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <optional>

using servicetest::queryOf;

namespace {

const std::string kSearchPath = "/rest/community/search";
const QString kArticle4101EAN = QStringLiteral("4000000041016");

struct LoggedEvent {
    QString name;
    QVariantMap attributes;
};

class RecordingReporter : public platform::analytics::UsageEventReporter {
public:
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override { events.append({name, attributes}); }
    QList<LoggedEvent> events;
};

std::shared_ptr<MZRShopArticle> storedArticle(qint64 id, const QString& title)
{
    return MZRShopArticle::mzr_objectWithJSONDictionary({{"artikelId", id}, {"titel", title}});
}

// The scan screen at the root of a navigation stack in a phone-sized window, filming a
// stand-in camera, over the local backend.
class NextScanScreen : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        m_previousSource = platform::capture::replaceSharedVideoFrameSource(camera);
        m_previousReporter = platform::analytics::UsageEventReporter::setShared(reporter);
    }
    void TearDown() override
    {
        window.reset();
        platform::analytics::UsageEventReporter::setShared(m_previousReporter);
        platform::capture::replaceSharedVideoFrameSource(m_previousSource);
        ServiceTest::TearDown();
    }

    // The scanner on top of a stack, pushed over `below` when there is one.
    void show(platform::ui::ViewController* below = nullptr)
    {
        screen = new MZRNextScanViewController;
        navigation = new platform::ui::NavigationController(below ? below : screen);
        if (below)
            navigation->pushViewController(screen, false);
        window = std::make_unique<platform::ui::Window>();
        window->setFrame(QRectF(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] { return screen->scannerView() && !screen->scannerView()->isHidden(); }));
    }
    // A code as the camera hands it over: the camera has stopped.
    void read(const QString& code)
    {
        screen->scannerView()->stop();
        reporter->events.clear();
        backend.clearRequests();
        screen->didReadCode(code);
        ASSERT_TRUE(screen->isLookingUp());
        ASSERT_TRUE(runUntil([&] { return !screen->isLookingUp(); }));
        testsupport::drainEvents();
    }
    static QStringList storedIds()
    {
        QStringList ids;
        for (const auto& article : MZRArchivedUserSettings().scanResults())
            ids << QString::number(article->artikelId().toLongLong());
        return ids;
    }
    QStringList toasts() const
    {
        QStringList titles;
        for (MZRToastView* toast : window->findChildren<MZRToastView*>())
            titles << toast->title();
        return titles;
    }
    QList<LoggedEvent> scanEvents() const
    {
        QList<LoggedEvent> scans;
        for (const LoggedEvent& event : reporter->events)
            if (event.name.startsWith(QStringLiteral("Morvin Next Graph scan ")))
                scans.append(event);
        return scans;
    }
    // The search presented over the scanner, once it is shown; null when none is.
    MZRMorvinNextSearchViewController* presentedSearch() const
    {
        const auto* stack = dynamic_cast<platform::ui::NavigationController*>(screen->presentedViewController());
        return stack ? dynamic_cast<MZRMorvinNextSearchViewController*>(stack->topViewController()) : nullptr;
    }
    // The article of the graph pushed over the scanner; empty when none was.
    QString pushedGraphArticle() const
    {
        const auto* graph = dynamic_cast<MZRNextGraphViewController*>(navigation->topViewController());
        return graph ? QString::number(graph->article()->artikelId().toLongLong()) : QString();
    }

    std::shared_ptr<platform::capture::ImageFrameSource> camera = std::make_shared<platform::capture::ImageFrameSource>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    MZRNextScanViewController* screen = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    std::unique_ptr<platform::ui::Window> window;

private:
    std::shared_ptr<platform::capture::VideoFrameSource> m_previousSource;
    std::shared_ptr<platform::analytics::UsageEventReporter> m_previousReporter;
};

} // namespace

// A hit goes to the end of the stored list (an entry already there stays as it was) and
// opens the first article's graph; a miss opens nothing here; a lost connection is no
// miss: the offline toast, no usage event, and the camera back a moment later; nor is a
// server's fault or an answer cut short, which get the service's toast.
TEST_F(NextScanScreen, ACodeOpensTheGraphOfItsFirstArticle)
{
    const QString offline = platform::localizedString(QStringLiteral("generic_no_connection"));
    const QString noService = platform::localizedString(QStringLiteral("offline_no_service_title"));
    const samplebackend::Fault lost{.path = kSearchPath, .count = -1, .drop = true};
    const samplebackend::Fault serverError{.path = kSearchPath, .count = -1, .status = 500};
    const samplebackend::Fault cutShort{.path = kSearchPath, .count = -1, .body = "{\"artikelliste\": ["};
    struct Case {
        const char* name;
        QString code;
        std::optional<samplebackend::Fault> fault;
        QString toast;
        QStringList storedBefore;
        QStringList storedAfter;
        QString graph;
        QString search;
        QString event;
    };
    const std::vector<Case> cases = {
        {"hit", kArticle4101EAN, {}, {}, {"1001"}, {"1001", "4101"}, "4101", {}, "Morvin Next Graph scan successfull"},
        {"hit already stored", kArticle4101EAN, {}, {}, {"4101", "1001"}, {"4101", "1001"}, "4101", {},
         "Morvin Next Graph scan successfull"},
        {"two articles", samplebackend::kTwoArticlesEAN, {}, {}, {}, {"1001"}, "1001", {},
         "Morvin Next Graph scan successfull"},
        {"miss", "4006381333931", {}, {}, {"1001"}, {"1001"}, {}, "4006381333931", "Morvin Next Graph scan failed"},
        {"lost connection", kArticle4101EAN, lost, offline, {"1001"}, {"1001"}, {}, {}, {}},
        {"server error", kArticle4101EAN, serverError, noService, {"1001"}, {"1001"}, {}, {}, {}},
        {"answer cut short", kArticle4101EAN, cutShort, noService, {"1001"}, {"1001"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<MZRShopArticle>> before;
        for (const QString& id : c.storedBefore)
            before.push_back(storedArticle(id.toLongLong(), QStringLiteral("Stored %1").arg(id)));
        MZRArchivedUserSettings().setScanResults(before);
        show();
        if (c.fault)
            backend.addFault(*c.fault);
        read(c.code);
        EXPECT_EQ(storedIds(), c.storedAfter);
        // The entry stored before keeps its data.
        for (const auto& article : MZRArchivedUserSettings().scanResults()) {
            if (c.storedBefore.contains(QString::number(article->artikelId().toLongLong()))) {
                EXPECT_EQ(article->titel(), QStringLiteral("Stored %1").arg(article->artikelId().toLongLong()));
            }
        }
        EXPECT_EQ(pushedGraphArticle(), c.graph);
        if (c.search.isEmpty()) {
            EXPECT_FALSE(screen->presentedViewController());
        } else {
            // Searching at once: the code is the search's term, without the keyboard.
            ASSERT_TRUE(runUntil([&] { return presentedSearch() && presentedSearch()->nextSearchDataSource().searchTerm() == c.search; }));
            EXPECT_EQ(presentedSearch()->searchBar()->text(), c.search);
        }
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        // The graph screen counts its own appearance.
        const QList<LoggedEvent> scans = scanEvents();
        if (c.event.isEmpty()) {
            EXPECT_TRUE(scans.isEmpty());
        } else {
            ASSERT_EQ(scans.size(), 1);
            EXPECT_EQ(scans.at(0).name, c.event);
            EXPECT_EQ(scans.at(0).attributes, (QVariantMap{{"Scanned code", c.code}}));
        }
        if (c.fault) {
            EXPECT_FALSE(screen->scannerView()->isScanning());
            ASSERT_TRUE(screen->isRestartPending());
            home.clock().advance(MZRNextScanViewController::kRestartDelay);
            testsupport::drainEvents();
            EXPECT_TRUE(screen->scannerView()->isScanning());
            backend.clearFaults();
        } else {
            EXPECT_FALSE(screen->isRestartPending());
        }
        window.reset();
    }
}

// Back in front before a lookup's answer, the camera waits for it: filming on, it would take
// the code still in view and ask again.
TEST_F(NextScanScreen, BackInFrontBeforeTheAnswerTheCameraWaitsForIt)
{
    show();
    backend.addFault({.path = kSearchPath, .hold = true});
    screen->scannerView()->stop();
    screen->didReadCode(kArticle4101EAN);
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
    Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
    testsupport::drainEvents();
    EXPECT_FALSE(screen->scannerView()->isScanning());
    // Released once held: a release before the request arrives leaves it waiting for good.
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kSearchPath) == 1; }));
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&] { return !screen->isLookingUp(); }));
    EXPECT_EQ(requestsTo(kSearchPath).size(), 1u);
    EXPECT_EQ(pushedGraphArticle(), "4101");
}

// A logout or a shop switch clears the stored scan results: a find looked up before still
// opens its graph but is not stored for the next user.
TEST_F(NextScanScreen, AFindAnsweredAfterTheResultsWereClearedIsNotStored)
{
    MZRArchivedUserSettings().setScanResults({storedArticle(1001, QStringLiteral("Stored 1001"))});
    show();
    backend.addFault({.path = kSearchPath, .hold = true});
    screen->scannerView()->stop();
    screen->didReadCode(kArticle4101EAN);
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kSearchPath) == 1; }));
    MZRBackendService::clearLocalUserDataWithOptions(MZRLocalUserDataAllButFavorites);
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&] { return !screen->isLookingUp(); }));
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_EQ(pushedGraphArticle(), "4101");
}

// A scanner left with Back before its lookup answered is gone, but its find is stored all
// the same; nothing opens.
TEST_F(NextScanScreen, AFindAnsweredAfterTheScannerWasLeftIsStillStored)
{
    MZRArchivedUserSettings().setScanResults({storedArticle(1001, QStringLiteral("Stored 1001"))});
    auto* below = new platform::ui::ViewController;
    show(below);
    backend.addFault({.path = kSearchPath, .hold = true});
    screen->scannerView()->stop();
    screen->didReadCode(kArticle4101EAN);
    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kSearchPath) == 1; }));
    const QPointer<MZRNextScanViewController> left = screen;
    navigation->popViewController(false);
    testsupport::drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(left.isNull());
    backend.releaseHeldRequests();
    EXPECT_TRUE(runUntil([&] { return storedIds().size() == 2; }));
    EXPECT_EQ(storedIds(), QStringList({"1001", "4101"}));
    EXPECT_EQ(navigation->topViewController(), below);
}

// A lookup answered while another screen covers the scanner opens nothing there, and the
// camera films again once that screen has gone, whatever the answer.
TEST_F(NextScanScreen, ALookupAnsweredUnderAPresentedScreenFilmsOnceItHasGone)
{
    struct Case {
        const char* name;
        QString code;
        bool drop;
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {"hit", kArticle4101EAN, false, {"4101"}},
        {"miss", QStringLiteral("4006381333931"), false, {}},
        {"lost connection", kArticle4101EAN, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRArchivedUserSettings().setScanResults({});
        show();
        backend.addFault({.path = kSearchPath, .count = c.drop ? -1 : 1, .drop = c.drop, .hold = true});
        screen->scannerView()->stop();
        screen->didReadCode(c.code);
        ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kSearchPath) == 1; }));
        auto* cover = new platform::ui::ViewController;
        screen->presentViewController(cover);
        // A dropped connection is asked once more, and held again.
        ASSERT_TRUE(runUntil([&] {
            backend.releaseHeldRequests();
            return !screen->isLookingUp();
        }));
        home.clock().advance(MZRNextScanViewController::kRestartDelay + MZRNextScanViewController::kPresentationCheckInterval);
        testsupport::drainEvents();
        EXPECT_FALSE(screen->scannerView()->isScanning());
        EXPECT_EQ(screen->presentedViewController(), cover);
        EXPECT_EQ(pushedGraphArticle(), QString());
        EXPECT_EQ(storedIds(), c.stored);

        screen->dismissViewController();
        ASSERT_TRUE(runUntil([&] { return !screen->presentedViewController(); }));
        home.clock().advance(MZRNextScanViewController::kRestartDelay + MZRNextScanViewController::kPresentationCheckInterval);
        testsupport::drainEvents();
        EXPECT_TRUE(screen->scannerView()->isScanning());
        backend.clearFaults();
        window.reset();
    }
}

// A frame with two codes looks both up: the first answer, a failed one, leaves the camera
// off while the other is out; it would take the codes still in view and ask again.
TEST_F(NextScanScreen, TwoCodesInOneFrameKeepTheCameraOffUntilBothAreAnswered)
{
    show();
    backend.addFault({.path = kSearchPath, .query = "q=" + kArticle4101EAN.toStdString(), .hold = true});
    backend.addFault({.path = kSearchPath, .count = -1, .drop = true, .query = "q=4006381333931"});
    screen->scannerView()->stop();
    screen->didReadCode(kArticle4101EAN);
    screen->didReadCode(QStringLiteral("4006381333931"));
    ASSERT_TRUE(runUntil([&] { return !toasts().isEmpty(); }));
    home.clock().advance(MZRNextScanViewController::kRestartDelay + MZRNextScanViewController::kPresentationCheckInterval);
    testsupport::drainEvents();
    EXPECT_TRUE(screen->isLookingUp());
    EXPECT_FALSE(screen->scannerView()->isScanning());

    ASSERT_TRUE(runUntil([&] { return backend.openRequestsTo(kSearchPath) == 1; }));
    backend.releaseHeldRequests();
    ASSERT_TRUE(runUntil([&] { return !screen->isLookingUp(); }));
    EXPECT_EQ(pushedGraphArticle(), "4101");
}

// Codes are data: whatever they hold reaches the catalogue search as the one value of "q",
// from the lookup and from the search it opens.
TEST_F(NextScanScreen, AScannedCodeReachesTheCatalogueAsOneValue)
{
    show();
    for (const QString& code : {QStringLiteral("a&q=b"), QStringLiteral("12#34"), QStringLiteral("../1/2"),
                               QStringLiteral("50%25 100%"), QStringLiteral("a+b")}) {
        SCOPED_TRACE(code.toStdString());
        read(code);
        ASSERT_TRUE(runUntil([&] {
            return presentedSearch() && presentedSearch()->nextSearchDataSource().searchTerm() == code
                && !presentedSearch()->nextSearchDataSource().isLoading();
        }));
        const auto requests = requestsTo(kSearchPath);
        ASSERT_EQ(requests.size(), 2u);
        for (const auto& request : requests)
            EXPECT_EQ(queryOf(request), (QMap<QString, QString>{{"q", code}}));
        screen->dismissViewController();
        ASSERT_TRUE(runUntil([&] { return !screen->presentedViewController(); }));
    }
}

// The search a miss opened: its close and scan buttons bring the camera back, its
// shop-search button hands the term over once the search has gone.
TEST_F(NextScanScreen, TheSearchOfAMissLeadsBackToTheCameraOrOnToTheShopSearch)
{
    QStringList shopSearches;
    const std::function<void(const QString&)> previousHook = MZRSearchHooks::shared().openSearchWithTerm;
    MZRSearchHooks::shared().openSearchWithTerm = [&](const QString& term) {
        // Only once the graph's search has gone.
        EXPECT_FALSE(screen->presentedViewController());
        shopSearches << term;
    };
    const std::vector<const char*> cases = {"close", "scan", "shop search"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        show();
        read(QStringLiteral("4006381333931"));
        ASSERT_TRUE(runUntil([&] { return presentedSearch() && !presentedSearch()->nextSearchDataSource().isLoading(); }));
        EXPECT_FALSE(screen->scannerView()->isScanning());
        // Back from the background under the search, the camera stays off.
        Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
        Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
        EXPECT_FALSE(screen->scannerView()->isScanning());
        const std::string action = c;
        if (action == "close")
            presentedSearch()->close();
        else if (action == "scan")
            presentedSearch()->scan();
        else
            presentedSearch()->nextSearchDataSource().startArticleSearch();
        ASSERT_TRUE(runUntil([&] { return !screen->presentedViewController(); }));
        testsupport::drainEvents();
        EXPECT_EQ(screen->scannerView()->isScanning(), action != "shop search");
        EXPECT_EQ(shopSearches, action == "shop search" ? QStringList{"4006381333931"} : QStringList{});
        window.reset();
    }
    MZRSearchHooks::shared().openSearchWithTerm = previousHook;
}

// The shop's search a miss leads to comes from the screen below the scanner in its stack
// (the tablet's search-field tab): the camera stays off under it, also back from the
// background, and films again once it has gone.
TEST_F(NextScanScreen, TheShopSearchFromBelowKeepsTheCameraOffUntilItGoes)
{
    auto* below = new platform::ui::ViewController;
    show(below);
    const std::function<void(const QString&)> previousHook = MZRSearchHooks::shared().openSearchWithTerm;
    MZRSearchHooks::shared().openSearchWithTerm = [below](const QString&) { below->presentViewController(new platform::ui::ViewController); };

    read(QStringLiteral("4006381333931"));
    ASSERT_TRUE(runUntil([&] { return presentedSearch() && !presentedSearch()->nextSearchDataSource().isLoading(); }));
    presentedSearch()->nextSearchDataSource().startArticleSearch();
    ASSERT_TRUE(runUntil([&] { return !screen->presentedViewController() && below->presentedViewController(); }));
    home.clock().advance(1);
    testsupport::drainEvents();
    EXPECT_FALSE(screen->scannerView()->isScanning());
    Q_EMIT platform::ui::ApplicationLifecycle::shared().didEnterBackground();
    Q_EMIT platform::ui::ApplicationLifecycle::shared().willEnterForeground();
    home.clock().advance(1);
    testsupport::drainEvents();
    EXPECT_FALSE(screen->scannerView()->isScanning()) << "not under the shop's search";

    below->dismissViewController();
    home.clock().advance(MZRNextScanViewController::kPresentationCheckInterval);
    testsupport::drainEvents();
    EXPECT_TRUE(screen->scannerView()->isScanning());
    MZRSearchHooks::shared().openSearchWithTerm = previousHook;
}

namespace {

class CountingHelpPage : public MZRNextHelpViewController {
public:
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        ++finishes;
        MZRNextHelpViewController::webViewDidFinishLoad(webView);
    }
    void webViewDidFailLoadWithError(platform::web::WebView& webView, const platform::Error& error) override
    {
        ++failures;
        MZRNextHelpViewController::webViewDidFailLoadWithError(webView, error);
    }
    int finishes = 0;
    int failures = 0;
};

class NextHelpPage : public servicetest::ServiceTest {
protected:
    void TearDown() override
    {
        window.reset();
        ServiceTest::TearDown();
    }
    CountingHelpPage* show()
    {
        auto* page = new CountingHelpPage;
        window = std::make_unique<platform::ui::Window>();
        window->setFrame(QRectF(0, 0, 375, 667));
        window->setRootViewController(new platform::ui::NavigationController(page));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return page;
    }

    std::unique_ptr<platform::ui::Window> window;
};

} // namespace

TEST_F(NextHelpPage, LoadsTheBootstrapsHelpPage)
{
    CountingHelpPage* page = show();
    EXPECT_EQ(page->title(), platform::localizedString(QStringLiteral("morvin_next_help_title")));
    ASSERT_TRUE(testsupport::runUntil([&] { return page->finishes + page->failures > 0; }, 20000));
    EXPECT_EQ(page->finishes, 1);
    EXPECT_EQ(requestsTo("/web/graph-help").size(), 1u);
    EXPECT_EQ(page->webView()->url().path(), QStringLiteral("/web/graph-help"));
}

TEST_F(NextHelpPage, LoadsNothingWithoutTheBootstrapsLink)
{
    removeServiceFromBootstrap(QStringLiteral("webDovavurazuHelpURL"));
    CountingHelpPage* page = show();
    ASSERT_TRUE(page->urlRequest());
    EXPECT_TRUE(page->urlRequest()->url().isEmpty());
    testsupport::drainEvents();
    EXPECT_TRUE(page->webView()->url().isEmpty());
    EXPECT_EQ(page->finishes + page->failures, 0);
    EXPECT_TRUE(requestsTo("/web/graph-help").empty());
}
