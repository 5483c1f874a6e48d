#pragma once
// DeformableStrip: a subdivided strip (MeshFactory::Strip) whose vertices are moved from their rest places,
// as the tape's peel bends it. Positions are set per grid point; Apply() writes them into the mesh with
// fresh normals, so the renderer uploads the new shape once per frame at most.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace easel {

class DeformableStrip {
public:
    DeformableStrip(float width, float length, int columns, int rows);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The flat position of grid point (column, row); row 0 is v = 0.
    glm::vec3 RestPosition(int column, int row) const;
    glm::vec3 Position(int column, int row) const;
    // Out-of-range points are ignored.
    void SetPosition(int column, int row, const glm::vec3& position);
    // Every point back to its rest position.
    void Reset();
    void Apply();

private:
    std::size_t Index(int column, int row) const;
    bool Contains(int column, int row) const;

    int columns_, rows_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::vec3> rest_;
    std::vector<glm::vec3> current_;
};

}  // namespace easel
