// The whole process, from exec to exit: mzr-shop started cold (a fresh home, so no cached
// bootstrap and no settings) against the local backend until its backend set-up is done,
// and beside it a minimal Qt Widgets program started the same way, the two taking turns.
// Prints both means and their ratio, and the median of the rounds' ratios: how much of the
// start-up is the app's own; and each program's peak memory (max RSS) with their ratio.
// A third program takes its turn too: the minimal one plus the set-up's requests, parsed,
// and a synced settings file, with Qt alone (mzr-bare-setup-qt-app), the floor of any start
// that does what the shop's must; its ratios tell that floor from the shop's own work.
#include "BenchSupport.h"
#include "SampleBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// What one start cost: exec to exit, and the most memory it held.
struct Start {
    double milliseconds = 0;
    double maxRssMB = 0;
};

// One start of `program`, exec to exit; false (with `failure` set) when it did not run to
// a normal exit with status 0. Started through mzr-start-meter, which times it and reads its
// peak resident memory: spawned from here, the program's ru_maxrss would start at this
// process's own high-water mark (Linux carries it over the exec), larger than a minimal
// program's whole peak.
bool timeOneStart(const QString& program, const QStringList& arguments, Start* start, std::string* failure)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        *failure = "cannot make a temporary home";
        return false;
    }
    const QByteArray reportPath = QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("start-report")));
    std::vector<QByteArray> argumentBytes{QByteArrayLiteral(MZR_START_METER_EXECUTABLE), reportPath,
                                          QByteArray::number(kProcessTimeoutMs), QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> environmentBytes;
    for (const QString& entry : coldEnvironment(home).toStringList())
        environmentBytes.push_back(entry.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& bytes : environmentBytes)
        envp.push_back(bytes.data());
    envp.push_back(nullptr);

    // Standard error goes to a file in the home, for the reason of a failed start.
    const QByteArray errorPath = QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("stderr")));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        *failure = "cannot start " + argumentBytes[0].toStdString() + ": " + std::strerror(spawned);
        return false;
    }
    int meterStatus = 0;
    while (waitpid(pid, &meterStatus, 0) < 0 && errno == EINTR) {
    }
    QFile reportFile(QString::fromLocal8Bit(reportPath));
    const QByteArray report = reportFile.open(QIODevice::ReadOnly) ? reportFile.readAll() : QByteArray();
    double milliseconds = 0;
    long kilobytes = 0;
    char how[16] = {};
    int code = 0;
    const int read = std::sscanf(report.constData(), "%lf %ld %15s %d", &milliseconds, &kilobytes, how, &code);
    start->milliseconds = milliseconds;
    start->maxRssMB = double(kilobytes) / 1024.0; // kilobytes on Linux
    const bool finished = read >= 3 && std::strcmp(how, "timeout") != 0;
    const bool exited = read == 4 && std::strcmp(how, "exited") == 0;
    const int status = code;
    if (read < 3) {
        *failure = "mzr-start-meter gave no report for " + QFile::encodeName(program).toStdString();
        return false;
    }

    if (exited && status == 0)
        return true;
    // The first lines say why; a usage text may follow.
    QFile errorFile(QString::fromLocal8Bit(errorPath));
    const QString error = errorFile.open(QIODevice::ReadOnly)
        ? QString::fromLocal8Bit(errorFile.readAll()).section(QLatin1Char('\n'), 0, 1)
        : QString();
    const QString ending = !finished ? QStringLiteral("did not exit in time;")
        : exited                         ? QStringLiteral("exited with %1;").arg(status)
                                         : QStringLiteral("ended by signal %1;").arg(status);
    *failure = QStringLiteral("%1 %2: %3 %4")
                   .arg(QDir(program).dirName(), arguments.join(QLatin1Char(' ')), ending, error)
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
    std::vector<double> bareSetupMs;
    std::vector<double> ratios;
    std::vector<double> bareSetupRatios;
    std::vector<double> shopPerBareSetup;
    std::vector<double> shopRssMB;
    std::vector<double> minimalRssMB;
};
Rounds gRounds;

