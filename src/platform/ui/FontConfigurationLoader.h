#pragma once

#include <functional>

namespace platform::ui {

// Reads the system's font configuration (fontconfig's rules and font caches, the largest
// single piece of a cold start) on a worker thread while the process starts, so the main
// thread's first font query finds it read. fontconfig reads a configuration in every
// thread that finds none yet and keeps one: a query that did not wait would read it a
// second time. So every font query of ours waits for the load first (waitUntilLoaded()).
//
// One loader at a time, made at the top of main; it waits for the load when it goes, so
// the worker never outlives main.
class FontConfigurationLoader {
public:
    using Load = std::function<void()>;

    explicit FontConfigurationLoader(Load load = loadSystemConfiguration);
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    // Returns once the load a loader started has ended, at once when none is under way.
    // What the load did is then seen by the caller. Any thread may call it.
    static void waitUntilLoaded();

    // fontconfig's own first-use initialisation, as Qt's font database would do it.
    static void loadSystemConfiguration();
};

} // namespace platform::ui
