// The cart tab's first load, logged out with 20 articles on the local cart, the engine
// warm (and, below, the first web page of a run, a process each): from the page's first appearance to its finished load (the anonymous cart's PUT,
// then its page), against a plain QWebEngineView loading the address that PUT answered
// with the same headers, in one run. Both use the shared profile and the local backend.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "PlainWebViewBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBaseVUVITemplateViewController.h"
#include "MZRBaseWebViewController.h"
#include "MZRConfiguration.h"
#include "MZRNavigationController.h"
#include "MZRPlaceholderViewController.h"
#include "MZRShopArticle.h"
#include "MZRShoppingCartViewController.h"

#include "ui/TabBarController.h"
#include "ui/Window.h"
#include "web/WebProfile.h"
#include "web/WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr int kCartArticles = 20;

class TimedCart : public MZRShoppingCartViewController {
public:
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        MZRShoppingCartViewController::webViewDidFinishLoad(webView);
        finished = true;
    }
    bool finished = false;
};

struct CartEnvironment {
    CartEnvironment()
    {
        // The local backend at 127.0.0.1 counts as the shop, as in developer builds.
        MZRConfiguration::setLoopbackTrustedForTesting(true);
        MZRShopArticleList articles;
        for (int id = 1; id <= kCartArticles; ++id) {
            auto article = std::make_shared<MZRShopArticle>();
            article->setArtikelId(100000 + id);
            articles.push_back(article);
        }
        MZRArticleList::defaultShoppingCart().setArticles(articles);
    }
    bench::LocalShopEnvironment shop;
};

