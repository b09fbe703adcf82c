#pragma once

#include "foundation/Clock.h"

#include <QPointer>
#include <functional>

namespace platform {

// The "main queue": work for the main thread's event loop. Work handed over here never
// runs inside the call that hands it over.
void dispatchMainAsync(std::function<void()> work);
// After everything already queued, the windows' pending drawing among it (which Qt queues
// at low priority): for work that may wait until the frame in hand is on screen.
void dispatchMainAfterDrawing(std::function<void()> work);
// After a delay in seconds, measured by the current clock.
Clock::TimerId dispatchMainAfter(double seconds, std::function<void()> work);
void cancelDispatch(Clock::TimerId id);

// A restartable timer on the current clock (search input delay, retries, a clock display).
class Timer {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(double seconds, std::function<void()> work, bool repeats = false);
    void stop();
    bool isActive() const { return m_id != 0; }

private:
    void arm();

    double m_interval = 0;
    bool m_repeats = false;
    std::function<void()> m_work;
    Clock::TimerId m_id = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
