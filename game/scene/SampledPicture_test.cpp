// Painted pictures: the fast painter keeps to the every-sample reference on hard edges, sharp corners, thin
// rings, gradients and soft shadows, including every picture of the boss overlay; textures are shared per
// name and painted only when read.
#include "game/scene/SampledPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/scene/BossOverlayTemplate.h"

namespace Corvane {
namespace {

using easel::Color;
using glm::vec2;

struct Difference {
    int largest = 0;  // in 8-bit steps, over every channel
    double mean = 0;  // per channel
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {255, 255};
    long long total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Colour under zero alpha is not seen; compare it weighted by alpha.
        const std::size_t pixel = i - i % 4;
        int diff = std::abs(int{a[i]} - int{b[i]});
        if (i % 4 != 3) diff = diff * std::max(a[pixel + 3], b[pixel + 3]) / 255;
        d.largest = std::max(d.largest, diff);
        total += diff;
    }
    d.mean = static_cast<double>(total) / static_cast<double>(a.size());
    return d;
}

float Box(vec2 p, vec2 half) {
    const vec2 q = glm::abs(p) - half;
    return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f);
}

TEST(SampledPicture, TheFastPainterKeepsToEverySampleOnEdgesCornersRingsAndGradients) {
    struct Case {
        const char* name;
        int width, height;
        SampledPicture::ColorAt color;
    };
    const Case cases[] = {
        {"disc", 61, 61, [](vec2 p) { return glm::length(p) <= 23.3f ? Color::white() : Color::clear(); }},
        {"diamond tips", 64, 48,
         [](vec2 p) {
             return std::abs(p.x - 0.3f) + std::abs(p.y + 0.2f) <= 11.f ? Color::white() : Color::clear();
         }},
        {"thin ring", 80, 80,
         [](vec2 p) {
             const float d = std::abs(glm::length(p) - 30.f);
             return d <= 0.6f ? Color(1.f, 0.4f, 0.5f, 1.f) : Color::clear();
         }},
        {"gradient with a faint disc", 90, 120,
         [](vec2 p) {
             Color c{0.9f + p.y / 1200.f, 0.8f, 1.f - p.y / 900.f, 1.f};
             if (glm::length(p - vec2(10.f, 5.f)) <= 20.f) c.g += 0.03f;
             return c;
         }},
        {"soft shadow under a box", 120, 70,
         [](vec2 p) {
             const float d = Box(p, {40.f, 15.f});
             if (d <= 0.f) return Color(1.f, 0.4f, 0.5f, 1.f);
             const float s = 1.f - std::clamp(d / 20.f, 0.f, 1.f);
             return Color(0.1f, 0.06f, 0.2f, 0.35f * s * s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Difference d = Compare(SampledPicture::Paint(c.width, c.height, c.color),
                                     SampledPicture::PaintEverySample(c.width, c.height, c.color));
        EXPECT_LE(d.largest, 2);
        EXPECT_LT(d.mean, 0.05);
    }
}

TEST(SampledPicture, EveryPictureOfTheBossOverlayLooksAsPaintedFromEverySample) {
    int compared = 0;
    for (const auto& texture : BossOverlayTemplate::Pictures()) {
        SCOPED_TRACE(texture->path());
        const std::vector<std::uint8_t> reference = SampledPicture::PaintEverySample(*texture);
        if (reference.empty()) continue;  // a house-ad picture, painted by its own code
        const Difference d = Compare(texture->pixels(), reference);
        EXPECT_LE(d.largest, 2);
        EXPECT_LT(d.mean, 0.05);
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

TEST(SampledPicture, ATextureIsSharedPerNameAndPaintedOnlyWhenRead) {
    static int painted = 0;  // the colour function outlives the test in the shared registry
    const auto first = SampledPicture::Make("Test/Shared", 8, 4, [](vec2) {
        ++painted;
        return Color::white();
    });
    const auto again = SampledPicture::Make("Test/Shared", 16, 16, [](vec2) { return Color::clear(); });
    EXPECT_EQ(first, again);
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(first->reloadable());
    ASSERT_EQ(first->pixels().size(), 8u * 4u * 4u);
    EXPECT_GT(painted, 0);
    EXPECT_EQ(first->GetPixel(3, 2).a, 1.f);
}

}  // namespace
}  // namespace Corvane
