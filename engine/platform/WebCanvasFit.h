#pragma once
// How many pixels the web page's canvas draws: its size in CSS pixels times the device pixel ratio, scaled
// down (aspect kept) so that no screen renders more pixels than a 1080 × 1920 image, which a phone at a
// high pixel ratio would otherwise exceed several times over.
#include <glm/glm.hpp>

namespace easel {

inline constexpr double kWebMaxCanvasPixels = 1080.0 * 1920.0;

// The canvas's drawing-buffer size. A pixel ratio that is not a positive number counts as 1; an empty or
// invalid CSS size gives (0, 0), which the caller takes as "keep the last size".
glm::ivec2 WebCanvasPixels(glm::dvec2 cssSize, double devicePixelRatio);

}  // namespace easel
