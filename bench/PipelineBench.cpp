// Requests through the REST pipeline against the local backend on loopback, beside the
// same requests on a bare network manager: what the pipeline adds per request.
#include "BenchSupport.h"
#include "MZRWebService.h"
#include "SampleBackend.h"

#include "net/NetworkAccess.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct StartedBackend : samplebackend::SampleBackend {
    StartedBackend() { start(0); }
};

samplebackend::SampleBackend& backend() { return bench::sharedFixture<StartedBackend>(); }

QUrl healthURL() { return QUrl(QString::fromStdString(backend().baseURL()) + QStringLiteral("/health")); }

// One GET through the pipeline, waited for.
void pipelineGET(const QUrl& url)
{
    QEventLoop loop;
    MZRWebService::performGET(url, {}, false, [&loop](const QJsonValue&, const auto&, const platform::Error&) { loop.quit(); });
    loop.exec();
}

// The same GET on a bare manager, its body read as the pipeline reads it.
void bareGET(QNetworkAccessManager& manager, const QUrl& url)
{
    QEventLoop loop;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&loop, reply] {
        reply->readAll();
        reply->deleteLater();
        loop.quit();
    });
    loop.exec();
}

void BM_PipelineSequentialGET(benchmark::State& state)
{
    const QUrl url = healthURL();
    for (auto _ : state)
        pipelineGET(url);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PipelineSequentialGET)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareManagerSequentialGET(benchmark::State& state)
{
    const QUrl url = healthURL();
    QNetworkAccessManager manager;
    for (auto _ : state)
        bareGET(manager, url);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareManagerSequentialGET)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The two in turns, one GET of each per iteration (which goes first changes every time), so
// that a change of the machine's speed meets both alike. The time is the pipeline's; the
// counters give the bare manager's mean and the ratio of the two means.
void BM_PipelineAgainstBareManagerInTurns(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QUrl url = healthURL();
    QNetworkAccessManager manager;
    pipelineGET(url); // both connections open before the first measured turn
    bareGET(manager, url);
    double pipelineSeconds = 0;
    double bareSeconds = 0;
    bool pipelineFirst = true;
    for (auto _ : state) {
        const auto timed = [](auto&& get) {
            const auto started = Clock::now();
            get();
            return std::chrono::duration<double>(Clock::now() - started).count();
        };
        double pipeline = 0;
        double bare = 0;
        if (pipelineFirst) {
            pipeline = timed([&] { pipelineGET(url); });
            bare = timed([&] { bareGET(manager, url); });
        } else {
            bare = timed([&] { bareGET(manager, url); });
            pipeline = timed([&] { pipelineGET(url); });
        }
        pipelineFirst = !pipelineFirst;
        state.SetIterationTime(pipeline);
        pipelineSeconds += pipeline;
        bareSeconds += bare;
    }
    const double iterations = double(state.iterations());
    state.counters["bare_us"] = bareSeconds / iterations * 1e6;
    state.counters["pipeline_per_bare"] = bareSeconds > 0 ? pipelineSeconds / bareSeconds : 0;
}
BENCHMARK(BM_PipelineAgainstBareManagerInTurns)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PipelineHundredInFlight(benchmark::State& state)
{
    const QUrl url = healthURL();
    for (auto _ : state) {
        QEventLoop loop;
        int open = 100;
        for (int i = 0; i < 100; ++i)
            MZRWebService::performGET(url, {}, false, [&](const QJsonValue&, const auto&, const platform::Error&) {
                if (--open == 0)
                    loop.quit();
            });
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PipelineHundredInFlight)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
