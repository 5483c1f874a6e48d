// Gradient evaluation: colour and alpha keys apart, ends held, blend and fixed modes, key order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/effects/Gradient.h"
#include "engine/testing/Matchers.h"

namespace easel {
namespace {

using testing::Near;

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// At 0.4 the colour is halfway from red to blue while alpha is 0.8 of the way from 1 to 0.2,
// giving 0.36. The times -3 and 7 lie outside the keys and take the end values.
TEST(GradientTest, EvaluatesColourAndAlphaKeysSeparately) {
    // Colour keys at 0.2 / 0.6, alpha keys at 0 / 0.5 / 1: the two sets interpolate independently.
    const Gradient g({{kRed, 0.2f}, {kBlue, 0.6f}}, {{1.f, 0.f}, {0.2f, 0.5f}, {0.6f, 1.f}});
    struct Case {
        float t;
        Color expected;
    };
    for (const Case& c :
         {Case{0.f, {1, 0, 0, 1}}, Case{0.2f, {1, 0, 0, 0.68f}}, Case{0.4f, {0.5f, 0, 0.5f, 0.36f}},
          Case{0.5f, {0.25f, 0, 0.75f, 0.2f}}, Case{0.6f, {0, 0, 1, 0.28f}}, Case{1.f, {0, 0, 1, 0.6f}},
          Case{-3.f, {1, 0, 0, 1}}, Case{7.f, {0, 0, 1, 0.6f}}}) {
        EXPECT_TRUE(Near(g.Evaluate(c.t), c.expected)) << "t = " << c.t;
    }
}

// Inside a span the later key wins, so 0.25 gives green, and a time exactly on a key takes that
// key. Alpha has keys at 0 and 1 alone, so it drops to 0 as soon as t leaves 0.
TEST(GradientTest, FixedModeTakesTheKeyThatEndsEachSpan) {
    Gradient g({{kRed, 0.f}, {kGreen, 0.5f}, {kBlue, 1.f}}, {{1.f, 0.f}, {0.f, 1.f}}, GradientMode::Fixed);
    EXPECT_TRUE(Near(g.Evaluate(0.f), kRed));
    EXPECT_TRUE(Near(g.Evaluate(0.25f), kGreen.WithAlpha(0.f)));
    EXPECT_TRUE(Near(g.Evaluate(0.5f), kGreen.WithAlpha(0.f)));
    EXPECT_TRUE(Near(g.Evaluate(0.75f), kBlue.WithAlpha(0.f)));
}

TEST(GradientTest, SortsKeysDropsBadTimesAndDefaultsToOpaqueWhite) {
    EXPECT_TRUE(Near(Gradient().Evaluate(0.3f), Color::white()));
    EXPECT_TRUE(Near(Gradient({}, {{0.5f, 0.f}}).Evaluate(0.9f), Color::white().WithAlpha(0.5f)));

    LogCapture log;
    // The keys come in reverse order with a NAN between them. Once that key is dropped and the
    // rest are sorted, 0.5 is midway from red to blue, and the empty alpha set counts as opaque.
    const Gradient g({{kBlue, 1.f}, {kGreen, NAN}, {kRed, 0.f}}, {});
    EXPECT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 1);
    EXPECT_TRUE(Near(g.Evaluate(0.5f), {0.5f, 0.f, 0.5f, 1.f}));
    EXPECT_TRUE(Near(g.Evaluate(NAN), kRed));
}

}  // namespace
}  // namespace easel
