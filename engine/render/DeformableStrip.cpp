/*
 * Keeps the strip's rest shape beside a current one that callers edit. Neither SetPosition() nor
 * Reset() touches the mesh; the change shows there after Apply().
 */
#include "engine/render/DeformableStrip.h"

#include <algorithm>

#include "engine/render/MeshFactory.h"

namespace easel {

// Members initialise in declaration order: clamped counts, then the mesh, then the copies taken
// from it.
DeformableStrip::DeformableStrip(float width, float length, int columns, int rows)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      mesh_(MeshFactory::Strip(width, length, columns_, rows_)),
      rest_(mesh_->vertices()),
      current_(rest_) {}

std::size_t DeformableStrip::Index(int column, int row) const {
    // A row holds columns_ + 1 points: with 4 columns, (2, 3) is 3 * 5 + 2 = 17.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
           static_cast<std::size_t>(column);
}

bool DeformableStrip::Contains(int column, int row) const {
    return column >= 0 && row >= 0 && column <= columns_ && row <= rows_;
}

glm::vec3 DeformableStrip::RestPosition(int column, int row) const {
    return Contains(column, row) ? rest_[Index(column, row)] : glm::vec3(0.f);
}

glm::vec3 DeformableStrip::Position(int column, int row) const {
    return Contains(column, row) ? current_[Index(column, row)] : glm::vec3(0.f);
}

void DeformableStrip::SetPosition(int column, int row, const glm::vec3& position) {
    if (Contains(column, row)) current_[Index(column, row)] = position;
}

void DeformableStrip::Reset() {
    current_ = rest_;
}

void DeformableStrip::Apply() {
    mesh_->SetVertices(current_);
    mesh_->RecalculateNormals();
}

}  // namespace easel
