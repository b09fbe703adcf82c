#pragma once

#include <functional>

namespace platform::ui {

// Reads the system's font configuration (fontconfig's rules and font caches, the largest
// single item of a cold start) on a worker thread while the process starts, so the main
// thread's first font query finds it read. fontconfig reads a configuration in every
// thread that finds none yet and keeps one: a query that did not wait would read it a
// second time. So every font query of ours waits for the worker first (waitUntilLoaded()).
//
// One loader at a time, made at the top of main; it waits for the worker when it goes, so
// the worker never outlives main.
class FontConfigurationLoader {
public:
    using Load = std::function<void()>;

    // Waits for the worker when it goes.
    class [[nodiscard]] Wait {
    public:
        Wait() = default;
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;
    };

    explicit FontConfigurationLoader(Load load = loadSystemConfiguration);
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    // Hands the worker one more step, run after the load: filling Qt's font database once
    // the application object exists, say. Left out when a wait has already ended the
    // worker. The answer waits for the worker when it goes; kept after what the step uses
    // is made, it goes before that.
    Wait continueWith(Load step) const;

    // Returns once the worker (its load and any step handed over) has ended, at once when
    // none is under way or on the worker itself. What the worker did is then seen by the
    // caller. Any thread may call it.
    static void waitUntilLoaded();

    // fontconfig's own first-use initialisation, as Qt's font database would do it.
    static void loadSystemConfiguration();
};

} // namespace platform::ui
