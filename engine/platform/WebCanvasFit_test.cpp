#include "engine/platform/WebCanvasFit.h"

#include <limits>

#include <gtest/gtest.h>

namespace easel {
namespace {

TEST(WebCanvasFit, DrawsAtThePixelRatioButNeverMoreThanAFullHdPortraitImage) {
    struct Case {
        glm::dvec2 css;
        double ratio;
        glm::ivec2 pixels;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{540, 960}, 1.0, {540, 960}},      // a desktop window at 1:1
        {{360, 640}, 3.0, {1080, 1920}},    // exactly the cap
        {{412, 915}, 2.625, {966, 2145}},   // a tall phone: scaled down to the cap, aspect kept
        {{1920, 1080}, 2.0, {1920, 1080}},  // a landscape monitor: the same number of pixels
        {{540, 960}, 0.0, {540, 960}},      // no usable ratio: 1
        {{540, 960}, nan, {540, 960}},     {{0, 960}, 2.0, {0, 0}},  // no size yet
        {{nan, 960}, 1.0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.css.x << "x" << c.css.y << " @" << c.ratio);
        const glm::ivec2 pixels = WebCanvasPixels(c.css, c.ratio);
        EXPECT_EQ(pixels, c.pixels);
        EXPECT_LE(static_cast<double>(pixels.x) * pixels.y, kWebMaxCanvasPixels);
    }
}

}  // namespace
}  // namespace easel
