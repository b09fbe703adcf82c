#pragma once

// What the benchmarks of screens share: an offscreen widget application with the app's
// theme and a fresh, empty set of user settings (never the user's own), and a wait on
// events.
#include <functional>

namespace platform::ui {
class CollectionView;
}

namespace bench {

// Runs the registered benchmarks in such an application and returns the exit status.
int runScreenBenchmarks(int argc, char** argv);
// Runs `program` in such an application (a benchmark's child process) and returns its status.
int runScreenProgram(int argc, char** argv, const std::function<int()>& program);

// Runs events until the condition holds; false when it still does not after 20 s.
bool runUntil(const std::function<bool()>& condition);

// The cells a collection shows (made and not hidden): what a list keeps alive as it scrolls.
int liveCells(const platform::ui::CollectionView& collection);

} // namespace bench
