/*
 * Checks the handler that reports an exception nobody caught, first in a child process that ends
 * by it, then by installing and removing it in the test process itself.
 */
#include "foundation/UncaughtExceptionHandler.h"

#include <cstdio>
#include <stdexcept>

#include <gtest/gtest.h>

using platform::setUncaughtExceptionHandler;
using platform::uncaughtExceptionHandler;

namespace {

void reportToStderr(const QString& description, const QStringList& callStackSymbols)
{
    std::fprintf(stderr, "uncaught [%s] with %d frames\n", qPrintable(description), int(callStackSymbols.size()));
    std::fflush(stderr);
}

void throwRuntimeError() { throw std::runtime_error("the category tree is gone"); }
// An int has no what() text, so its report carries a fixed description instead.
void throwInt() { throw 42; }

// An exception leaving a noexcept function is never caught: the program terminates.
void runWithoutCatching(void (*work)()) noexcept { work(); }

TEST(UncaughtExceptionHandlerDeathTest, ReportsTheExceptionAndItsStackThenAborts)
{
    // This style runs the test program anew for the child, rather than going on from a bare fork,
    // which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        void (*thrower)();
        const char* expected;
    };
    for (const Case& c : {Case{throwRuntimeError, "uncaught \\[the category tree is gone\\] with [1-9][0-9]* frames"},
                          Case{throwInt, "uncaught \\[unknown exception\\] with [1-9][0-9]* frames"}}) {
        // The handler is installed within the child, so the test process keeps its own. The
        // pattern is matched against what the child wrote to stderr.
        EXPECT_DEATH(
            {
                setUncaughtExceptionHandler(reportToStderr);
                runWithoutCatching(c.thrower);
            },
            c.expected);
    }
}

TEST(UncaughtExceptionHandler, RemovingTheHandlerBringsBackThePreviousTerminateHandler)
{
    const std::terminate_handler before = std::get_terminate();
    setUncaughtExceptionHandler(reportToStderr);
    EXPECT_EQ(uncaughtExceptionHandler(), &reportToStderr);
    EXPECT_NE(std::get_terminate(), before);
    // If this second call saved the current terminate handler as the previous one, removal would
    // bring back the handler itself.
    setUncaughtExceptionHandler(reportToStderr);
    setUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(uncaughtExceptionHandler(), nullptr);
    EXPECT_EQ(std::get_terminate(), before) << "installing twice must not chain to itself";
}

} // namespace
