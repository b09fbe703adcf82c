// From the start of the set-up to the backend-finished notification, against the local
// backend on loopback: a cold start (bootstrap fetched, the whole category tree built,
// lists empty) and a warm activation (the bootstrap in memory is fresh).
#include "BenchSupport.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRMandant.h"
#include "MZRShopCategory.h"
#include "MZRTestDebugSettings.h"
#include "SampleBackend.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct StartupEnvironment {
    samplebackend::SampleBackend backend;
    QTemporaryDir home;
    std::shared_ptr<platform::UserDefaults> previousDefaults;
    std::shared_ptr<MZRCoreDataController> previousController;

    StartupEnvironment()
    {
        // The bootstrap's cache file goes to a home of its own, not the user's.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        backend.start(0);
        // The inspiration service comes with other work; answer it here.
        backend.addFault({.path = "/rest/de/inspiration", .count = -1, .body = "{}"});
        previousDefaults = platform::UserDefaults::setStandardUserDefaults(
            std::make_shared<platform::UserDefaults>(home.filePath(QStringLiteral("UserDefaults.cbor"))));
        previousController = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(MZRBackendEnvironmentLocal);
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(backend.port());
        MZRBootstrap::installLookups();
    }
    ~StartupEnvironment()
    {
        MZRBootstrap::resetBootstrap();
        MZRCoreDataController::setDefaultController(previousController);
        platform::UserDefaults::setStandardUserDefaults(previousDefaults);
    }

    // Runs one set-up; true when it announced success.
    bool runSetup()
    {
        QEventLoop loop;
        bool result = false;
        bool finished = false;
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(&loop, MZRBackendLoadingFinishedNotification, [&](const platform::Notification& n) {
            result = n.userInfo.value(MZRNotificationResultsKey).toBool();
            finished = true;
            loop.quit();
        });
        MZRBackendService::setupBackend();
        while (MZRBackendService::isSetupRunning() && !finished)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        center.removeObserver(&loop);
        return result;
    }

    void coldState()
    {
        MZRBackendService::resetBackend();
    }
};

StartupEnvironment& environment() { return bench::sharedFixture<StartupEnvironment>(); }

void BM_ColdStartToBackendFinished(benchmark::State& state)
{
    auto& env = environment();
    std::size_t categories = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.coldState();
        state.ResumeTiming();
        if (!env.runSetup()) {
            state.SkipWithError("the set-up failed");
            return;
        }
        state.PauseTiming();
        categories = MZRCoreDataController::defaultController().defaultManagedObjectContext()->countForEntityForName(
            QStringLiteral("MZRShopCategory"));
        state.ResumeTiming();
    }
    state.counters["categories"] = double(categories);
}
BENCHMARK(BM_ColdStartToBackendFinished)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WarmActivation(benchmark::State& state)
{
    auto& env = environment();
    env.coldState();
    env.runSetup();
    for (auto _ : state)
        env.runSetup();
}
BENCHMARK(BM_WarmActivation)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
