// The whole process, from exec to exit: mzr-shop started cold (a fresh home, so no cached
// bootstrap and no settings) against the local backend until its backend set-up is done,
// and beside it a minimal Qt Widgets program started the same way. Prints both means and
// their ratio: how much of the start-up is the app's own.
#include "BenchSupport.h"
#include "SampleBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kProcessTimeoutMs = 60000;
const char* const kShopBenchmark = "BM_ShopColdStartToBackendSetUp";
const char* const kMinimalBenchmark = "BM_MinimalQtWidgetsProgram";

struct StartedBackend : samplebackend::SampleBackend {
    StartedBackend() { start(0); }
};

samplebackend::SampleBackend& localBackend() { return bench::sharedFixture<StartedBackend>(); }

// Everything a Qt program reads or caches goes to `home`, so each start is a first one.
QProcessEnvironment coldEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    const QDir dir(home.path());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = dir.filePath(QString::fromLatin1(variable).toLower());
        dir.mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
    }
    // The temporary directory is the user's alone (0700), as a runtime directory must be;
    // it also keeps the app from finding an instance the developer has running.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    return environment;
}

// One process per iteration; only the span from start to exit is timed.
void runToExitPerIteration(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        if (!home.isValid()) {
            state.SkipWithError("cannot make a temporary home");
            return;
        }
        QProcess process;
        process.setProcessEnvironment(coldEnvironment(home));
        process.setProgram(program);
        process.setArguments(arguments);
        state.ResumeTiming();

        process.start();
        const bool finished = process.waitForFinished(kProcessTimeoutMs);

        state.PauseTiming();
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            if (!finished) {
                process.kill();
                process.waitForFinished();
            }
            // The first lines say why; a usage text may follow.
            const QString error = QString::fromLocal8Bit(process.readAllStandardError()).section(QLatin1Char('\n'), 0, 1);
            const std::string failure = QStringLiteral("%1 %2: %3 %4")
                          .arg(QDir(program).dirName(), arguments.join(QLatin1Char(' ')),
                               !finished ? QStringLiteral("did not exit in time;")
                                         : QStringLiteral("exited with %1;").arg(process.exitCode()),
                               error.isEmpty() ? process.errorString() : error)
                          .toStdString();
            state.SkipWithError(failure.c_str());
            return;
        }
        state.ResumeTiming();
    }
}

void BM_ShopColdStartToBackendSetUp(benchmark::State& state)
{
    auto& backend = localBackend();
    if (backend.port() <= 0) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    backend.clearRequests();
    runToExitPerIteration(state, QStringLiteral(MZR_SHOP_EXECUTABLE),
                          {QStringLiteral("--quit-after-setup"), QStringLiteral("--backend"), QStringLiteral("local"),
                           QStringLiteral("--backend-port"), QString::number(backend.port())});
    // Shows that each start really went to the local backend.
    state.counters["requests"] = benchmark::Counter(double(backend.requests().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShopColdStartToBackendSetUp)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MinimalQtWidgetsProgram(benchmark::State& state)
{
    runToExitPerIteration(state, QStringLiteral(MZR_MINIMAL_QT_APP_EXECUTABLE), {});
}
BENCHMARK(BM_MinimalQtWidgetsProgram)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

// The console's table, and the mean real time per benchmark for the closing lines.
class MeansReporter : public bench::PlainConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        PlainConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            Mean& mean = m_means[run.run_name.function_name];
            mean.sumMs += run.real_accumulated_time * 1e3 / double(run.iterations);
            ++mean.count;
        }
    }

    // Milliseconds, or a negative value when the benchmark did not run.
    double meanMs(const std::string& name) const
    {
        const auto found = m_means.find(name);
        return found == m_means.end() ? -1 : found->second.sumMs / found->second.count;
    }

private:
    struct Mean {
        double sumMs = 0;
        int count = 0;
    };
    std::map<std::string, Mean> m_means;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MeansReporter reporter;
    if (const int status = bench::runBenchmarks(argc, argv, &reporter); status != 0)
        return status;

    const double shop = reporter.meanMs(kShopBenchmark);
    const double minimal = reporter.meanMs(kMinimalBenchmark);
    if (shop >= 0)
        std::printf("mzr-shop cold start to backend set-up: mean %.1f ms\n", shop);
    if (minimal >= 0)
        std::printf("minimal Qt Widgets program: mean %.1f ms\n", minimal);
    if (shop >= 0 && minimal > 0)
        std::printf("ratio: %.2f (mzr-shop / minimal Qt program)\n", shop / minimal);
    return 0;
}
