/*
 * Checks generated meshes by their geometry instead of by fixed vertex lists: winding against
 * normals, extents, and the area that the triangles cover. Bad input is tested through what stays
 * unchanged and what gets logged. The last test moves grid points of a DeformableStrip and reads
 * them back from its mesh.
 */
#include "engine/render/MeshFactory.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/DeformableStrip.h"
#include "engine/testing/Matchers.h"

namespace easel {
namespace {

// Every triangle's winding agrees with its vertices' normals. Cameras see the world left-handed (x right,
// y up, looking along +z), so a triangle counter-clockwise from its front has an edge cross product that
// points into it, against the normal.
void ExpectWindingMatchesNormals(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& idx = mesh.GetIndices(0);
    // A fatal assertion leaves this helper but not the calling test. Without it, a mesh with no
    // triangles would pass the loop unchecked.
    ASSERT_FALSE(idx.empty());
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
        // A triangle without area has no direction to normalise.
        if (glm::length(face) < 1e-9f) continue;
        // The limit is loose because smooth normals lean away from the face: with 12 sides, a
        // cylinder's differ by 15 degrees, a dot product of about -0.97.
        EXPECT_LT(glm::dot(glm::normalize(face), n[idx[t]]), -0.5f) << mesh.name() << " triangle " << t / 3;
    }
}

TEST(MeshFactoryTest, ProceduralMeshesFaceTheirNormals) {
    ExpectWindingMatchesNormals(*MeshFactory::Quad(2.f, 1.f));
    ExpectWindingMatchesNormals(*MeshFactory::Box({1.f, 2.f, 3.f}));
    ExpectWindingMatchesNormals(*MeshFactory::Cylinder(0.5f, 2.f, 12));
    ExpectWindingMatchesNormals(*MeshFactory::Strip(1.f, 4.f, 3, 5));
    // A concave L, given clockwise.
    ExpectWindingMatchesNormals(
        *MeshFactory::ExtrudedOutline({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0.2f));
}

TEST(MeshTest, RecalculatedNormalsAgreeWithTheFactoryOnes) {
    for (const auto& mesh : {MeshFactory::Quad(2.f, 1.f), MeshFactory::Strip(1.f, 4.f, 3, 5)}) {
        // A copy, since normals() returns a reference to the list that the next call overwrites.
        const std::vector<glm::vec3> before = mesh->normals();
        mesh->RecalculateNormals();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_GT(glm::dot(before[i], mesh->normals()[i]), 0.99f) << mesh->name() << " vertex " << i;
    }
}

// Extents are half sizes. The cylinder's 16 sides divide by 4, so points land on both axes and the
// bounds reach the full radius.
TEST(MeshFactoryTest, ProceduralMeshesHaveTheirSize) {
    const struct {
        std::shared_ptr<Mesh> mesh;
        glm::vec3 extents;
    } cases[] = {
        {MeshFactory::Quad(2.f, 1.f), {1.f, 0.5f, 0.f}},
        {MeshFactory::Box({1.f, 2.f, 3.f}), {0.5f, 1.f, 1.5f}},
        {MeshFactory::Cylinder(0.5f, 2.f, 16), {0.5f, 1.f, 0.5f}},
        {MeshFactory::Strip(1.f, 4.f, 3, 5), {0.5f, 2.f, 0.f}},
        {MeshFactory::ExtrudedOutline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 0.2f), {2.f, 1.f, 0.1f}},
    };
    for (const auto& c : cases) {
        const Bounds& b = c.mesh->bounds();
        EXPECT_TRUE(testing::Near(b.extents, c.extents, 1e-5f)) << c.mesh->name();
    }
}

float TriangulatedArea(const std::vector<glm::vec2>& p, const std::vector<std::uint32_t>& idx) {
    float area = 0.f;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec2 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Checked for each triangle, because in the sum a flipped one could be hidden by an
        // overlap elsewhere.
        EXPECT_GT(cross, 0.f) << "counter-clockwise output";
        area += cross * 0.5f;
    }
    return area;
}

// The arrow is a 2 × 2 square less a notch of base 2 and height 1.5: 4 - 1.5 = 2.5.
TEST(MeshFactoryTest, TriangulationCoversConcaveOutlinesExactly) {
    const struct {
        std::vector<glm::vec2> outline;
        float area;
    } cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, 0.5f},
        {{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3.f},                  // L, clockwise
        {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7.f},  // U
        {{{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}}, 2.5f},                      // arrow
    };
    for (const auto& c : cases) {
        const auto idx = MeshFactory::Triangulate(c.outline);
        // A simple polygon of n corners splits into n - 2 triangles; the U's 8 corners give 6, so
        // 18 indices.
        EXPECT_EQ(idx.size(), (c.outline.size() - 2) * 3);
        EXPECT_NEAR(TriangulatedArea(c.outline, idx), c.area, 1e-5f);
    }
}

TEST(MeshFactoryTest, OutlinesWithoutAreaAreLoggedAndEmpty) {
    LogCapture log;
    // Three points on one line have no area; the next outline has too few points.
    EXPECT_EQ(MeshFactory::ExtrudedOutline({{0, 0}, {1, 1}, {2, 2}})->vertexCount(), 0u);
    EXPECT_EQ(MeshFactory::ExtrudedOutline({{0, 0}, {1, 0}})->vertexCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "encloses no area"), 2);
}

TEST(MeshTest, BadIndicesAndAttributeCountsAreRefused) {
    LogCapture log;
    auto mesh = MeshFactory::Quad();
    const auto before = mesh->GetIndices(0);
    const auto version = mesh->version();
    // Three refusals, one error each: index 9 of 4 vertices, two indices that make no triangle,
    // and one uv for 4 vertices.
    mesh->SetIndices({0, 1, 9});
    mesh->SetIndices({0, 1});
    mesh->SetUV({{0, 0}});
    EXPECT_EQ(mesh->GetIndices(0), before);
    EXPECT_EQ(mesh->uv().size(), 4u);
    EXPECT_EQ(mesh->version(), version);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(DeformableStripTest, GridPointsMoveTheMeshVertices) {
    DeformableStrip strip(1.f, 2.f, 2, 4);
    // 2 × 4 cells have 3 × 5 grid points.
    EXPECT_EQ(strip.mesh()->vertexCount(), 15u);
    EXPECT_EQ(strip.RestPosition(2, 4), glm::vec3(0.5f, 1.f, 0.f));
    const auto version = strip.mesh()->version();
    strip.SetPosition(2, 4, {0.5f, 1.f, -0.5f});
    strip.SetPosition(9, 9, {1, 1, 1});  // ignored
    strip.Apply();
    EXPECT_NE(strip.mesh()->version(), version);
    // Row 4, column 2 with 3 points per row is index 14, the last vertex.
    EXPECT_EQ(strip.mesh()->vertices()[4 * 3 + 2], glm::vec3(0.5f, 1.f, -0.5f));
    EXPECT_EQ(strip.mesh()->uv()[4 * 3 + 2], glm::vec2(1.f, 1.f)) << "v follows the strip";
    // The moved corner has to return to its rest position once the reset is applied.
    strip.Reset();
    strip.Apply();
    EXPECT_EQ(strip.mesh()->vertices()[14], strip.RestPosition(2, 4));
}

}  // namespace
}  // namespace easel
