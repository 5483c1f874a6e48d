#pragma once
// BackgroundFill: when a camera's first draw is an untextured Background quad that covers the whole target,
// every pixel it writes is one colour, so the camera's clear can write that colour and the pass is skipped.
// A full-screen pass is the most expensive draw of a frame on a software rasteriser; a clear is nearly free.
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/DrawItem.h"

namespace easel {

class BackgroundFill {
public:
    // The colour `item` writes to every pixel of the target, or nothing when it may not be one colour, may
    // leave pixels uncovered, writes depth or blends. `viewProjection` is the camera's; width and height are
    // the target's in pixels. The caller must clear depth before the fill for it to stand in for the draw.
    static std::optional<Color> ColorOf(const DrawItem& item, const glm::mat4& viewProjection, int width,
                                        int height);

    // True when the item's two triangles cover the centre of every pixel of the target and stay inside the
    // depth range, so no fragment is clipped.
    static bool CoversTarget(const DrawItem& item, const glm::mat4& viewProjection, int width, int height);
};

}  // namespace easel
