#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

// Every "now" and every delay of the app goes through the current clock, so tests swap
// in a VirtualClock and advance it instead of sleeping.
class Clock {
public:
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Milliseconds from some fixed start that only move forward, also when the wall clock
    // is set back: for animations and other durations.
    virtual qint64 elapsedMilliseconds() const = 0;
    double elapsedSeconds() const { return double(elapsedMilliseconds()) / 1000.0; }
    // Runs `work` on the main thread after `seconds`; never inside this call.
    virtual TimerId schedule(double seconds, std::function<void()> work) = 0;
    // Forgets a scheduled call; unknown or already fired ids are ignored.
    virtual void cancel(TimerId id) = 0;

    static Clock& current();
    // Installs a clock (nullptr restores the system clock); returns the one it replaced.
    static std::shared_ptr<Clock> setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;
    QDateTime now() const override;
    qint64 elapsedMilliseconds() const override;
    TimerId schedule(double seconds, std::function<void()> work) override;
    void cancel(TimerId id) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A clock that only moves when told to; due calls run, in time order, inside advance().
// Like a real timer, a call is due after its delay has elapsed, whatever setNow() does.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    QDateTime now() const override { return m_now; }
    // Moves with advance() only: setNow() is a wall clock set.
    qint64 elapsedMilliseconds() const override { return m_now.toMSecsSinceEpoch() + m_elapsedOffsetMs; }
    TimerId schedule(double seconds, std::function<void()> work) override;
    void cancel(TimerId id) override;

    void advance(double seconds);
    void setNow(const QDateTime& now)
    {
        m_elapsedOffsetMs += m_now.toMSecsSinceEpoch() - now.toMSecsSinceEpoch();
        m_now = now;
    }
    std::size_t pendingCount() const { return m_pending.size(); }
    // Seconds until the earliest scheduled call is due; negative when none is.
    double secondsUntilNextDue() const;

private:
    struct Entry {
        TimerId id;
        std::function<void()> work;
    };
    QDateTime m_now;
    qint64 m_elapsedOffsetMs = 0;
    TimerId m_nextId = 1;
    std::multimap<qint64, Entry> m_pending; // due time in elapsed ms
};

// The current clock's elapsed seconds, for durations (animations); not a date.
double nowSeconds();

} // namespace platform
