#pragma once

// What every benchmark program shares: fixtures that end before main returns, and a
// console report of plain numbers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace bench {

// Keeps a fixture shared by several benchmarks until tearDownFixtures(), which main calls
// while Qt's application object and statics still exist: a fixture left to static
// destruction would end after them (a local backend, the bootstrap, the settings).
void keepUntilTearDown(std::shared_ptr<void> fixture, std::function<void()> forget);
// Ends the kept fixtures, the last made first.
void tearDownFixtures();

// The one T of the program, made on first use and ended by tearDownFixtures().
template <typename T>
T& sharedFixture()
{
    static T* instance = nullptr;
    if (!instance) {
        auto made = std::make_shared<T>();
        instance = made.get();
        keepUntilTearDown(std::move(made), [] { instance = nullptr; });
    }
    return *instance;
}

// Real time of the measured parts of a benchmark's loop, for counters per unit of work.
class Stopwatch {
public:
    void start() { m_started = std::chrono::steady_clock::now(); }
    void stop() { m_total += std::chrono::steady_clock::now() - m_started; }
    double microseconds() const { return std::chrono::duration<double, std::micro>(m_total).count(); }

private:
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::duration m_total{};
};

// The calling thread's processor time over the measured parts: for work spread over turns of
// the event loop that also wait for other threads (answers of the local backend), where real
// time would count the waits.
class ThreadCpuStopwatch {
public:
    void start() { m_started = now(); }
    void stop() { m_total += now() - m_started; }
    double microseconds() const { return m_total / 1e3; }

private:
    static double now();
    double m_started = 0;
    double m_total = 0;
};

// The console's table with every counter as a plain number (its unit is in its name),
// and colours only when the output is a terminal.
class PlainConsoleReporter : public benchmark::ConsoleReporter {
public:
    PlainConsoleReporter();

protected:
    void PrintRunData(const Run& run) override;
};

// A counter value without SI prefix or exponent: whole numbers as they are, others with
// at least four significant digits.
std::string plainNumber(double value);

// Runs the benchmarks the command line selects, reporting on the console with
// PlainConsoleReporter unless another format is asked for, then ends the fixtures.
// Returns the status for main.
int runBenchmarks(int argc, char** argv, PlainConsoleReporter* reporter = nullptr);

} // namespace bench
