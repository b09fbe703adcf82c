#include "ui/FontConfigurationLoader.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::ui {

namespace {

std::mutex& workerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by workerMutex().
std::thread& worker()
{
    static std::thread thread;
    return thread;
}

// Set while a load may still run; lets every later query pass without the mutex.
std::atomic<bool> loadPending{false};

} // namespace

FontConfigurationLoader::FontConfigurationLoader(Load load)
{
    std::lock_guard lock(workerMutex());
    Q_ASSERT_X(!worker().joinable(), "FontConfigurationLoader", "one loader at a time");
    worker() = std::thread(std::move(load));
    loadPending.store(true, std::memory_order_release);
}

FontConfigurationLoader::~FontConfigurationLoader() { waitUntilLoaded(); }

void FontConfigurationLoader::waitUntilLoaded()
{
    if (!loadPending.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(workerMutex());
    // The join makes the worker's writes visible here; the release store passes them on
    // to threads that later see no load pending.
    if (worker().joinable())
        worker().join();
    loadPending.store(false, std::memory_order_release);
}

void FontConfigurationLoader::loadSystemConfiguration() { FcInit(); }

} // namespace platform::ui
