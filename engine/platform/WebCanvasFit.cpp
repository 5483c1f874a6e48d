#include "engine/platform/WebCanvasFit.h"

#include <algorithm>
#include <cmath>

namespace easel {

glm::ivec2 WebCanvasPixels(glm::dvec2 cssSize, double devicePixelRatio) {
    if (!(cssSize.x >= 1.0) || !(cssSize.y >= 1.0) || !std::isfinite(cssSize.x) || !std::isfinite(cssSize.y))
        return {0, 0};
    double scale = devicePixelRatio > 0.0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    const double area = cssSize.x * cssSize.y * scale * scale;
    if (area > kWebMaxCanvasPixels) scale *= std::sqrt(kWebMaxCanvasPixels / area);
    // Rounded down, so the cap holds after rounding; never below one pixel a side.
    return {std::max(1, static_cast<int>(std::floor(cssSize.x * scale))),
            std::max(1, static_cast<int>(std::floor(cssSize.y * scale)))};
}

}  // namespace easel
