/*
 * Generates meshes by collecting vertices and triangle indices in a Builder, which then hands them
 * to a Mesh in one go. The shapes differ in how they place vertices, while the winding convention
 * and the final step are shared. ExtrudedOutline takes the longest path: it drops repeated points,
 * turns the outline counter-clockwise, triangulates it once and uses that result for both caps
 * before adding the walls. Triangulate also works by itself and returns indices into the caller's
 * own point list.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Debug.h"

namespace easel {
namespace {

// The three vertex lists grow together through Add, so one index is valid in all of them.
struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // A quad a, b, c, d counter-clockwise from its front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Two triangles sharing the diagonal a–c, with the winding of the quad.
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // Vertices go in first because the other setters compare with their count. The lists are moved
    // out, so a Builder serves for one mesh.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// Shoelace sum: positive for counter-clockwise, negative for clockwise. The unit square gives (1 +
// 1) * 0.5 = 1. Starting j at the last point includes the closing edge.
float SignedArea(const std::vector<glm::vec2>& p) {
    float area = 0.f;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

// Twice the signed area of a, b, c; positive when c lies left of the line from a to b.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

// Drops consecutive duplicates (and a closing copy of the first point).
std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& outline) {
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Compares with the last point kept, not the last one read, so a run of tiny steps
        // collapses into one point.
        if (out.empty() || glm::distance(out.back(), p) > 1e-7f) out.push_back(p);
    }
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-7f) out.pop_back();
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    const glm::vec3 n(0.f, 0.f, -1.f);
    Builder b;
    // C++ leaves the order in which arguments are evaluated open, so the vertices may be stored in
    // another order than written. The returned indices keep the quad right; don't rely on vertex 0
    // being the bottom left.
    b.Quad(b.Add({-hx, -hy, 0}, n, {0, 0}), b.Add({hx, -hy, 0}, n, {1, 0}), b.Add({hx, hy, 0}, n, {1, 1}),
           b.Add({-hx, hy, 0}, n, {0, 1}));
    return b.Build("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    Builder b;
    // Each face: its normal and the two in-plane axes (right, up) as seen from outside.
    const struct {
        glm::vec3 n, right, up;
    } faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        // The product is per component: for size (1, 2, 3) the front face's corner(-1, -1) is (-1,
        // -1, -1) * (0.5, 1, 1.5) = (-0.5, -1, -1.5).
        const auto corner = [&](float sx, float sy) { return (f.n + f.right * sx + f.up * sy) * h; };
        b.Quad(b.Add(corner(-1, -1), f.n, {0, 0}), b.Add(corner(1, -1), f.n, {1, 0}),
               b.Add(corner(1, 1), f.n, {1, 1}), b.Add(corner(-1, 1), f.n, {0, 1}));
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int sides) {
    sides = std::max(sides, 3);
    const float hy = height * 0.5f;
    Builder b;
    // A point on the unit circle. at(sides) comes back to the start, but its vertices are
    // separate, so u can reach 1 at the seam instead of running back to 0.
    const auto at = [&](int i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec2 p0 = at(i), p1 = at(i + 1);
        const float u0 = static_cast<float>(i) / static_cast<float>(sides);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        // Neighbouring quads get the same radial normal at their common edge, which makes the flat
        // sides shade as round.
        const glm::vec3 n0(p0.x, 0, p0.y), n1(p1.x, 0, p1.y);
        // Seen from outside, the later point (going round +x → +z) is on the right.
        b.Quad(b.Add(glm::vec3(p0.x * radius, -hy, p0.y * radius), n0, {u0, 0}),
               b.Add(glm::vec3(p1.x * radius, -hy, p1.y * radius), n1, {u1, 0}),
               b.Add(glm::vec3(p1.x * radius, hy, p1.y * radius), n1, {u1, 1}),
               b.Add(glm::vec3(p0.x * radius, hy, p0.y * radius), n0, {u0, 1}));
    }
    for (const float side : {1.f, -1.f}) {
        const glm::vec3 n(0, side, 0);
        // The caps have their own vertices since their normals point along y. Their uv is the disc
        // inscribed in the unit square: the rim point (1, 0) maps to (1, 0.5).
        const std::uint32_t centre = b.Add({0, side * hy, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < sides; ++i) {
            const glm::vec2 p0 = at(i), p1 = at(i + 1);
            const std::uint32_t a = b.Add({p0.x * radius, side * hy, p0.y * radius}, n, p0 * 0.5f + 0.5f);
            const std::uint32_t c = b.Add({p1.x * radius, side * hy, p1.y * radius}, n, p1 * 0.5f + 0.5f);
            // Seen from above (+y, with +z as up), going +x → +z turns counter-clockwise.
            if (side > 0)
                b.indices.insert(b.indices.end(), {centre, a, c});
            else
                b.indices.insert(b.indices.end(), {centre, c, a});
        }
    }
    return b.Build("Cylinder");
}

std::vector<std::uint32_t> MeshFactory::Triangulate(const std::vector<glm::vec2>& outline) {
    std::vector<std::uint32_t> out;
    if (outline.size() < 3) return out;
    std::vector<std::uint32_t> ring(outline.size());
    // The ring holds indices, not points, so reversing it leaves the output referring to the
    // caller's order.
    for (std::uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
    if (SignedArea(outline) < 0.f) std::reverse(ring.begin(), ring.end());

    // Each pass removes one corner or ends the loop, so n - 3 passes are enough; n * n is an upper
    // limit.
    std::size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned value from wrapping at i =
            // 0.
            const std::size_t prev = (i + ring.size() - 1) % ring.size(), next = (i + 1) % ring.size();
            const glm::vec2 &a = outline[ring[prev]], &b = outline[ring[i]], &c = outline[ring[next]];
            if (Cross(a, b, c) <= 0.f) continue;  // reflex or flat corner
            bool empty = true;
            for (std::size_t k = 0; k < ring.size() && empty; ++k) {
                if (k == prev || k == i || k == next) continue;
                const glm::vec2& p = outline[ring[k]];
                // Points that coincide with a corner of the ear are passed over, as they would
                // count as inside and block it.
                if (p != a && p != b && p != c && InTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ring[prev], ring[i], ring[next]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // No ear was found, as can happen with a self-intersecting outline; the triangles cut so
        // far are kept.
        if (!clipped) break;
    }
    if (ring.size() == 3 && Cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) > 0.f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    else if (ring.size() > 3)
        Debug::LogWarningf("MeshFactory: the outline could not be fully triangulated ({} corners left)",
                           ring.size());
    return out;
}

std::shared_ptr<Mesh> MeshFactory::ExtrudedOutline(const std::vector<glm::vec2>& outline, float depth) {
    std::vector<glm::vec2> points = Clean(outline);
    // Cleaning has to come before this: a repeated point would make a wall edge of length zero,
    // which cannot be normalised below.
    if (points.size() < 3 || std::abs(SignedArea(points)) < 1e-12f) {
        Debug::LogErrorf("MeshFactory: an outline of {} points encloses no area; made an empty mesh",
                         points.size());
        return std::make_shared<Mesh>("Outline");
    }
    // The caps' winding and the walls' outward normals both assume a counter-clockwise outline.
    if (SignedArea(points) < 0.f) std::reverse(points.begin(), points.end());
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    const auto capUv = [&](const glm::vec2& p) { return (p - lo) / span; };
    // Points are counter-clockwise by now, so these indices fit the front cap's vertices 0 to n -
    // 1 directly, and the back cap's after adding n.
    const std::vector<std::uint32_t> cap = Triangulate(points);
    const float hz = depth * 0.5f;
    const auto n = static_cast<std::uint32_t>(points.size());

    Builder b;
    // Front cap at -z: the counter-clockwise outline seen from -z keeps its winding.
    for (const glm::vec2& p : points) b.Add({p, -hz}, {0, 0, -1}, capUv(p));
    for (const std::uint32_t i : cap) b.indices.push_back(i);
    // Back cap at +z: seen from +z the winding flips.
    for (const glm::vec2& p : points) b.Add({p, hz}, {0, 0, 1}, {1.f - capUv(p).x, capUv(p).y});
    for (std::size_t t = 0; t + 2 < cap.size(); t += 3)
        b.indices.insert(b.indices.end(), {n + cap[t], n + cap[t + 2], n + cap[t + 1]});
    // Walls, each edge with its own outward normal.
    float perimeter = 0.f;
    for (std::uint32_t i = 0; i < n; ++i) perimeter += glm::distance(points[i], points[(i + 1) % n]);
    float run = 0.f;
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec2 p0 = points[i], p1 = points[(i + 1) % n];
        const glm::vec2 edge = glm::normalize(p1 - p0);
        // The bottom edge runs along (1, 0), which gives the normal (0, -1), pointing down and
        // out.
        const glm::vec3 normal(edge.y, -edge.x, 0.f);  // right of a counter-clockwise edge is outside
        const float u0 = run / perimeter;
        run += glm::distance(p0, p1);
        const float u1 = run / perimeter;
        // Walls share no vertices with the caps or each other, so the edges stay sharp: a square
        // outline has 8 cap and 16 wall vertices.
        b.Quad(b.Add({p0, -hz}, normal, {u0, 0}), b.Add({p0, hz}, normal, {u0, 1}),
               b.Add({p1, hz}, normal, {u1, 1}), b.Add({p1, -hz}, normal, {u1, 0}));
    }
    return b.Build("Outline");
}

std::shared_ptr<Mesh> MeshFactory::Strip(float width, float length, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    Builder b;
    const glm::vec3 n(0, 0, -1);
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            b.Add({(u - 0.5f) * width, (v - 0.5f) * length, 0.f}, n, {u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r)
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
            // The cell's lower left vertex. With 3 columns the stride is 4, so row 1, column 2
            // starts at 6 and uses 6, 7, 11, 10.
            const std::uint32_t i = r * stride + c;
            b.Quad(i, i + 1, i + 1 + stride, i + stride);
        }
    return b.Build("Strip");
}

}  // namespace easel
