/*
 * Reports an uncaught exception to one process-wide handler, then aborts. Setting a handler hooks
 * the terminate function and keeps the one it displaced, which takes over when there is no
 * exception or no handler to call.
 */
#include "foundation/UncaughtExceptionHandler.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <execinfo.h>

namespace platform {

namespace {

// Atomic because a terminate on any thread reads it without the mutex, which only serialises
// installation.
std::atomic<UncaughtExceptionHandler> installedHandler{nullptr};
std::terminate_handler previousTerminateHandler = nullptr;
std::mutex installation;

QStringList callStackSymbols()
{
    void* frames[128];
    const int count = ::backtrace(frames, int(std::size(frames)));
    QStringList symbols;
    if (char** names = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            symbols << QString::fromLocal8Bit(names[i]);
        // One malloc'd block holds the array and its strings, so a single free releases both.
        std::free(names);
    }
    return symbols;
}

[[noreturn]] void terminateWithHandler()
{
    const std::exception_ptr exception = std::current_exception();
    const UncaughtExceptionHandler handler = installedHandler.load();
    if (exception && handler) {
        QString description = QStringLiteral("unknown exception");
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            description = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
        // Only one report, even when the handler itself throws and terminates again.
        installedHandler.store(nullptr);
        handler(description, callStackSymbols());
    } else if (previousTerminateHandler) {
        previousTerminateHandler();
    }
    // Reached when the handler or the previous terminate handler returns, as a terminate handler
    // must not return.
    std::abort();
}

} // namespace

void setUncaughtExceptionHandler(UncaughtExceptionHandler handler)
{
    const std::lock_guard lock(installation);
    // Hooking twice would save terminateWithHandler as its own predecessor, and it would then call
    // itself without end; while hooked, a new handler only replaces the pointer.
    const bool installed = std::get_terminate() == &terminateWithHandler;
    installedHandler.store(handler);
    if (handler && !installed) {
        previousTerminateHandler = std::set_terminate(&terminateWithHandler);
    } else if (!handler && installed) {
        std::set_terminate(previousTerminateHandler);
        previousTerminateHandler = nullptr;
    }
}

UncaughtExceptionHandler uncaughtExceptionHandler() { return installedHandler.load(); }

} // namespace platform
