/*
 * Stores a mesh's vertex attributes and per-submesh index lists, and derives normals and bounds
 * from them. Vertices have to come first, because the attribute and index setters check against
 * the current vertex count. A refused call logs and returns before it touches the data or
 * version_, so a version change means that something was stored or recalculated.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"

namespace easel {
namespace {

template <class T>
bool SameCount(const std::vector<T>& attribute, std::size_t vertexCount, const std::string& mesh,
               std::string_view what) {
    if (attribute.size() == vertexCount) return true;
    Debug::LogErrorf("Mesh '{}': {} {} for {} vertices; ignored", mesh, attribute.size(), what, vertexCount);
    return false;
}

}  // namespace

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    const std::size_t n = vertices_.size();
    // Each list is judged by itself: going from 4 to 6 vertices refills all three. Equal lengths
    // matter because RecalculateNormals writes normals_[i] for every vertex.
    if (normals_.size() != n) normals_.assign(n, glm::vec3(0.f, 0.f, -1.f));
    if (uv_.size() != n) uv_.assign(n, glm::vec2(0.f));
    if (colors_.size() != n) colors_.assign(n, glm::vec4(1.f));
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    if (!SameCount(normals, vertices_.size(), name_, "normals")) return;
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    if (!SameCount(uv, vertices_.size(), name_, "texture coordinates")) return;
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (!SameCount(colors, vertices_.size(), name_, "colours")) return;
    colors_ = std::move(colors);
    ++version_;
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int submesh) const {
    // The return type is a reference, so an unknown submesh needs an empty list that outlives the
    // call.
    static const std::vector<std::uint32_t> kNone;
    if (submesh < 0 || submesh >= submeshCount()) return kNone;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0 || submesh > 64) {
        Debug::LogErrorf("Mesh '{}': submesh {} is out of range; ignored", name_, submesh);
        return;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogErrorf("Mesh '{}': {} indices are not whole triangles; ignored", name_, indices.size());
        return;
    }
    // A mesh without vertices refuses any index. An empty list passes and so clears the submesh.
    const auto bad = std::find_if(indices.begin(), indices.end(),
                                  [n = vertices_.size()](std::uint32_t i) { return i >= n; });
    if (bad != indices.end()) {
        Debug::LogErrorf("Mesh '{}': index {} is past the {} vertices; ignored", name_, *bad,
                         vertices_.size());
        return;
    }
    // A gap is filled with empty submeshes: setting submesh 2 first makes 0 and 1 empty.
    if (static_cast<std::size_t>(submesh) >= submeshes_.size())
        submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    ++version_;
}

std::size_t Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

void Mesh::RecalculateNormals() {
    // Sums run over all submeshes, so a vertex shared by two of them is smoothed across the
    // border.
    std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0.f));
    for (const auto& indices : submeshes_) {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const glm::vec3& a = vertices_[indices[t]];
            const glm::vec3& b = vertices_[indices[t + 1]];
            const glm::vec3& c = vertices_[indices[t + 2]];
            // Unnormalised: larger triangles weigh more. Front faces wind counter-clockwise as the camera
            // (looking along +z, left-handed) sees them, so their normal points back at it: c − a before b −
            // a.
            const glm::vec3 n = glm::cross(c - a, b - a);
            for (std::size_t k = 0; k < 3; ++k) sum[indices[t + k]] += n;
        }
    }
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const float len = glm::length(sum[i]);
        // Unused vertices, or triangles that cancel out, leave a sum near zero, and dividing by it
        // would give NaN.
        normals_[i] = len > 1e-12f ? sum[i] / len : glm::vec3(0.f, 0.f, -1.f);
    }
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // lowest() is the most negative float; min() would be the smallest positive one and break
    // all-negative meshes.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // For x from -1 to 3 this gives centre 1 and extent 2.
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace easel
