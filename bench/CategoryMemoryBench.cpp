// The memory a long category costs: the category screen (grid layout, phone) over the local
// backend's category of 10,000 articles, scrolled to the end one screen at a time with its
// pages and covers loading as they come into view, against the same screen over the
// category of 200. Each category runs in a process of its own started from this one, which
// reports its own peak resident size (VmHWM) just before it ends: its ru_maxrss would not
// do, as Linux carries the high-water mark of the process it was started from (this one,
// with the backend and its answers) over the exec. The backend runs here, so its answers
// are not in the figure. Counters: both peaks in MB and their ratio
// (aim: at most 1.2), the articles loaded and the most cells alive in the long list; beside
// them the floor of a list that keeps every record (the short screen holding the long list's
// records as well) and its ratio to the short run.
// It talks to the local backend, so it needs a developer build.
#include "BenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRMandant.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopCategory.h"
#include "MZRShopCategoryCollectionViewDataSource.h"
#include "MZRTestDebugSettings.h"
#include "MZRWebShopCategoryDetailViewController.h"

#include "NavigationRoutes.h"
#include "SampleBackend.h"

#include "foundation/Device.h"
#include "foundation/HeapReserve.h"
#include "net/InOrderResults.h"
#include "net/Reachability.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kChildTimeoutMs = 600000;

// The most this process has held resident since its exec, in kilobytes.
long ownPeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    qFatal("no VmHWM in /proc/self/status");
}

// Every page of a category loaded by the list's own data source, as the screen loads them, and
// held as it holds them; no screen shows them.
std::shared_ptr<MZRShopCategoryCollectionViewDataSource> loadedRecords(const QString& categoryId)
{
    auto records = std::make_shared<MZRShopCategoryCollectionViewDataSource>(
        MZRShopCategory::categoryWithIdAndName(categoryId, QStringLiteral("Sortiment")));
    do {
        records->loadMore();
        if (!bench::runUntil([&] { return !records->isLoadingMore(); }))
            qFatal("a page of category %s did not load", qPrintable(categoryId));
    } while (records->isMoreDataAvailable());
    return records;
}

// The child: the screen over the category, scrolled to the end; prints what it measured. With
// `recordsOf`, it holds besides the records of that category as its list would.
int scrollCategory(const QString& categoryId, int port, const QString& recordsOf)
{
    // A second after the backend is set up the process loads the system's network monitor,
    // with its libraries (some 3 MB resident): only a run that lasts longer, the long one,
    // would hold it. Its cost is the app's, not the list's, so neither run has it.
    platform::net::Reachability::setShared(
        platform::net::Reachability::fixed(platform::net::Reachability::Status::ReachableViaWiFi));
    MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
    MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
    MZRTestDebugSettings::sharedInstance().setLocalBackendPort(port);
    MZRBootstrap::installLookups();
    bool loaded = false;
    MZRBootstrap::loadApplicationBootstrapCompletion([&loaded](int, const platform::Error&) { loaded = true; });
    if (!bench::runUntil([&loaded] { return loaded; }) || !MZRBootstrap::applicationBootstrap())
        qFatal("the local bootstrap did not load");
    for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
        if (mandant->isMandantWithIdentifier(QStringLiteral("DE")))
            MZRMandant::setApplicationMandant(mandant);

    const auto records = recordsOf.isEmpty() ? nullptr : loadedRecords(recordsOf);
    auto* screen = new MZRWebShopCategoryDetailViewController(
        MZRShopCategory::categoryWithIdAndName(categoryId, QStringLiteral("Sortiment")));
    screen->setExclusiveLayoutMode(true);
    screen->setCollectionViewLayoutMode(0);
    int mostCells = 0;
    qsizetype articles = 0;
    {
        platform::ui::Window window(QRectF(QPointF(), platform::Device::screenSize()));
        window.setRootViewController(new platform::ui::NavigationController(screen));
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        QImage canvas(platform::Device::screenSize().toSize(), QImage::Format_ARGB32_Premultiplied);
        const auto list = screen->categoryDataSource();
        if (!bench::runUntil([&] { return list->displayData().size() > 0 && !list->isLoadingMore(); }))
            qFatal("the first page of category %s did not load", qPrintable(categoryId));
        platform::ui::CollectionView* collection = screen->articleCollectionViewController()->collectionView();
        for (;;) {
            collection->layoutIfNeeded();
            const double maximum = collection->maximumContentOffset().y();
            const double y = std::min(collection->contentOffset().y() + collection->bounds().height(), maximum);
            collection->setContentOffset(QPointF(collection->contentOffset().x(), y));
            collection->layoutIfNeeded();
            window.render(&canvas);
            mostCells = std::max(mostCells, bench::liveCells(*collection));
            // This step stands for a scroll event: what it let go (the cover loads of the
            // cells it reused) goes when control returns to the app's event loop, which
            // this program never runs; without this it would be held to the end.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (list->isLoadingMore() && !bench::runUntil([&] { return !list->isLoadingMore(); }))
                qFatal("a page of category %s did not load", qPrintable(categoryId));
            collection->layoutIfNeeded();
            if (y >= collection->maximumContentOffset().y() && !list->isLoadingMore() && !list->isMoreDataAvailable())
                break;
        }
        // The covers still on their way come in.
        QElapsedTimer settling;
        settling.start();
        bench::runUntil([&settling] { return settling.elapsed() > 500; });
        articles = list->displayData().size();
    }
    std::printf("maxrss_kb %ld articles %lld cells %d records %lld\n", ownPeakKilobytes(), static_cast<long long>(articles),
                mostCells, static_cast<long long>(records ? records->displayData().size() : 0));
    std::fflush(stdout);
    MZRBootstrap::resetBootstrap();
    MZRMandant::setApplicationMandant(nullptr);
    return 0;
}

