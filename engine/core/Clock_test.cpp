// The wall clock following the engine clock.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/Guards.h"

namespace easel {
namespace {

TEST(ClockTest, WallClockFollowsTheVirtualClock) {
    const testing::ScopedReset time(&Time::Reset);
    const testing::ScopedReset realTime(&Clock::UseRealTime);
    Clock::FollowEngineClock(*DateTime::ParseIso("2026-12-31T23:59:00"));
    // 7200 frames of 1/60 s make 120 seconds, enough to cross midnight and the year.
    for (int i = 0; i < 120 * 60; ++i) Time::BeginFrame(1.0 / 60);
    // AddSeconds rounds to whole milliseconds, which absorbs tiny floating-point error in the sum.
    EXPECT_EQ(Clock::Now().ToIsoString(), "2027-01-01T00:01:00");
}

}  // namespace
}  // namespace easel
