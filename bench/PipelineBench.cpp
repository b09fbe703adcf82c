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

namespace {

struct StartedBackend : samplebackend::SampleBackend {
    StartedBackend() { start(0); }
};

samplebackend::SampleBackend& backend() { return bench::sharedFixture<StartedBackend>(); }

QUrl healthURL() { return QUrl(QString::fromStdString(backend().baseURL()) + QStringLiteral("/health")); }

void BM_PipelineSequentialGET(benchmark::State& state)
{
    const QUrl url = healthURL();
    for (auto _ : state) {
        QEventLoop loop;
        MZRWebService::performGET(url, {}, false, [&loop](const QJsonValue&, const auto&, const platform::Error&) { loop.quit(); });
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PipelineSequentialGET)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareManagerSequentialGET(benchmark::State& state)
{
    const QUrl url = healthURL();
    QNetworkAccessManager manager;
    for (auto _ : state) {
        QEventLoop loop;
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&loop, reply] {
            reply->readAll();
            reply->deleteLater();
            loop.quit();
        });
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareManagerSequentialGET)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
