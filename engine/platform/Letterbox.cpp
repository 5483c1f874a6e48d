#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace easel {

Letterbox Letterbox::Fit(glm::ivec2 drawable, glm::ivec2 render) {
    if (drawable.x <= 0 || drawable.y <= 0 || render.x <= 0 || render.y <= 0) return {};
    const double scale =
        std::min(static_cast<double>(drawable.x) / render.x, static_cast<double>(drawable.y) / render.y);
    // The side that limits the scale fills the drawable exactly; the other is rounded, never past the edge.
    const int w = std::clamp(static_cast<int>(std::lround(render.x * scale)), 1, drawable.x);
    const int h = std::clamp(static_cast<int>(std::lround(render.y * scale)), 1, drawable.y);
    return {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
}

glm::vec2 WindowToRenderPoint(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                              glm::ivec2 renderSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return glm::vec2(0.f);
    const Letterbox box = Letterbox::Fit(drawableSize, renderSize);
    if (box.width <= 0 || box.height <= 0) return glm::vec2(0.f);
    // Window points → drawable pixels, flipped so y grows upwards like the letterbox rectangle.
    const double px = static_cast<double>(windowPoint.x) * drawableSize.x / windowSize.x;
    const double py = drawableSize.y - static_cast<double>(windowPoint.y) * drawableSize.y / windowSize.y;
    return {static_cast<float>((px - box.x) * renderSize.x / box.width),
            static_cast<float>((py - box.y) * renderSize.y / box.height)};
}

}  // namespace easel
