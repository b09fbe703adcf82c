/*
 * Runs the registered benchmarks and prints their results as plain console rows, with counters
 * written as ordinary numbers. runBenchmarks() reads the output format, lets the library run
 * everything through the reporter, then ends the shared fixtures. Those sit in one list for the
 * whole process, filled through keepUntilTearDown() while benchmarks run and emptied by
 * tearDownFixtures(). A stopwatch clock counting the calling thread's processor time is here too.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace bench {

// Nanoseconds of processor time spent by the calling thread. Time asleep or waiting does not
// count, and two readings can only be compared if the same thread took them.
double ThreadCpuStopwatch::now()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1e9 + double(spent.tv_nsec);
}

namespace {

struct Kept {
    std::shared_ptr<void> fixture;
    std::function<void()> forget;
};

std::vector<Kept>& keptFixtures()
{
    static std::vector<Kept> kept;
    return kept;
}

const char* const kReset = "\033[m";
const char* const kGreen = "\033[0;32m";
const char* const kYellow = "\033[0;33m";
const char* const kCyan = "\033[0;36m";
const char* const kRed = "\033[0;31m";

std::string formatted(const char* format, auto... values)
{
    // snprintf cuts a longer text to 511 characters and still ends it properly.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The time in the run's unit, aligned on its decimal point as the library's console does.
std::string timeText(double value)
{
    if (value > 9999999999.0)
        return formatted("%1.4e", value);
    // The limits are tested before rounding: 5 gives 5.00 and 50 gives 50.0, but 9.999 still takes
    // two decimals and gives 10.00.
    return formatted(value < 1 ? "%10.3f" : value < 10 ? "%10.2f" : value < 100 ? "%10.1f" : "%10.0f", value);
}

const char* unitText(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kSecond:
        return "s";
    case benchmark::kMillisecond:
        return "ms";
    case benchmark::kMicrosecond:
        return "us";
    case benchmark::kNanosecond:
        break;
    }
    return "ns";
}

} // namespace

void keepUntilTearDown(std::shared_ptr<void> fixture, std::function<void()> forget)
{
    keptFixtures().push_back({std::move(fixture), std::move(forget)});
}

void tearDownFixtures()
{
    auto& kept = keptFixtures();
    while (!kept.empty()) {
        // Last kept, first released. The entry leaves the list before its callback runs, so a
        // fixture kept during the teardown is appended safely and released by a later turn of the
        // loop.
        Kept last = std::move(kept.back());
        kept.pop_back();
        if (last.forget)
            last.forget();
        last.fixture.reset();
    }
}

std::string plainNumber(double value)
{
    if (!std::isfinite(value))
        return formatted("%g", value);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return formatted("%.0f", value);
    // The power of ten sets the decimals, for about four significant digits: 0.01234 has magnitude
    // -2 and gets five decimals, 12345.6 has magnitude 4 and gets none, giving 12346.
    const int magnitude = value == 0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(3 - magnitude, 0, 9);
    std::string text = formatted("%.*f", decimals, value);
    // Without this test a rounded whole number would lose its own zeros: 12350 would become 1235.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// Colour codes go out only when standard output is a terminal, so redirected output stays plain
// text.
PlainConsoleReporter::PlainConsoleReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

void PlainConsoleReporter::PrintRunData(const Run& run)
{
    if (run.report_big_o || run.report_rms) {
        // Complexity rows keep the library's own layout.
        ConsoleReporter::PrintRunData(run);
        return;
    }
    std::ostream& out = GetOutputStream();
    const bool colour = output_options_ & OO_Color;
    const auto painted = [colour](const char* code, const std::string& text) {
        return colour ? code + text + kReset : text;
    };
    out << painted(kGreen, formatted("%-*s ", int(name_field_width_), run.benchmark_name().c_str()));
    // A failed run has no times worth showing, so its row ends with the message.
    if (run.error_occurred) {
        out << painted(kRed, "ERROR OCCURRED: '" + run.error_message + "'") << '\n';
        return;
    }
    const char* unit = unitText(run.time_unit);
    out << painted(kYellow, formatted("%s %-4s %s %-4s ", timeText(run.GetAdjustedRealTime()).c_str(), unit,
                                      timeText(run.GetAdjustedCPUTime()).c_str(), unit));
    out << painted(kCyan, formatted("%10lld", static_cast<long long>(run.iterations)));
    for (const auto& [name, counter] : run.counters)
        out << ' ' << name << '=' << plainNumber(counter.value);
    if (!run.report_label.empty())
        out << ' ' << run.report_label;
    out << '\n';
}

int runBenchmarks(int argc, char** argv, PlainConsoleReporter* reporter)
{
    // Another format (json, csv) is the library's to write.
    bool console = true;
    // Read before Initialize(), which takes the flags it knows out of argv. The 19 is the length
    // of the flag's prefix.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            console = false;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PlainConsoleReporter plain;
    // The caller's reporter counts only for console output; null falls back to the plain one.
    if (console)
        benchmark::RunSpecifiedBenchmarks(reporter ? reporter : &plain);
    else
        benchmark::RunSpecifiedBenchmarks();
    // Fixtures end here, before the return to main(), so objects that main() owns still exist
    // while they are destroyed.
    tearDownFixtures();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
