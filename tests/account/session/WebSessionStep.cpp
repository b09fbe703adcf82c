// One start of the app's web pages for the tests that restart it: the steps named on the
// command line run in order against the local backend at the given port, then the
// program ends as the app does, or at once without closing anything ("crash").
//
//   mzr_web_session_step PORT STEP...
//   STEP: visit:PATH | show:PATH | store:PATH | storeVia:PATH>PATH | stored:PATH | logout | crash
//   (PATH "//PORT/PATH" is a page of the backend at that port: another site)
//
// It prints "engine-loaded=0|1" before it ends; "show" shows the page in a window and
// prints "window-made-anew=0|1": whether the window's native window changed with the page.
// "store" visits the page and keeps a mark in the site's local storage; "storeVia" visits
// the first page, goes from there to the second by the page's own script (as a link would)
// and keeps the mark there; "stored" visits the page and prints "stored=MARK", the mark it
// finds (empty if none).
#include "MZRBackendService.h"
#include "MZRBaseVUVITemplateViewController.h"
#include "MZRBootstrap.h"
#include "MZRConfiguration.h"
#include "MZRMandant.h"
#include "MZRNavigationController.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"

#include "TestSupport.h"

#include "keychain/Keychain.h"
#include "ui/Window.h"
#include "web/WebEngine.h"
#include "web/WebProfile.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kTimeoutMs = 20000;

// A path of the local backend's site; "//PORT/PATH" one of a backend at another port, which
// is another site.
QUrl pageURL(int port, const QString& path)
{
    if (path.startsWith(QLatin1String("//"))) {
        const qsizetype slash = path.indexOf(u'/', 2);
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(path.mid(2, slash - 2), path.mid(slash)));
    }
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

class Page : public MZRBaseVUVITemplateViewController {
public:
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        ++finishes;
        MZRBaseVUVITemplateViewController::webViewDidFinishLoad(webView);
    }
    int finishes = 0;
};

bool visit(int port, const QString& path)
{
    Page page;
    page.setVuviTemplateURL(pageURL(port, path));
    page.view();
    page.viewWillAppear(false);
    return testsupport::runUntil([&page] { return page.finishes == 1; }, kTimeoutMs);
}

// Visits the page and runs `script` in it, printing "stored=" and its value when `print`;
// with `goTo`, first goes from the page to that one by the page's own script.
bool visitAndRun(int port, const QString& path, const QString& script, bool print, const QString& goTo = {})
{
    Page page;
    page.setVuviTemplateURL(pageURL(port, path));
    page.view();
    page.viewWillAppear(false);
    if (!testsupport::runUntil([&page] { return page.finishes == 1; }, kTimeoutMs))
        return false;
    QWebEnginePage* engine = page.webView()->page();
    if (!goTo.isEmpty()) {
        const QUrl target = pageURL(port, goTo);
        engine->runJavaScript(QStringLiteral("location.href = '%1';").arg(target.toString(QUrl::FullyEncoded)));
        if (!testsupport::runUntil([&] { return page.finishes == 2 && engine->url() == target; }, kTimeoutMs))
            return false;
    }
    std::optional<QString> value;
    engine->runJavaScript(script, [&value](const QVariant& result) { value = result.toString(); });
    if (!testsupport::runUntil([&value] { return value.has_value(); }, kTimeoutMs))
        return false;
    if (print) {
        std::printf("stored=%s\n", qPrintable(*value));
        std::fflush(stdout);
    }
    return true;
}

bool show(int port, const QString& path)
{
    auto* page = new Page;
    page->setVuviTemplateURL(pageURL(port, path));
    platform::ui::Window window;
    window.setRootViewController(new MZRNavigationController(page));
    window.makeKeyAndVisible();
    if (!testsupport::runUntil([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }, kTimeoutMs))
        return false;
    const WId before = window.winId();
    const QWindow* handle = window.windowHandle();
    page->viewWillAppear(false);
    if (!testsupport::runUntil([page] { return page->finishes == 1; }, kTimeoutMs))
        return false;
    testsupport::drainEvents();
    std::printf("window-made-anew=%d\n", window.winId() != before || window.windowHandle() != handle ? 1 : 0);
    std::fflush(stdout);
    return true;
}

// A password login of the local backend's test user, then the account tab's logout.
bool logout(int port)
{
    platform::keychain::Keychain::setShared(platform::keychain::Keychain::makeMemory());
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(port);
    MZRBootstrap::installLookups();
    bool loaded = false;
    MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
    if (!testsupport::runUntil([&loaded] { return loaded; }, kTimeoutMs) || !MZRBootstrap::applicationBootstrap())
        return false;
    MZRMandant::loadMandantFromDefaults();
    bool ready = false;
    MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore([&ready] { ready = true; });
    if (!testsupport::runUntil([&ready] { return ready; }, kTimeoutMs))
        return false;
    bool done = false;
    MZRBackendService::authenticateWithUsernamePassword(QStringLiteral("kunde@test.mzr-shop.example"),
                                                        QStringLiteral("kunde2026"),
                                                        [&done](bool, const platform::Error&) { done = true; });
    if (!testsupport::runUntil([&done] { return done; }, kTimeoutMs) || !MZRBackendService::isUserAuthenticated())
        return false;
    MZRBackendService::logoutAndClearLocalDataWithOptions(MZRLocalUserDataAllButFavorites);
    return !MZRBackendService::isUserAuthenticated()
           && testsupport::runUntil([] { return !platform::web::WebProfile::isDeleting(); }, kTimeoutMs);
}

void report()
{
    std::printf("engine-loaded=%d\n", platform::web::WebEngine::isLoaded() ? 1 : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MZR"));
    QCoreApplication::setApplicationName(QStringLiteral("mzr-shop"));
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    const QStringList arguments = QCoreApplication::arguments();
    const int port = arguments.value(1).toInt();
    const QString storeMark = QStringLiteral("localStorage.setItem('mark', 'kept'); 'kept'");
    for (const QString& step : arguments.mid(2)) {
        if (step.startsWith(QLatin1String("visit:"))) {
            if (!visit(port, step.mid(6)))
                return 3;
        } else if (step.startsWith(QLatin1String("store:"))) {
            if (!visitAndRun(port, step.mid(6), storeMark, false))
                return 3;
        } else if (step.startsWith(QLatin1String("storeVia:"))) {
            const QStringList paths = step.mid(9).split(u'>');
            if (paths.size() != 2
                || !visitAndRun(port, paths[0], storeMark, false, paths[1]))
                return 3;
        } else if (step.startsWith(QLatin1String("stored:"))) {
            if (!visitAndRun(port, step.mid(7), QStringLiteral("localStorage.getItem('mark') || ''"), true))
                return 3;
        } else if (step.startsWith(QLatin1String("show:"))) {
            if (!show(port, step.mid(5)))
                return 3;
        } else if (step == QLatin1String("logout")) {
            if (!logout(port))
                return 4;
        } else if (step == QLatin1String("crash")) {
            report();
            std::_Exit(0);
        } else {
            return 2;
        }
    }
    report();
    return 0;
}
