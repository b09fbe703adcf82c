#include "foundation/Clock.h"

#include "foundation/SharedInstance.h"
#include "foundation/VariantNumber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {

// Far enough for any delay, near enough that "now" plus it never overflows.
constexpr qint64 kLongestVirtualDelayMs = qint64(1) << 50;

// A delay in whole milliseconds, at most `limit`: none for NaN and negatives, the longest
// for anything longer (1e300 seconds).
qint64 delayMilliseconds(double seconds, qint64 limit)
{
    if (!(seconds > 0))
        return 0;
    return std::min(integerFromDouble(std::round(seconds * 1000.0)).value_or(limit), limit);
}

} // namespace

Clock& Clock::current() { return SharedInstance<Clock>::get(&makeShared<Clock, SystemClock>); }

std::shared_ptr<Clock> Clock::setCurrent(std::shared_ptr<Clock> clock)
{
    return SharedInstance<Clock>::replace(std::move(clock));
}

double nowSeconds() { return Clock::current().elapsedSeconds(); }

// One object of the main thread carries every timer: a timer is a Qt timer id on it, not
// an object of its own that is made, connected and deleted later for each delay.
struct SystemClock::Private final : QObject {
    struct Entry {
        TimerId id = 0;
        std::function<void()> work;
    };
    TimerId nextId = 1;
    QElapsedTimer sinceStart;
    std::unordered_map<int, Entry> byQtTimer;
    std::unordered_map<TimerId, int> qtTimerOf;

    void timerEvent(QTimerEvent* event) override
    {
        const int qtTimer = event->timerId();
        killTimer(qtTimer); // one shot
        auto found = byQtTimer.find(qtTimer);
        if (found == byQtTimer.end())
            return;
        auto work = std::move(found->second.work);
        qtTimerOf.erase(found->second.id);
        byQtTimer.erase(found);
        work();
    }
};

SystemClock::SystemClock() : d(std::make_unique<Private>())
{
    d->sinceStart.start();
    if (QCoreApplication::instance())
        d->moveToThread(QCoreApplication::instance()->thread());
}

SystemClock::~SystemClock()
{
    for (const auto& [qtTimer, entry] : d->byQtTimer)
        d->killTimer(qtTimer);
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::elapsedMilliseconds() const { return d->sinceStart.elapsed(); }

Clock::TimerId SystemClock::schedule(double seconds, std::function<void()> work)
{
    const TimerId id = d->nextId++;
    const int qtTimer
        = d->startTimer(int(delayMilliseconds(seconds, std::numeric_limits<int>::max())), Qt::PreciseTimer);
    if (qtTimer == 0)
        return id; // no event loop to run it in: it never comes, as a timer there would not
    d->byQtTimer.emplace(qtTimer, Private::Entry{id, std::move(work)});
    d->qtTimerOf.emplace(id, qtTimer);
    return id;
}

void SystemClock::cancel(TimerId id)
{
    auto found = d->qtTimerOf.find(id);
    if (found == d->qtTimerOf.end())
        return;
    d->killTimer(found->second);
    d->byQtTimer.erase(found->second);
    d->qtTimerOf.erase(found);
}

VirtualClock::VirtualClock(QDateTime start) : m_now(std::move(start)) {}

Clock::TimerId VirtualClock::schedule(double seconds, std::function<void()> work)
{
    const TimerId id = m_nextId++;
    // Due by the elapsed time, as a timer is: a wall clock set meanwhile does not move it.
    const qint64 due = elapsedMilliseconds() + delayMilliseconds(seconds, kLongestVirtualDelayMs);
    m_pending.emplace(due, Entry{id, std::move(work)});
    return id;
}

void VirtualClock::cancel(TimerId id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.id == id) {
            m_pending.erase(it);
            return;
        }
    }
}

double VirtualClock::secondsUntilNextDue() const
{
    if (m_pending.empty())
        return -1;
    return double(m_pending.begin()->first - elapsedMilliseconds()) / 1000.0;
}

void VirtualClock::advance(double seconds)
{
    const qint64 step = seconds < 0 ? -delayMilliseconds(-seconds, kLongestVirtualDelayMs)
                                    : delayMilliseconds(seconds, kLongestVirtualDelayMs);
    const qint64 target = elapsedMilliseconds() + step;
    // Work may schedule more work; anything due before the target still runs in this call.
    // (Work may also set the wall clock: the elapsed time is what moves on.)
    while (!m_pending.empty() && m_pending.begin()->first <= target) {
        auto first = m_pending.begin();
        m_now = QDateTime::fromMSecsSinceEpoch(first->first - m_elapsedOffsetMs, Qt::UTC);
        auto work = std::move(first->second.work);
        m_pending.erase(first);
        work();
    }
    m_now = QDateTime::fromMSecsSinceEpoch(target - m_elapsedOffsetMs, Qt::UTC);
}

} // namespace platform
