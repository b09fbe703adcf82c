// The cart tab's first load, logged out with 20 articles on the local cart, the engine
// warm: from the page's first appearance to its finished load (the anonymous cart's PUT,
// then its page), against a plain QWebEngineView loading the address that PUT answered
// with the same headers, in one run. Both use the shared profile and the local backend.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "PlainWebViewBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRNavigationController.h"
#include "MZRShopArticle.h"
#include "MZRShoppingCartViewController.h"

#include "ui/Window.h"
#include "web/WebView.h"

#include <QApplication>
#include <QTemporaryDir>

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
    return bench::runBenchmarks(argc, argv);
}
