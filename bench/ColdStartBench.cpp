// The whole process, from exec to exit: mzr-shop started cold (a fresh home, so no cached
// bootstrap and no settings) against the local backend until its backend set-up is done,
// and beside it a minimal Qt Widgets program started the same way, the two taking turns.
// Prints both means and their ratio, and the median of the rounds' ratios: how much of the
// start-up is the app's own.
#include "BenchSupport.h"
#include "SampleBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kProcessTimeoutMs = 60000;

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

// One start of `program`, exec to exit; false (with `failure` set) when it did not run to
// a normal exit with status 0.
bool timeOneStart(const QString& program, const QStringList& arguments, double* milliseconds, std::string* failure)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        *failure = "cannot make a temporary home";
        return false;
    }
    QProcess process;
    process.setProcessEnvironment(coldEnvironment(home));
    process.setProgram(program);
    process.setArguments(arguments);

    const auto started = std::chrono::steady_clock::now();
    process.start();
    const bool finished = process.waitForFinished(kProcessTimeoutMs);
    *milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // The first lines say why; a usage text may follow.
    const QString error = QString::fromLocal8Bit(process.readAllStandardError()).section(QLatin1Char('\n'), 0, 1);
    *failure = QStringLiteral("%1 %2: %3 %4")
                   .arg(QDir(program).dirName(), arguments.join(QLatin1Char(' ')),
                        !finished ? QStringLiteral("did not exit in time;") : QStringLiteral("exited with %1;").arg(process.exitCode()),
                        error.isEmpty() ? process.errorString() : error)
                   .toStdString();
    return false;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What the closing lines report, from the rounds of the last run.
struct Rounds {
    std::vector<double> shopMs;
    std::vector<double> minimalMs;
    std::vector<double> ratios;
};
Rounds gRounds;

// Each round starts both programs, one after the other, so that a change of the machine's
// load meets both alike; which one goes first changes every round. One unmeasured round
// first, so that neither pays alone for libraries not yet in the page cache. The
// benchmark's time is the shop's; the minimal program's and the ratios are counters.
void BM_ShopColdStartAgainstMinimalQtProgram(benchmark::State& state)
{
    auto& backend = localBackend();
    if (backend.port() <= 0) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    const QString shop = QStringLiteral(MZR_SHOP_EXECUTABLE);
    const QStringList shopArguments{QStringLiteral("--quit-after-setup"), QStringLiteral("--backend"), QStringLiteral("local"),
                                    QStringLiteral("--backend-port"), QString::number(backend.port())};
    const QString minimal = QStringLiteral(MZR_MINIMAL_QT_APP_EXECUTABLE);

    std::string failure;
    double unused = 0;
    if (!timeOneStart(shop, shopArguments, &unused, &failure) || !timeOneStart(minimal, {}, &unused, &failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    backend.clearRequests();
    gRounds = {};
    for (auto _ : state) {
        double shopMs = 0;
        double minimalMs = 0;
        const bool shopFirst = gRounds.ratios.size() % 2 == 0;
        const bool ran = shopFirst ? timeOneStart(shop, shopArguments, &shopMs, &failure)
                                         && timeOneStart(minimal, {}, &minimalMs, &failure)
                                   : timeOneStart(minimal, {}, &minimalMs, &failure)
                                         && timeOneStart(shop, shopArguments, &shopMs, &failure);
        if (!ran) {
            gRounds = {};
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(shopMs / 1e3);
        gRounds.shopMs.push_back(shopMs);
        gRounds.minimalMs.push_back(minimalMs);
        gRounds.ratios.push_back(minimalMs > 0 ? shopMs / minimalMs : 0);
    }
    const double rounds = double(gRounds.ratios.size());
    state.counters["minimal_ms"] = std::accumulate(gRounds.minimalMs.begin(), gRounds.minimalMs.end(), 0.0) / rounds;
    state.counters["round_ratio_median"] = median(gRounds.ratios);
    // Shows that each start really went to the local backend.
    state.counters["requests"] = double(backend.requests().size()) / rounds;
}
// Forty rounds: a single slow start (the machine's reclaim, a stray task) moves a mean of
// ten by half.
BENCHMARK(BM_ShopColdStartAgainstMinimalQtProgram)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// The system's one-minute load average, for the figures' record; empty where unknown.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 0) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    if (const int status = bench::runBenchmarks(argc, argv); status != 0)
        return status;

    if (gRounds.ratios.empty())
        return 0;
    const double rounds = double(gRounds.ratios.size());
    const double shop = std::accumulate(gRounds.shopMs.begin(), gRounds.shopMs.end(), 0.0) / rounds;
    const double minimal = std::accumulate(gRounds.minimalMs.begin(), gRounds.minimalMs.end(), 0.0) / rounds;
    std::printf("mzr-shop cold start to backend set-up: mean %.1f ms, median %.1f ms\n", shop, median(gRounds.shopMs));
    std::printf("minimal Qt Widgets program: mean %.1f ms, median %.1f ms\n", minimal, median(gRounds.minimalMs));
    if (minimal > 0)
        std::printf("ratio: %.2f (mzr-shop / minimal Qt program, of the means)\n", shop / minimal);
    std::printf("ratio per round: median %.2f of %d rounds\n", median(gRounds.ratios), int(rounds));
    if (const QString loadAfter = loadAverage(); !loadBefore.isEmpty() && !loadAfter.isEmpty())
        std::printf("load average (1 min): %s before, %s after\n", qPrintable(loadBefore), qPrintable(loadAfter));
    return 0;
}