void BM_CartPageFirstAppearanceToFinishedLoad(benchmark::State& state)
{
    CartEnvironment& fixture = bench::sharedFixture<CartEnvironment>();
    bench::warmWebEngine(QUrl(QString::fromStdString(fixture.shop.backend.baseURL()) + QStringLiteral("/web/de/help")));
    bench::Stopwatch ours;
    bench::Stopwatch plain;
    for (auto _ : state) {
        platform::web::URLRequestPtr request;
        {
            auto* page = new TimedCart;
            platform::ui::Window window;
            ours.start();
            window.setRootViewController(new MZRNavigationController(page));
            window.makeKeyAndVisible();
            bench::runUntil([page] { return page->finished; });
            ours.stop();
            if (page->anonymousShoppingCartURL().isEmpty())
                state.SkipWithError("no anonymous cart was made");
            // The very address and headers the page loaded.
            request = page->vuviTemplateURLRequest();
        }
        bench::loadInPlainWebView(request, plain);
    }
    const double iterations = double(state.iterations());
    state.counters["cart_page_ms"] = ours.microseconds() / iterations / 1000.0;
    state.counters["plain_view_ms"] = plain.microseconds() / iterations / 1000.0;
    state.counters["cart_per_plain"] = ours.microseconds() / plain.microseconds();
}
BENCHMARK(BM_CartPageFirstAppearanceToFinishedLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

// --- The first web page of a run: a process each -------------------------------------

constexpr char kFirstPageOption[] = "--first-page=";

// The tabs' window of a start, the cart's tab not chosen yet.
struct FirstPageWindow {
    FirstPageWindow()
    {
        auto* other = new MZRPlaceholderViewController(QStringLiteral("MZRHelpViewController"));
        tabs->setViewControllers({new MZRNavigationController(other), new MZRNavigationController(cart)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    TimedCart* cart = new TimedCart;
    platform::ui::TabBarController* tabs = new platform::ui::TabBarController;
    platform::ui::Window window;
};

// Lets the engine's start settle as a quiet app would, a second with nothing to do.
void idleForASecond()
{
    QElapsedTimer idle;
    idle.start();
    bench::runUntil([&idle] { return idle.elapsed() >= 1000; });
}

// One process's first page, in milliseconds: "warm" the app's cart tab chosen after the
// app's preparation of the engine, "cold" without it, "plain" a plain QWebEngineView made
// ahead in the same way (its renderer started on a blank document) shown and loading the
// anonymous cart's page with the same headers.
int runFirstPage(const QString& kind)
{
    CartEnvironment environment;
    double milliseconds = 0;
    QElapsedTimer watch;
    if (kind == u"plain") {
        // The anonymous cart the page would load, and its request, made before the watch runs.
        QString url;
        MZRBackendService::setUpAnounymousShoppingCartWithArticles(
            MZRArticleList::defaultShoppingCart().articles(), [&url](const QJsonValue& answer, const platform::Error&) {
                url = answer.toObject().value(QStringLiteral("url")).toString();
            });
        if (!bench::runUntil([&url] { return !url.isEmpty(); }))
            return 1;
        MZRBaseVUVITemplateViewController headers;
        headers.setVuviTemplateURLString(url);
        headers.setSupportedAuthenticationOptions(3);
        const platform::web::URLRequestPtr request = headers.vuviTemplateURLRequest();
        QWidget window;
        window.resize(375, 667);
        window.show();
        auto* view = new QWebEngineView;
        auto* page = new QWebEnginePage(platform::web::WebProfile::shared(), view);
        view->setPage(page);
        bool ready = false;
        QObject::connect(page, &QWebEnginePage::loadFinished, [&ready] { ready = true; });
        page->load(QUrl(QStringLiteral("about:blank")));
        if (!bench::runUntil([&ready] { return ready; }))
            return 1;
        idleForASecond();
        ready = false;
        watch.start();
        view->setParent(&window);
        view->setGeometry(0, 64, 375, 554);
        view->show();
        QWebEngineHttpRequest httpRequest(request->url());
        for (const auto& [field, value] : request->allHTTPHeaderFields())
            httpRequest.setHeader(field, value);
        page->load(httpRequest);
        if (!bench::runUntil([&ready] { return ready; }))
            return 1;
        milliseconds = double(watch.nsecsElapsed()) / 1e6;
        delete view;
    } else {
        FirstPageWindow shown;
        if (kind == u"warm") {
            MZRBaseWebViewController::prepareBrowserEngine();
            if (!bench::runUntil([] { return platform::web::WebView::isEnginePrepared(); }))
                return 1;
        }
        idleForASecond();
        watch.start();
        shown.tabs->setSelectedIndex(1);
        if (!bench::runUntil([&shown] { return shown.cart->finished; }))
            return 1;
        milliseconds = double(watch.nsecsElapsed()) / 1e6;
    }
    std::printf("%.3f\n", milliseconds);
    return 0;
}

// One first page in a new process; negative when it failed.
double timeFirstPage(const char* kind)
{
    // Its main makes it a home of its own.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstPageOption) + QString::fromLatin1(kind)});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    bool isNumber = false;
    const double milliseconds = QString::fromLatin1(process.readAllStandardOutput()).trimmed().section(u'\n', -1).toDouble(&isNumber);
    return isNumber ? milliseconds : -1;
}

// The cart tab chosen as the run's first web page, from the choice to the page's finished
// load (the anonymous cart's PUT, then its page), the engine prepared as the app prepares it
// once its set-up is done, against a plain view made ahead in the same way; and the same
// choice without the preparation. Each sample a new process, the kinds taking turns.
void BM_CartTabChosenAsTheFirstPage(benchmark::State& state)
{
    std::vector<double> warm;
    std::vector<double> plain;
    std::vector<double> cold;
    for (auto _ : state) {
        for (auto [kind, samples] : {std::pair{"warm", &warm}, std::pair{"plain", &plain}, std::pair{"cold", &cold}}) {
            const double milliseconds = timeFirstPage(kind);
            if (milliseconds < 0) {
                state.SkipWithError("a first page did not load");
                return;
            }
            samples->push_back(milliseconds);
        }
    }
    const auto mean = [](const std::vector<double>& samples) {
        return std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
    };
    const auto median = [](std::vector<double> samples) {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    state.counters["warm_ms"] = mean(warm);
    state.counters["plain_ms"] = mean(plain);
    state.counters["cold_ms"] = mean(cold);
    state.counters["warm_per_plain"] = mean(warm) / mean(plain);
    state.counters["warm_median_ms"] = median(warm);
    state.counters["plain_median_ms"] = median(plain);
}
BENCHMARK(BM_CartTabChosenAsTheFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // A home of its own for the settings (the cart) and the browser profile.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String(kFirstPageOption)))
            return runFirstPage(argument.mid(int(std::strlen(kFirstPageOption))));
    }
    return bench::runBenchmarks(argc, argv);
}
