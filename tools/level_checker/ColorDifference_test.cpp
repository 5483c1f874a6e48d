/*
 * Holds ToLab to reference values and DeltaE to what a distance must satisfy: zero for equal
 * colours, the same both ways round, 100 from black to white. One far pair and one near pair test
 * it on either side of the range between 2 and 20.
 */
#include "tools/level_checker/ColorDifference.h"

#include <gtest/gtest.h>

namespace Corvane::Tools {
namespace {

TEST(ColorDifferenceTest, LabOfReferenceColours) {
    struct Case {
        easel::Color color;
        double l, a, b;
    };
    // Reference CIELAB values of the sRGB primaries and the ends of the grey axis (D65).
    const Case cases[] = {
        {{1, 1, 1}, 100.0, 0.0, 0.0},       {{0, 0, 0}, 0.0, 0.0, 0.0},
        {{1, 0, 0}, 53.24, 80.09, 67.20},   {{0, 1, 0}, 87.73, -86.18, 83.18},
        {{0, 0, 1}, 32.30, 79.19, -107.86},
    };
    for (const Case& c : cases) {
        const auto lab = ColorDifference::ToLab(c.color);
        // The references are rounded to two decimals, so an exact match is not possible. The
        // streamed channels tell which colour of the table failed.
        EXPECT_NEAR(lab[0], c.l, 0.05) << c.color.r << " " << c.color.g << " " << c.color.b;
        EXPECT_NEAR(lab[1], c.a, 0.05) << c.color.r << " " << c.color.g << " " << c.color.b;
        EXPECT_NEAR(lab[2], c.b, 0.05) << c.color.r << " " << c.color.g << " " << c.color.b;
    }
}

TEST(ColorDifferenceTest, DistanceIsSymmetricZeroForEqualAndIgnoresAlpha) {
    const easel::Color pink{0xFD / 255.f, 0xE2 / 255.f, 0xE4 / 255.f};
    const easel::Color purple{0x9B / 255.f, 0x51 / 255.f, 0xE0 / 255.f};
    EXPECT_DOUBLE_EQ(ColorDifference::DeltaE(pink, pink), 0.0);
    EXPECT_NEAR(ColorDifference::DeltaE(easel::Color::white(), {0, 0, 0}), 100.0, 1e-3);
    EXPECT_DOUBLE_EQ(ColorDifference::DeltaE(pink, purple), ColorDifference::DeltaE(purple, pink));
    EXPECT_GT(ColorDifference::DeltaE(pink, purple), 20.0);
    // The channels are the same and only alpha is set to 0; the distance stays zero because ToLab
    // reads just r, g and b.
    EXPECT_DOUBLE_EQ(ColorDifference::DeltaE(purple, {purple.r, purple.g, purple.b, 0.f}), 0.0);
    // Two near-equal greys: far below what reads as a different colour.
    EXPECT_LT(ColorDifference::DeltaE({0.5f, 0.5f, 0.5f}, {0.51f, 0.5f, 0.5f}), 2.0);
}

}  // namespace
}  // namespace Corvane::Tools
