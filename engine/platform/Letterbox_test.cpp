// The render image's place in the window and the pointer mapping through it: bars on either pair of sides,
// high-DPI scale, downscaled and upscaled render buffers, the y flip, and degenerate sizes.
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Matchers.h"

namespace easel {
namespace {

TEST(Letterbox, FitsCentredKeepingAspect) {
    struct Case {
        glm::ivec2 drawable, render;
        Letterbox expected;
    };
    const std::vector<Case> cases = {
        {{540, 960}, {540, 960}, {0, 0, 540, 960}},      // exact fit
        {{540, 960}, {540, 540}, {0, 210, 540, 540}},    // bars above and below
        {{960, 960}, {540, 960}, {210, 0, 540, 960}},    // bars left and right
        {{1080, 1920}, {540, 960}, {0, 0, 1080, 1920}},  // upscaled
        {{540, 960}, {1080, 1920}, {0, 0, 540, 960}},    // downscaled
        {{100, 100}, {1080, 1920}, {22, 0, 56, 100}},    // rounded, centred
        {{541, 960}, {540, 960}, {0, 0, 540, 960}},      // an odd spare pixel goes to the right
        {{0, 960}, {540, 960}, {}},                      // minimised window
        {{540, 960}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::Fit(c.drawable, c.render);
        SCOPED_TRACE(::testing::Message() << "drawable " << c.drawable.x << "x" << c.drawable.y << ", render "
                                          << c.render.x << "x" << c.render.y);
        EXPECT_EQ(b.x, c.expected.x);
        EXPECT_EQ(b.y, c.expected.y);
        EXPECT_EQ(b.width, c.expected.width);
        EXPECT_EQ(b.height, c.expected.height);
    }
}

TEST(Letterbox, MapsWindowPointsToRenderPixels) {
    struct Case {
        std::string name;
        glm::vec2 point;
        glm::ivec2 window, drawable, render;
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {"top-left corner flips to the top", {0, 0}, {540, 960}, {540, 960}, {540, 960}, {0, 960}},
        {"bottom-right corner", {540, 960}, {540, 960}, {540, 960}, {540, 960}, {540, 0}},
        {"mouse point centre", {100.5f, 200.5f}, {540, 960}, {540, 960}, {540, 960}, {100.5f, 759.5f}},
        // A square image with bars above and below (210 px each).
        {"top edge of a letterboxed image", {270, 210}, {540, 960}, {540, 960}, {540, 540}, {270, 540}},
        {"bottom edge of a letterboxed image", {270, 750}, {540, 960}, {540, 960}, {540, 540}, {270, 0}},
        {"on the top bar: above the image", {270, 100}, {540, 960}, {540, 960}, {540, 540}, {270, 650}},
        // A tall image in a square window: bars left and right (210 px each).
        {"left edge of a pillarboxed image", {210, 0}, {960, 960}, {960, 960}, {540, 960}, {0, 960}},
        {"right edge", {750, 960}, {960, 960}, {960, 960}, {540, 960}, {540, 0}},
        {"on the left bar: left of the image", {100, 480}, {960, 960}, {960, 960}, {540, 960}, {-110, 480}},
        // High DPI: two pixels per point.
        {"scale 2, full resolution", {100, 200}, {540, 960}, {1080, 1920}, {1080, 1920}, {200, 1520}},
        {"scale 2, half resolution", {100, 200}, {540, 960}, {1080, 1920}, {540, 960}, {100, 760}},
        {"scale 2 with bars", {270, 210}, {540, 960}, {1080, 1920}, {1080, 1080}, {540, 1080}},
        {"render buffer larger than the window",
         {270, 480},
         {540, 960},
         {540, 960},
         {1080, 1920},
         {540, 960}},
        {"no window size", {10, 10}, {0, 0}, {540, 960}, {540, 960}, {0, 0}},
        {"no render size", {10, 10}, {540, 960}, {540, 960}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 p = WindowToRenderPoint(c.point, c.window, c.drawable, c.render);
        testing::ExpectNear(p, c.expected, 1e-3f);
    }
}

}  // namespace
}  // namespace easel
