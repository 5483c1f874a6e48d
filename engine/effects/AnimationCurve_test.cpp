// AnimationCurve: Hermite segments with their tangents, ends held, bad keys refused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/effects/AnimationCurve.h"

namespace easel {
namespace {

// Five samples along the line check it between its keys as well as on them, because tangents that
// don't match the slope of -0.5 would bend it while still meeting both keys.
TEST(AnimationCurveTest, LinearAndEaseCurvesPassThroughTheirKeysAndHoldTheEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0.f, 1.f, 2.f, 0.f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    for (const float t : {0.f, 0.3f, 1.f, 1.5f, 2.f})
        EXPECT_NEAR(line.Evaluate(t), 1.f - t / 2.f, 1e-5f) << t;
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 1.f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.f), 0.f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    // With zero tangents the segment is 3t² - 2t³, so t = 0.1 gives 0.028 and t = 0.9 gives 0.972.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "flat start";
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f) << "flat end";
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSortedAndNonFiniteOnesRefused) {
    LogCapture log;
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(0.5f), 0.f) << "empty";
    c.AddKey({1.f, 3.f, 0.f, 0.f});
    c.AddKey({0.f, 1.f, 0.f, 0.f});
    c.AddKey({0.5f, NAN, 0.f, 0.f});
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(c.keys()[0].time, 0.f);
    // The sorted keys (0, 1) and (1, 3) have flat tangents, so half-way reads their mean, 2.
    EXPECT_NEAR(c.Evaluate(0.5f), 2.f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 1);
}

}  // namespace
}  // namespace easel
