#pragma once
// ImageGeometry: the shape an Image covers inside its rect, as points in 0..1 of the rect (which are also
// its texture coordinates over the sprite) and triangles. Filled images keep the part fillAmount says:
// Horizontal from the left (origin 0) or right (1), Vertical from the bottom (0) or top (1); radial fills
// sweep a sector about their origin: Radial90 about a corner (0 bottom left, 1 top left, 2 top right, 3
// bottom right), Radial180 about the middle of an edge (0 bottom, 1 left, 2 top, 3 right), Radial360 about
// the centre starting at an edge (0 bottom, 1 right, 2 top, 3 left), clockwise unless told otherwise.
// Angles are measured in the rect's own 0..1 square, so a wide rect's corners sit at 45°.
//
// Sliced and tiled images take the rect's size, the sprite's native size and its border (left, bottom,
// right, top) in canvas units. Sliced: nine parts, corners at their size, edges stretched along their
// length, the centre both ways (or left out); a rect narrower or lower than its two borders shrinks them in
// proportion. Tiled: the centre repeats from the bottom left at its native size, the last row and column cut
// short with their texture coordinates trimmed to match (never squashed); the edges repeat along their
// length in step with it, and the corners stay as in Sliced.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace easel {

class ImageGeometry {
public:
    // At most this many quads per tiled image: tiles too small for it are enlarged evenly until they fit.
    static constexpr int kMaxTiles = 4096;

    std::vector<glm::vec2> points;  // in 0..1 of the rect
    std::vector<glm::vec2> uv;      // in 0..1 of the sprite, one per point
    std::vector<std::uint32_t> indices;
    // Tiled: the tiles were enlarged to stay within the quad limit.
    bool clamped = false;

    static ImageGeometry Simple();
    static ImageGeometry Filled(Image::FillMethod method, int origin, bool clockwise, float amount);
    static ImageGeometry Sliced(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, bool fillCenter);
    static ImageGeometry Tiled(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, bool fillCenter,
                               int maxTiles = kMaxTiles);

    // The covered area as a fraction of the rect (tests and sanity checks).
    float Area() const;
};

}  // namespace easel
