#pragma once
// The engine's sample scene: what `pellimor` shows until the game scene exists. Paint layers at several
// "Upper" values with and without cut-out, tape, a scrolling frame, a blended background, particles, an
// animated peel, 3-D text, UI texts in Japanese, English and Chinese, a half-filled gauge, buttons, and a
// camera's render texture shown in a raw image.
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace pellimor::app {

void BuildSampleScene();

// Where the window test looks, in world units of the main camera (orthographic, 10 units tall).
struct SampleLayout {
    static constexpr glm::vec3 kPaintProbe{-1.0f, -1.6f, 3.9f};  // inside a stripe of the pink cut-out layer
    static constexpr glm::vec3 kTapeProbe{1.85f, -2.1f, 3.5f};  // tape outside its open circle, above "Upper"
    static constexpr glm::vec3 kBackgroundProbe{-2.7f, 1.0f, 8.f};
    static constexpr easel::Color kPaintColor{0.98f, 0.55f, 0.70f, 1.f};
    static constexpr easel::Color kBackgroundNormal{0.93f, 0.90f, 0.98f, 1.f};
    static constexpr easel::Color kBackgroundBoss{0.99f, 0.82f, 0.70f, 1.f};
    static constexpr float kBackgroundBlend = 0.35f;
};

}  // namespace pellimor::app
