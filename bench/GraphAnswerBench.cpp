// The graph screen on a phone, offscreen, over the local backend: from its push until the
// centre's tree and every ring work's load are in and the graph is laid out, once with
// answers as large as asked (20 ring works, five works each) and once with answers of 2,000
// works each, the centre's and every ring work's. The screen takes only what it asked for,
// so the oversized round costs the reading of the larger answers, not a view and a request
// per work sent. Counters: both rounds and their ratio. It talks to the local backend, so
// it needs a developer build (-DMZR_DEVELOPER_BUILD=ON, also for a Release build).
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRConfiguration.h"
#include "MZRMorvinNextOperation.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"

#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

const std::string kLinkedWorksPath = "/rest/recommendations/mzr-wzwempfehlungsbaum";
constexpr qint64 kCentreWork = 900000;
constexpr qint64 kFirstRingWork = 910000;
constexpr qint64 kFirstOuterWork = 920000;
constexpr int kOversized = 2000;

// The tree of `parent` with `count` works from `firstWork` on, each with its record.
std::string answer(qint64 parent, qint64 firstWork, int count)
{
    const auto record = [](qint64 work) {
        return QJsonObject{{"werkId", work}, {"fuehrendeArtikelId", work + 1000000}, {"titel", QString::number(work)}};
    };
    QJsonArray articles{record(parent)};
    QJsonArray children;
    for (qint64 work = firstWork; work < firstWork + count; ++work) {
        articles.append(record(work));
        children.append(work);
    }
    return QJsonDocument(QJsonObject{{"articleList", articles}, {"parent", parent}, {"children", children}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

double loadRound(samplebackend::SampleBackend& backend, int worksPerAnswer)
{
    const int ring = worksPerAnswer == kOversized ? kOversized : MZRNextGraphViewController::kCentrePageSize;
    const int outer = worksPerAnswer == kOversized ? kOversized : MZRMorvinNextOperation::kPageSize;
    backend.clearFaults();
    backend.addFault({.path = kLinkedWorksPath, .body = answer(kCentreWork, kFirstRingWork, ring),
                      .query = "werkId=" + std::to_string(kCentreWork)});
    for (qint64 work = kFirstRingWork; work < kFirstRingWork + MZRNextGraphViewController::kCentrePageSize; ++work)
        backend.addFault({.path = kLinkedWorksPath, .body = answer(work, kFirstOuterWork, outer),
                          .query = "werkId=" + std::to_string(work)});

    auto centre = MZRShopArticle::createWithArticleId(kCentreWork + 1000000, QString(), QString(), QString());
    centre->setWerkId(kCentreWork);
    platform::ui::Window window(QRectF(0, 0, 375, 667));
    auto* navigation = new platform::ui::NavigationController(new platform::ui::ViewController);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();

    bench::Stopwatch watch;
    watch.start();
    QPointer<MZRNextGraphViewController> screen = new MZRNextGraphViewController(centre);
    navigation->pushViewController(screen, false);
    const bool done = bench::runUntil([&] {
        return screen->rootItem() && !screen->isReloading() && screen->queue().operationCount() == 0
               && MZRWebService::networkActivityCount() == 0;
    });
    window.layoutIfNeeded();
    watch.stop();
    if (!done || screen->rootItem()->children().size() != std::size_t(MZRNextGraphViewController::kCentrePageSize))
        qFatal("the graph did not load");
    navigation->popToRootViewController(false);
    return watch.microseconds();
}

void BM_GraphWithOversizedAnswersAgainstAnswersAsAsked(benchmark::State& state)
{
    // A Release build trusts no backend on this machine; this one is ours.
    MZRConfiguration::setLoopbackTrustedForTesting(true);
    MZRUserSettings().setMorvinNextInfoDismissed(true);
    auto& backend = bench::sharedFixture<bench::LocalShopEnvironment>().backend;
    // Both warm: connections open.
    loadRound(backend, 0);
    loadRound(backend, kOversized);
    double asAsked = 0;
    double oversized = 0;
    for (auto _ : state) {
        asAsked += loadRound(backend, 0);
        oversized += loadRound(backend, kOversized);
    }
    backend.clearFaults();
    const double iterations = double(state.iterations());
    state.counters["as_asked_ms"] = asAsked / iterations / 1000.0;
    state.counters["oversized_ms"] = oversized / iterations / 1000.0;
    state.counters["oversized_per_as_asked"] = oversized / asAsked;
}
BENCHMARK(BM_GraphWithOversizedAnswersAgainstAnswersAsAsked)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