// Each round starts the programs one after the other, so that a change of the machine's
// load meets them alike; which one goes first changes every round. One unmeasured round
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
    const QString bareSetup = QStringLiteral(MZR_BARE_SETUP_QT_APP_EXECUTABLE);
    const QStringList bareSetupArguments{QString::number(backend.port())};

    std::string failure;
    Start unused;
    if (!timeOneStart(shop, shopArguments, &unused, &failure) || !timeOneStart(minimal, {}, &unused, &failure)
        || !timeOneStart(bareSetup, bareSetupArguments, &unused, &failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    // In the order of `starts` below.
    const std::pair<QString, QStringList> programs[3] = {{shop, shopArguments}, {minimal, {}}, {bareSetup, bareSetupArguments}};
    backend.clearRequests();
    gRounds = {};
    for (auto _ : state) {
        Start starts[3];
        bool ran = true;
        // The first to go changes every round.
        const std::size_t first = gRounds.ratios.size() % 3;
        for (std::size_t turn = 0; turn < 3 && ran; ++turn) {
            const std::size_t which = (first + turn) % 3;
            const auto& [program, arguments] = programs[which];
            ran = timeOneStart(program, arguments, &starts[which], &failure);
        }
        if (!ran) {
            gRounds = {};
            state.SkipWithError(failure.c_str());
            return;
        }
        const Start& shopStart = starts[0];
        const Start& minimalStart = starts[1];
        const Start& bareSetupStart = starts[2];
        state.SetIterationTime(shopStart.milliseconds / 1e3);
        gRounds.shopMs.push_back(shopStart.milliseconds);
        gRounds.minimalMs.push_back(minimalStart.milliseconds);
        gRounds.bareSetupMs.push_back(bareSetupStart.milliseconds);
        gRounds.ratios.push_back(minimalStart.milliseconds > 0 ? shopStart.milliseconds / minimalStart.milliseconds : 0);
        gRounds.bareSetupRatios.push_back(minimalStart.milliseconds > 0 ? bareSetupStart.milliseconds / minimalStart.milliseconds : 0);
        gRounds.shopPerBareSetup.push_back(bareSetupStart.milliseconds > 0 ? shopStart.milliseconds / bareSetupStart.milliseconds : 0);
        gRounds.shopRssMB.push_back(shopStart.maxRssMB);
        gRounds.minimalRssMB.push_back(minimalStart.maxRssMB);
    }
    const double rounds = double(gRounds.ratios.size());
    state.counters["minimal_ms"] = std::accumulate(gRounds.minimalMs.begin(), gRounds.minimalMs.end(), 0.0) / rounds;
    state.counters["round_ratio_median"] = median(gRounds.ratios);
    state.counters["bare_setup_ms"] = std::accumulate(gRounds.bareSetupMs.begin(), gRounds.bareSetupMs.end(), 0.0) / rounds;
    state.counters["bare_setup_per_minimal"] = median(gRounds.bareSetupRatios);
    state.counters["shop_per_bare_setup"] = median(gRounds.shopPerBareSetup);
    // Peak memory of a start (the most it held up to its exit, just after the set-up):
    // medians of the rounds, and their ratio.
    const double shopRss = median(gRounds.shopRssMB);
    const double minimalRss = median(gRounds.minimalRssMB);
    state.counters["shop_max_rss_MB"] = shopRss;
    state.counters["minimal_max_rss_MB"] = minimalRss;
    state.counters["max_rss_ratio"] = minimalRss > 0 ? shopRss / minimalRss : 0;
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
    std::printf("bare set-up program (Qt alone: the set-up's requests and a synced file): median %.1f ms, "
                "%.2f the minimal program's, the shop %.2f its (medians of the rounds' ratios)\n",
                median(gRounds.bareSetupMs), median(gRounds.bareSetupRatios), median(gRounds.shopPerBareSetup));
    const double shopRss = median(gRounds.shopRssMB);
    const double minimalRss = median(gRounds.minimalRssMB);
    if (minimalRss > 0)
        std::printf("peak memory (max RSS), medians: %.1f MB against %.1f MB, ratio %.2f\n", shopRss, minimalRss,
                    shopRss / minimalRss);
    if (const QString loadAfter = loadAverage(); !loadBefore.isEmpty() && !loadAfter.isEmpty())
        std::printf("load average (1 min): %s before, %s after\n", qPrintable(loadBefore), qPrintable(loadAfter));
    return 0;
}
