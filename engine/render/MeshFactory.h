#pragma once
// Procedural meshes. Faces are counter-clockwise as a camera sees their front (screen x right, y up); flat
// shapes lie in the xy plane facing -z (towards a camera on the -z side looking along +z) with uv (0, 0) at
// the bottom left and (1, 1) at the top right, so texture v runs up +y.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace easel {

class MeshFactory {
public:
    // A width × height rectangle centred on the origin.
    static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);
    // A box centred on the origin; each face has its own vertices (flat normals, uv 0..1 per face).
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.f));
    // A closed cylinder along y, centred on the origin. u runs around the side, v up it. At least 3 sides.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int sides = 24);
    // A simple polygon (either winding, no repeated closing point) in the xy plane extruded along z by
    // `depth` (centred on z = 0). Caps take uv from the polygon's bounding box. Degenerate or
    // self-intersecting outlines are logged; what could be triangulated is kept.
    static std::shared_ptr<Mesh> ExtrudedOutline(const std::vector<glm::vec2>& outline, float depth = 0.1f);
    // A width × length rectangle of columns × rows cells in the xy plane (length along y, so v follows the
    // strip), for deforming: vertex (column c, row r) is at index r * (columns + 1) + c.
    static std::shared_ptr<Mesh> Strip(float width, float length, int columns, int rows);

    // Triangle indices of a simple polygon by ear clipping (counter-clockwise output); empty when fewer
    // than three usable points.
    static std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& outline);
};

}  // namespace easel
