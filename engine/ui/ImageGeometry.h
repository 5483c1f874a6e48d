#pragma once
// ImageGeometry: the shape an Image covers inside its rect, as points in 0..1 of the rect (which are also
// its texture coordinates over the sprite) and triangles. Filled images keep the part fillAmount says:
// Horizontal from the left (origin 0) or right (1), Vertical from the bottom (0) or top (1); radial fills
// sweep a sector about their origin: Radial90 about a corner (0 bottom left, 1 top left, 2 top right, 3
// bottom right), Radial180 about the middle of an edge (0 bottom, 1 left, 2 top, 3 right), Radial360 about
// the centre starting at an edge (0 bottom, 1 right, 2 top, 3 left), clockwise unless told otherwise.
// Angles are measured in the rect's own 0..1 square, so a wide rect's corners sit at 45°.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace easel {

class ImageGeometry {
public:
    std::vector<glm::vec2> points;
    std::vector<std::uint32_t> indices;

    static ImageGeometry Simple();
    static ImageGeometry Filled(Image::FillMethod method, int origin, bool clockwise, float amount);

    // The covered area as a fraction of the rect (tests and sanity checks).
    float Area() const;
};

}  // namespace easel
