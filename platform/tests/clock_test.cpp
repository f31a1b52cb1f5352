#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock/clock.h"

namespace vant {
namespace {

TEST(Clock, FixedClockAnswersWhatTheTestSets) {
    FixedClock fixed;
    clock_source = &fixed;
    EXPECT_EQ(clock_source->now_days(), 46368.5);
    fixed.ms = 300;
    EXPECT_EQ(clock_source->milliseconds(), 300u);
    clock_source = nullptr;
}

TEST(Clock, SteadyClockNeverGoesBackAndKnowsToday) {
    SteadyClock clock;
    uint32_t a = clock.milliseconds();
    uint32_t b = clock.milliseconds();
    EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
    // 25569 is 1 January 1970 as a day count; local time is within a day of UTC.
    double utc_days = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
    EXPECT_NEAR(clock.now_days(), utc_days, 1.0);
}

}  // namespace
}  // namespace vant
