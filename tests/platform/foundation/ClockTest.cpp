/*
 * Checks handing work to the main queue, delays on the real and the virtual clock, and the
 * restartable timer. The main queue tests pump the event loop until the work has run. The others
 * make a TemporaryHome with a clock that the test moves through advance, so their delays are exact
 * and take no real waiting.
 */
#include "TestSupport.h"

#include "foundation/Clock.h"
#include "foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MainQueue, AsyncWorkNeverRunsInsideTheCallThatHandsItOver)
{
    bool ran = false;
    platform::dispatchMainAsync([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(testsupport::runUntil([&ran] { return ran; }));
}

TEST(MainQueue, DelaysUseTheRealClockWhenNoneIsInstalled)
{
    bool ran = false;
    platform::dispatchMainAfter(0.01, [&ran] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(testsupport::runUntil([&ran] { return ran; }));
}

TEST(VirtualClock, RunsDueWorkInTimeOrderAndMovesNow)
{
    testsupport::TemporaryHome home(true);
    const QDateTime start = home.clock().now();
    QStringList order;
    platform::dispatchMainAfter(2.0, [&] { order << "2s"; });
    const auto cancelled = platform::dispatchMainAfter(1.5, [&] { order << "cancelled"; });
    platform::dispatchMainAfter(1.0, [&] {
        order << "1s";
        // Scheduled when the clock stands at 1.0, so it is due at 1.5, inside the advance to 1.9.
        platform::dispatchMainAfter(0.5, [&] { order << "1.5s"; }); // due within the same advance
    });
    platform::cancelDispatch(cancelled);

    home.clock().advance(1.9);
    EXPECT_EQ(order, (QStringList{"1s", "1.5s"}));
    home.clock().advance(0.1);
    EXPECT_EQ(order, (QStringList{"1s", "1.5s", "2s"}));
    EXPECT_EQ(start.msecsTo(home.clock().now()), 2000);
    EXPECT_EQ(home.clock().pendingCount(), 0u);
}

TEST(VirtualClock, ADelayNoClockHoldsIsTheLongestOrNone)
{
    testsupport::TemporaryHome home(true);
    QStringList ran;
    platform::dispatchMainAfter(1e300, [&] { ran << "1e300"; });
    platform::dispatchMainAfter(std::numeric_limits<double>::infinity(), [&] { ran << "inf"; });
    platform::dispatchMainAfter(std::nan(""), [&] { ran << "nan"; });
    platform::dispatchMainAfter(-1e300, [&] { ran << "-1e300"; });
    // NaN and the negative delay count as zero, and both run in the order they were handed over.
    home.clock().advance(0);
    EXPECT_EQ(ran, (QStringList{"nan", "-1e300"})) << "no delay";
    home.clock().advance(1e12); // some 30,000 years
    EXPECT_EQ(ran.size(), 2) << "the longest delay";
    const QDateTime before = home.clock().now();
    // This step is itself cut to what the clock can hold, and it reaches the two longest delays: 2
    // + 2 = 4.
    home.clock().advance(1e300);
    EXPECT_EQ(ran.size(), 4);
    EXPECT_GT(home.clock().now(), before);


    // The real clock's timers take the same road: the longest wait, not an instant one.
    platform::SystemClock real;
    const auto id = real.schedule(1e300, [&] { ran << "real"; });
    testsupport::drainEvents();
    testsupport::drainEvents();
    EXPECT_EQ(ran.size(), 4);
    real.cancel(id);
}

TEST(Timer, RestartPostponesStopCancelsAndRepeatsKeepFiring)
{
    testsupport::TemporaryHome home(true);
    int fired = 0;
    platform::Timer timer;
    timer.start(1.0, [&] { ++fired; });
    home.clock().advance(0.8);
    timer.start(1.0, [&] { ++fired; }); // typing again restarts the delay
    // The restart at 0.8 moved the due time to 1.8, so nothing fires at 1.6 and the next 0.2
    // brings it.
    home.clock().advance(0.8);
    EXPECT_EQ(fired, 0);
    home.clock().advance(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());

    timer.start(1.0, [&] { ++fired; }, true);
    // Fires after 1, 2 and 3 seconds, which on top of the single shot makes 1 + 3 = 4.
    home.clock().advance(3.0);
    EXPECT_EQ(fired, 4);
    timer.stop();
    home.clock().advance(3.0);
    EXPECT_EQ(fired, 4);
}
