// Covers through the image manager against the local backend: 200 distinct covers loaded
// over loopback (all asked for at once, as a grid does), the same 200 again from the
// memory cache, and again from the URL cache alone (memory cache emptied, so every
// image is decoded from its cached answer). Peak memory is the process's high-water mark.
#include "BenchSupport.h"
#include "MZRImageManager.h"
#include "SampleBackend.h"

#include "net/NetworkAccess.h"
#include "net/URLCache.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <sys/resource.h>

namespace {

constexpr int kCovers = 200;

struct World {
    samplebackend::SampleBackend backend;
    QTemporaryDir cacheDirectory;
    platform::net::URLCache* cache = nullptr;
    std::vector<QUrl> covers;

    World()
    {
        backend.start(0);
        cache = new platform::net::URLCache(5 * 1024 * 1024, 50 * 1024 * 1024, cacheDirectory.path());
        platform::net::URLCache::setShared(cache);
        for (int n = 0; n < kCovers; ++n)
            covers.emplace_back(QString::fromStdString(backend.baseURL()) + QStringLiteral("/images/covers/%1.jpg").arg(10000 + n));
        // The server draws each picture once; the first round keeps that out of the figures.
        loadAll();
    }
    ~World()
    {
        MZRImageManager::sharedInstance().removeAllCachedImages();
        platform::net::URLCache::setShared(nullptr);
        delete cache;
    }

    // Asks for every cover and waits for all; the number of images that came back.
    int loadAll()
    {
        int loaded = 0;
        int open = kCovers;
        QEventLoop loop;
        for (const QUrl& url : covers)
            MZRImageManager::sharedInstance().loadImageWithURL(url, nullptr, [&](const platform::ui::Image& image, const platform::Error&) {
                loaded += image.isNull() ? 0 : 1;
                if (--open == 0)
                    loop.quit();
            });
        if (open > 0)
            loop.exec();
        return loaded;
    }

    void forgetEverything()
    {
        MZRImageManager::sharedInstance().removeAllCachedImages();
        cache->clear();
    }
};

World& world() { return bench::sharedFixture<World>(); }

void reportPerImage(benchmark::State& state, const bench::Stopwatch& loading)
{
    state.SetItemsProcessed(state.iterations() * kCovers);
    state.counters["per_image_us"] = loading.microseconds() / double(std::max<benchmark::IterationCount>(1, state.iterations()) * kCovers);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["memory_cache_MB"] = double(MZRImageManager::sharedInstance().memoryCacheCost()) / (1024.0 * 1024.0);
}

void BM_ImageManagerCoversFromTheBackend(benchmark::State& state)
{
    World& w = world();
    bench::Stopwatch loading;
    for (auto _ : state) {
        state.PauseTiming();
        w.forgetEverything();
        state.ResumeTiming();
        loading.start();
        const int loaded = w.loadAll();
        loading.stop();
        if (loaded != kCovers)
            state.SkipWithError("a cover did not load");
    }
    reportPerImage(state, loading);
}
BENCHMARK(BM_ImageManagerCoversFromTheBackend)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ImageManagerCoversFromMemory(benchmark::State& state)
{
    World& w = world();
    w.loadAll();
    bench::Stopwatch loading;
    for (auto _ : state) {
        loading.start();
        const int loaded = w.loadAll();
        loading.stop();
        if (loaded != kCovers)
            state.SkipWithError("a cover was not in memory");
    }
    reportPerImage(state, loading);
}
BENCHMARK(BM_ImageManagerCoversFromMemory)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ImageManagerCoversFromTheURLCache(benchmark::State& state)
{
    World& w = world();
    w.loadAll();
    bench::Stopwatch loading;
    for (auto _ : state) {
        state.PauseTiming();
        MZRImageManager::sharedInstance().removeAllCachedImages();
        state.ResumeTiming();
        loading.start();
        const int loaded = w.loadAll();
        loading.stop();
        if (loaded != kCovers)
            state.SkipWithError("a cover was not in the URL cache");
    }
    reportPerImage(state, loading);
}
BENCHMARK(BM_ImageManagerCoversFromTheURLCache)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
