#include "ui/FontConfigurationLoader.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::ui {

namespace {

// The worker and the one waiting for it to end.
std::mutex& joinMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::thread& worker()
{
    static std::thread thread;
    return thread;
}

// What the worker does after its load, or that it is to end.
struct Next {
    std::mutex mutex;
    std::condition_variable changed;
    FontConfigurationLoader::Load step;
    bool ended = false;
};

Next& next()
{
    static Next state;
    return state;
}

// Set while the worker may still run; lets every later query pass without a lock.
std::atomic<bool> workerRunning{false};

thread_local bool onWorker = false;

void runWorker(const FontConfigurationLoader::Load& load)
{
    onWorker = true;
    load();
    FontConfigurationLoader::Load step;
    {
        std::unique_lock lock(next().mutex);
        next().changed.wait(lock, [] { return next().step || next().ended; });
        step = std::move(next().step);
        next().ended = true;
    }
    if (step)
        step();
}

} // namespace

FontConfigurationLoader::Wait::~Wait() { waitUntilLoaded(); }

FontConfigurationLoader::FontConfigurationLoader(Load load)
{
    std::lock_guard lock(joinMutex());
    Q_ASSERT_X(!worker().joinable(), "FontConfigurationLoader", "one loader at a time");
    {
        std::lock_guard nextLock(next().mutex);
        next().step = nullptr;
        next().ended = false;
    }
    worker() = std::thread(runWorker, std::move(load));
    workerRunning.store(true, std::memory_order_release);
}

FontConfigurationLoader::~FontConfigurationLoader() { waitUntilLoaded(); }

FontConfigurationLoader::Wait FontConfigurationLoader::continueWith(Load step) const
{
    {
        std::lock_guard lock(next().mutex);
        Q_ASSERT_X(!next().step, "FontConfigurationLoader::continueWith", "one step");
        if (!next().ended)
            next().step = std::move(step);
    }
    next().changed.notify_all();
    return {};
}

void FontConfigurationLoader::waitUntilLoaded()
{
    if (onWorker || !workerRunning.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(joinMutex());
    {
        // A step not handed over by now is not taken.
        std::lock_guard nextLock(next().mutex);
        next().ended = true;
    }
    next().changed.notify_all();
    // The join makes the worker's writes visible here; the release store passes them on
    // to threads that later see no worker running.
    if (worker().joinable())
        worker().join();
    workerRunning.store(false, std::memory_order_release);
}

void FontConfigurationLoader::loadSystemConfiguration() { FcInit(); }

} // namespace platform::ui