struct StartedBackend : samplebackend::SampleBackend {
    StartedBackend() { start(0); }
};

struct ChildRun {
    double megabytes = 0;
    long long articles = 0;
    int cells = 0;
    long long records = 0;
};

ChildRun runChild(const char* categoryId, const char* recordsOf = nullptr)
{
    const int port = bench::sharedFixture<StartedBackend>().port();
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--category-child=%1").arg(QLatin1String(categoryId)),
                          QStringLiteral("--port=%1").arg(port)};
    if (recordsOf)
        arguments << QStringLiteral("--records-of=%1").arg(QLatin1String(recordsOf));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    bool done = false;
    QObject::connect(&child, &QProcess::finished, [&done] { done = true; });
    QElapsedTimer waited;
    waited.start();
    // The backend answers from this process's threads; the main thread only waits.
    while (!done && waited.elapsed() < kChildTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!done || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("the run over category %s failed", categoryId);
    ChildRun run;
    long kilobytes = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "maxrss_kb %ld articles %lld cells %d records %lld",
                    &kilobytes, &run.articles, &run.cells, &run.records)
        != 4)
        qFatal("the run over category %s printed no figures", categoryId);
    run.megabytes = double(kilobytes) / 1024.0;
    return run;
}

void BM_LongCategoryMemoryAgainstShort(benchmark::State& state)
{
    std::vector<double> ratios;
    std::vector<double> floorRatios;
    double longPeak = 0;
    double shortPeak = 0;
    double floorPeak = 0;
    ChildRun longRun;
    ChildRun floorRun;
    for (auto _ : state) {
        longRun = runChild(samplebackend::kLargeCategoryId);
        const ChildRun shortRun = runChild(samplebackend::kSwipeCategoryId);
        // The floor of a list that keeps every record: the short screen, holding besides the
        // long list's records as its data source keeps them.
        floorRun = runChild(samplebackend::kSwipeCategoryId, samplebackend::kLargeCategoryId);
        longPeak += longRun.megabytes;
        shortPeak += shortRun.megabytes;
        floorPeak += floorRun.megabytes;
        ratios.push_back(longRun.megabytes / shortRun.megabytes);
        floorRatios.push_back(floorRun.megabytes / shortRun.megabytes);
    }
    if (floorRun.records != longRun.articles)
        qFatal("the floor held %lld records, the long list %lld", floorRun.records, longRun.articles);
    std::sort(ratios.begin(), ratios.end());
    std::sort(floorRatios.begin(), floorRatios.end());
    const double iterations = double(state.iterations());
    state.counters["long_max_rss_mb"] = longPeak / iterations;
    state.counters["short_max_rss_mb"] = shortPeak / iterations;
    state.counters["records_floor_max_rss_mb"] = floorPeak / iterations;
    state.counters["long_per_short"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["records_floor_per_short"] = floorRatios.empty() ? 0 : floorRatios[floorRatios.size() / 2];
    state.counters["long_articles"] = double(longRun.articles);
    state.counters["long_most_live_cells"] = longRun.cells;
}
BENCHMARK(BM_LongCategoryMemoryAgainstShort)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QString category;
    QString recordsOf;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--category-child=", 17) == 0)
            category = QString::fromLatin1(argv[i] + 17);
        else if (std::strncmp(argv[i], "--records-of=", 13) == 0)
            recordsOf = QString::fromLatin1(argv[i] + 13);
        else if (std::strncmp(argv[i], "--port=", 7) == 0)
            port = std::atoi(argv[i] + 7);
    }
    if (!category.isEmpty()) {
        // The heap as the app's start sets it up, first as there: its threads share two
        // arenas, and its reserve is mapped. With the allocator's defaults each thread kept
        // an arena of its own, holding what it freed, which the app's runs never do.
        platform::HeapReserve::prepare(4 << 20, &platform::net::InOrderResults::reader());
        platform::net::InOrderResults::prepareReader();
        return bench::runScreenProgram(argc, argv, [&] { return scrollCategory(category, port, recordsOf); });
    }
    return bench::runScreenBenchmarks(argc, argv);
}
