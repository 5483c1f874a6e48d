/*
 * Tests tween::Evaluate in three ways. Every curve is checked for exact end points, clamping and
 * finite values between them; chosen curves are compared with values worked out from their
 * formulas; and Back and Elastic are sampled finely to see how far they leave the range from 0 to
 * 1. A last test covers an enum value that names no curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace easel {
namespace {

// Kept by hand: a curve added to Ease escapes the end point test until it is listed here too.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const Ease e : kAll) {
        // The number in a failure message is the curve's position in Ease, counted from 0.
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison is meant here, since the curves promise their end points without
        // rounding error.
        EXPECT_EQ(tween::Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(tween::Evaluate(e, 1.f), 1.f);
        // Outside [0, 1] the progress is clamped: no curve runs off past its ends.
        EXPECT_EQ(tween::Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(tween::Evaluate(e, 2.f), 1.f);
        for (int i = 1; i < 100; ++i)
            EXPECT_TRUE(std::isfinite(tween::Evaluate(e, static_cast<float>(i) / 100)));
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the power -5 =
    // 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 1.f / 2.75f,
         1.f},  // first touch down                 {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Unlike the end points, inner values pass through float arithmetic and need a tolerance.
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackOvershootsAndElasticRings) {
    // Each start value lies on the near side of the expected extreme, so the sampled values must
    // move it.
    float outBackPeak = 0.f, inBackLow = 1.f, outElasticPeak = 0.f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000;
        outBackPeak = std::max(outBackPeak, tween::Evaluate(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, tween::Evaluate(Ease::InBack, t));
        outElasticPeak = std::max(outElasticPeak, tween::Evaluate(Ease::OutElastic, t));
    }
    // Overshoot 1.70158 peaks about 10 % past the end (and InBack as far before the start).
    EXPECT_NEAR(outBackPeak, 1.1f, 0.005f);
    // InBack mirrors OutBack, so its dip below 0 is as deep as the other's rise above 1.
    EXPECT_NEAR(inBackLow, -0.1f, 0.005f);
    EXPECT_GT(outElasticPeak, 1.2f);
}

TEST(EaseTest, AValueOutsideTheEnumerationPlaysLinear) {
    // Getting t back tells Linear from the other curves: InQuad would give 0.0625 here.
    EXPECT_EQ(tween::Evaluate(static_cast<Ease>(999), 0.25f), 0.25f);
}

}  // namespace
}  // namespace easel
