// A shop page from its first appearance to its finished load, against a plain
// QWebEngineView loading the same address with the same headers, in one run, the engine
// warm. Both use the shared profile and the local backend.
#include "BenchSupport.h"
#include "PlainWebViewBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "SampleBackend.h"
#include "MZRBaseVUVITemplateViewController.h"

#include "MZRConfiguration.h"
#include "MZRNavigationController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Window.h"
#include "web/WebView.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// The local backend, and a home of its own for the browser profile.
struct ShopPageEnvironment {
    QTemporaryDir home;
    samplebackend::SampleBackend backend;
    ShopPageEnvironment()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
        // The local backend at 127.0.0.1 counts as the shop, as in developer builds.
        MZRConfiguration::setLoopbackTrustedForTesting(true);
        backend.start();
    }
};

class TimedPage : public MZRBaseVUVITemplateViewController {
public:
    void webViewDidFinishLoad(platform::web::WebView& webView) override
    {
        MZRBaseVUVITemplateViewController::webViewDidFinishLoad(webView);
        finished = true;
    }
    bool finished = false;
};

void BM_ShopPageFirstAppearanceToFinishedLoad(benchmark::State& state)
{
    ShopPageEnvironment& fixture = bench::sharedFixture<ShopPageEnvironment>();
    QUrl url(QString::fromStdString(fixture.backend.baseURL()) + QStringLiteral("/web/de/help"));
    bench::warmWebEngine(url);
    bench::Stopwatch ours;
    bench::Stopwatch plain;
    for (auto _ : state) {
        {
            auto* page = new TimedPage;
            page->setVuviTemplateURL(url);
            platform::ui::Window window;
            ours.start();
            window.setRootViewController(new MZRNavigationController(page));
            window.makeKeyAndVisible();
            bench::runUntil([page] { return page->finished; });
            ours.stop();
        }
        {
            const platform::web::URLRequestPtr request = [&url] {
                TimedPage headers;
                headers.setVuviTemplateURL(url);
                return headers.vuviTemplateURLRequest();
            }();
            bench::loadInPlainWebView(request, plain);
        }
    }
    const double iterations = double(state.iterations());
    state.counters["shop_page_ms"] = ours.microseconds() / iterations / 1000.0;
    state.counters["plain_view_ms"] = plain.microseconds() / iterations / 1000.0;
    state.counters["shop_per_plain"] = ours.microseconds() / plain.microseconds();
}
BENCHMARK(BM_ShopPageFirstAppearanceToFinishedLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
