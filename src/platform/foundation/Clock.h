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
    TimerId schedule(double seconds, std::function<void()> work) override;
    void cancel(TimerId id) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A clock that only moves when told to; due calls run, in time order, inside advance().
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    QDateTime now() const override { return m_now; }
    TimerId schedule(double seconds, std::function<void()> work) override;
    void cancel(TimerId id) override;

    void advance(double seconds);
    void setNow(const QDateTime& now) { m_now = now; }
    std::size_t pendingCount() const { return m_pending.size(); }
    // Seconds until the earliest scheduled call is due; negative when none is.
    double secondsUntilNextDue() const;

private:
    struct Entry {
        TimerId id;
        std::function<void()> work;
    };
    QDateTime m_now;
    TimerId m_nextId = 1;
    std::multimap<qint64, Entry> m_pending; // due time in ms since epoch
};

// Seconds since 1970 of the current clock, for time arithmetic.
double nowSeconds();

} // namespace platform
