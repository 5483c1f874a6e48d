#pragma once
// Where the render image (Screen::width() × height()) sits in the window: scaled to fit the drawable area,
// aspect kept, centred, with bars on the two sides that have room to spare. The renderer blits into this
// rectangle and the platform maps pointer positions back through it, so both agree to the pixel.
#include <glm/glm.hpp>

namespace easel {

struct Letterbox {
    // In drawable pixels, origin at the bottom left (as glViewport / glBlitFramebuffer take it).
    int x = 0, y = 0;
    int width = 0, height = 0;

    // A render or drawable size that is not positive gives an empty rectangle.
    static Letterbox Fit(glm::ivec2 drawableSize, glm::ivec2 renderSize);
};

// A window position (window points, origin top left, y down; continuous, so the centre of the mouse's point
// (x, y) is (x + 0.5, y + 0.5)) in render-resolution pixels (origin bottom left, y up). `drawableSize` is the
// window in pixels, larger than `windowSize` on high-DPI screens. Positions on the bars map outside
// [0, render size) rather than being clamped: a press there is not on the image. Degenerate sizes give (0,
// 0).
glm::vec2 WindowToRenderPoint(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                              glm::ivec2 renderSize);

}  // namespace easel
