/*
 * Pins the process-wide clock to a known instant, moves it by hand and then hands it back to real
 * time.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace std::chrono;

TEST(ClockTest, OverrideFixesUtcAndLocalUntilRestored) {
    TimePoint t = system_clock::from_time_t(1798000000);  // 2026-12-23 ~
    Clock::Override(t, hours(2));
    EXPECT_EQ(Clock::UtcNow(), t);
    EXPECT_EQ(Clock::LocalNow(), t + hours(2));
    Clock::Advance(milliseconds(1500));
    EXPECT_EQ(Clock::UtcNow(), t + milliseconds(1500));
    EXPECT_EQ(Clock::CompactUtcStamp(t), "20261223T042640Z");
    Clock::Restore();
    // Real time may well be before t, so this allows a year's slack.
    EXPECT_GT(Clock::UtcNow(), t - hours(24 * 365));
}
