#pragma once
// Mesh: triangles on the CPU — positions, normals, texture coordinates, vertex colours and one index list
// per submesh (material i of a renderer draws submesh i; extra materials draw the last one again). The
// renderer uploads it to the GPU and again whenever version() changes, so deforming a mesh is writing new
// vertices into it.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace easel {

struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    std::size_t vertexCount() const { return vertices_.size(); }

    // Setting vertices keeps the other attributes when their count still matches; otherwise they are reset
    // to defaults: normals (0, 0, -1) (towards a camera looking along +z), uv (0, 0), colours white.
    void SetVertices(std::vector<glm::vec3> vertices);
    // Attribute lists of another length than the vertices are logged and ignored.
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUV(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> colors);

    int submeshCount() const { return static_cast<int>(submeshes_.size()); }
    const std::vector<std::uint32_t>& GetIndices(int submesh) const;
    // Indices of triangles; an index past the vertices or a count not a multiple of 3 is logged and the
    // submesh left as it was.
    void SetIndices(std::vector<std::uint32_t> indices, int submesh = 0);
    std::size_t indexCount() const;

    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    // Bounds of the vertices (kept up to date by SetVertices).
    const Bounds& bounds() const { return bounds_; }

    std::uint64_t version() const { return version_; }

private:
    void RecalculateBounds();

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace easel
