/*
 * Checks how a playback ring turns time and duration into a progress between 0 and 1. A clock
 * moved by hand stands for real waiting, so refreshes come exactly when the test asks for them.
 */
#include "ui/PlaybackProgressControl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using platform::ui::PlaybackProgressControl;

namespace {
// Supplies the time a test sets and counts the queries; the counter is mutable because the query
// is const.
struct Position : platform::ui::PlaybackProgressDataProvider {
    double seconds = 0;
    mutable int asked = 0;
    double currentTime() const override
    {
        ++asked;
        return seconds;
    }
};
} // namespace

TEST(PlaybackProgressControl, PlayingReReadsTheTimeOnTheClockAndPausingFreezesTheRing)
{
    testsupport::TemporaryHome home(true);
    PlaybackProgressControl control(QRectF(0, 0, 40, 40));
    Position position;
    control.setDataProvider(&position);
    control.setDuration(30);

    control.setPlaying(true);
    position.seconds = 3;
    // One interval triggers one re-read: 3 of 30 seconds gives 0.1, and later 15 gives 0.5.
    home.clock().advance(PlaybackProgressControl::kRefreshInterval);
    EXPECT_DOUBLE_EQ(control.currentTime(), 3);
    EXPECT_DOUBLE_EQ(control.progress(), 0.1);
    position.seconds = 15;
    home.clock().advance(PlaybackProgressControl::kRefreshInterval);
    EXPECT_DOUBLE_EQ(control.progress(), 0.5);

    control.setPlaying(false);
    EXPECT_FALSE(control.isRefreshing());
    // Noted after pausing, so a query made by the pause itself would not count against the ring.
    const int asked = position.asked;
    position.seconds = 20;
    home.clock().advance(5);
    EXPECT_EQ(position.asked, asked) << "a paused ring asks nothing";
    EXPECT_DOUBLE_EQ(control.progress(), 0.5);
}

TEST(PlaybackProgressControl, UnknownTimesAndDurationsDrawNoArc)
{
    PlaybackProgressControl control;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero or unknown durations and unknown or negative times give 0; 60 of 30 is held at 1; 7.5
    // of 30 gives 0.25.
    const struct {
        double duration;
        double time;
        double progress;
    } cases[] = {{0, 5, 0}, {nan, 5, 0}, {30, nan, 0}, {30, -1, 0}, {30, 60, 1}, {30, 7.5, 0.25}};
    for (const auto& c : cases) {
        control.setDuration(c.duration);
        control.setCurrentTime(c.time);
        EXPECT_DOUBLE_EQ(control.progress(), c.progress) << c.duration << " " << c.time;
    }
}
