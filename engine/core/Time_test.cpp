// The engine clock: scaled and clamped frame deltas.
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include "engine/testing/Guards.h"

namespace easel {
namespace {

TEST(TimeTest, DeltaIsScaledAndClampedToAThirdOfASecond) {
    const testing::ScopedReset time(&Time::Reset);
    Time::BeginFrame(1.0);  // a one-second hitch
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 3.f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.f);
    Time::setTimeScale(0.5f);
    Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 1.f / 3.f + 0.05f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace
}  // namespace easel
