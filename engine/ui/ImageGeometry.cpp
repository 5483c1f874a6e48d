#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace easel {
namespace {

constexpr float kPi = 3.14159265358979f;

ImageGeometry Box(glm::vec2 min, glm::vec2 max) {
    ImageGeometry g;
    if (max.x <= min.x || max.y <= min.y) return g;
    g.points = {min, {max.x, min.y}, max, {min.x, max.y}};
    g.uv = g.points;
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

// A quad from p0 to p1 (rect units) showing the sprite from t0 to t1; empty ones are left out.
void AddQuad(ImageGeometry& g, glm::vec2 p0, glm::vec2 p1, glm::vec2 t0, glm::vec2 t1) {
    if (!(p1.x > p0.x && p1.y > p0.y)) return;
    const auto base = static_cast<std::uint32_t>(g.points.size());
    g.points.insert(g.points.end(), {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}});
    g.uv.insert(g.uv.end(), {t0, {t1.x, t0.y}, t1, {t0.x, t1.y}});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rect units to 0..1 of the rect.
ImageGeometry Normalized(ImageGeometry g, glm::vec2 size) {
    for (glm::vec2& p : g.points) p /= size;
    return g;
}

float NonNegative(float v) {
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}

// The border as the sprite's texture coordinates (its edges' share of each side, at most the whole side).
glm::vec4 UvBorder(glm::vec2 spriteSize, glm::vec4 border) {
    glm::vec4 uv{border.x / spriteSize.x, border.y / spriteSize.y, border.z / spriteSize.x,
                 border.w / spriteSize.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = uv[axis] + uv[axis + 2];
        if (sum > 1.f) uv[axis] /= sum, uv[axis + 2] /= sum;
    }
    return uv;
}

// The border drawn in a rect of this size: both sides of an axis shrink together when they do not fit.
glm::vec4 FitBorder(glm::vec2 size, glm::vec4 border) {
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = border[axis] + border[axis + 2];
        if (sum > size[axis] && sum > 0.f) {
            const float scale = size[axis] / sum;
            border[axis] *= scale, border[axis + 2] *= scale;
        }
    }
    return border;
}

struct SliceInput {
    glm::vec2 size, sprite;
    glm::vec4 border, uvBorder;
};

// False when there is nothing to draw (an empty rect or sprite, or values that are not numbers).
bool Prepare(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, SliceInput& in) {
    const auto positive = [](glm::vec2 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.f && v.y > 0.f;
    };
    if (!positive(size) || !positive(spriteSize)) return false;
    for (int i = 0; i < 4; ++i) border[i] = NonNegative(border[i]);
    in = {size, spriteSize, border, UvBorder(spriteSize, border)};
    return true;
}

// How many tiles of `tile` cover `length`.
int TileCount(float length, float tile) {
    if (length <= 0.f) return 0;
    const double n = std::ceil(static_cast<double>(length) / static_cast<double>(tile) - 1e-4);
    return static_cast<int>(std::clamp(n, 1.0, 1e9));
}

// Where a ray from `c` (inside or on the [-1, 1] square) at `angle` leaves the square.
glm::vec2 Exit(glm::vec2 c, float angle) {
    glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Exact axes for the angles fills start on, so half and quarter fills end exactly on the middle.
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(d[axis]) < 1e-6f) d[axis] = 0.f;
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.f) continue;
        const float bound = d[axis] > 0.f ? 1.f : -1.f;
        const float s = (bound - c[axis]) / d[axis];
        if (s >= 0.f) t = std::min(t, s);
    }
    const glm::vec2 p = c + d * (t < 1e9f ? t : 0.f);
    return glm::clamp(p, glm::vec2(-1.f), glm::vec2(1.f));
}

// A fan about `c` from angle a to b (radians, a <= b, at most a full turn), in the [-1, 1] square.
ImageGeometry Sector(glm::vec2 c, float a, float b) {
    ImageGeometry g;
    if (b - a <= 1e-6f) return g;
    std::vector<glm::vec2> rim{Exit(c, a)};
    std::vector<std::pair<float, glm::vec2>> corners;
    for (const glm::vec2 corner : std::array<glm::vec2, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        if (glm::distance(corner, c) < 1e-6f) continue;
        float angle = std::atan2(corner.y - c.y, corner.x - c.x);
        while (angle <= a) angle += 2.f * kPi;
        while (angle > a + 2.f * kPi) angle -= 2.f * kPi;
        if (angle < b) corners.emplace_back(angle, corner);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& corner : corners) rim.push_back(corner.second);
    rim.push_back(Exit(c, b));
    const auto toUnit = [](glm::vec2 p) { return (p + 1.f) * 0.5f; };
    g.points.push_back(toUnit(c));
    for (const glm::vec2 p : rim) g.points.push_back(toUnit(p));
    for (std::uint32_t i = 1; i + 1 < g.points.size(); ++i) g.indices.insert(g.indices.end(), {0, i, i + 1});
    g.uv = g.points;
    return g;
}

}  // namespace

ImageGeometry ImageGeometry::Simple() {
    return Box({0.f, 0.f}, {1.f, 1.f});
}

ImageGeometry ImageGeometry::Filled(Image::FillMethod method, int origin, bool clockwise, float amount) {
    const float f = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
    const int o = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Horizontal:
            return o % 2 == 0 ? Box({0.f, 0.f}, {f, 1.f}) : Box({1.f - f, 0.f}, {1.f, 1.f});
        case Image::FillMethod::Vertical:
            return o % 2 == 0 ? Box({0.f, 0.f}, {1.f, f}) : Box({0.f, 1.f - f}, {1.f, 1.f});
        default:
            break;
    }
    // Each radial fill: its centre in the [-1, 1] square and the range of angles (degrees) it sweeps.
    struct Radial {
        glm::vec2 centre;
        float lo, hi;
    };
    static constexpr std::array<Radial, 4> k90{
        {{{-1, -1}, 0, 90}, {{-1, 1}, -90, 0}, {{1, 1}, 180, 270}, {{1, -1}, 90, 180}}};
    static constexpr std::array<Radial, 4> k180{
        {{{0, -1}, 0, 180}, {{-1, 0}, -90, 90}, {{0, 1}, 180, 360}, {{1, 0}, 90, 270}}};
    static constexpr std::array<Radial, 4> k360{
        {{{0, 0}, -450, -90}, {{0, 0}, -360, 0}, {{0, 0}, -270, 90}, {{0, 0}, -180, 180}}};
    const Radial r = method == Image::FillMethod::Radial90    ? k90[static_cast<std::size_t>(o)]
                     : method == Image::FillMethod::Radial180 ? k180[static_cast<std::size_t>(o)]
                                                              : k360[static_cast<std::size_t>(o)];
    const float sweep = (r.hi - r.lo) * f;
    const float a = clockwise ? r.hi - sweep : r.lo, b = clockwise ? r.hi : r.lo + sweep;
    return Sector(r.centre, a * kPi / 180.f, b * kPi / 180.f);
}

ImageGeometry ImageGeometry::Sliced(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, bool fillCenter) {
    SliceInput in;
    if (!Prepare(size, spriteSize, border, in)) return {};
    const glm::vec4 b = FitBorder(size, in.border), t = in.uvBorder;
    const float xs[] = {0.f, b.x, size.x - b.z, size.x}, ys[] = {0.f, b.y, size.y - b.w, size.y};
    const float us[] = {0.f, t.x, 1.f - t.z, 1.f}, vs[] = {0.f, t.y, 1.f - t.w, 1.f};
    ImageGeometry g;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            AddQuad(g, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        }
    return Normalized(std::move(g), size);
}

ImageGeometry ImageGeometry::Tiled(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, bool fillCenter,
                                   int maxTiles) {
    SliceInput in;
    if (!Prepare(size, spriteSize, border, in)) return {};
    const glm::vec4 b = FitBorder(size, in.border), t = in.uvBorder;
    const glm::vec2 lo{b.x, b.y}, hi{size.x - b.z, size.y - b.w};  // the centre's corners
    const glm::vec2 uvLo{t.x, t.y}, uvHi{1.f - t.z, 1.f - t.w};
    // A tile is the sprite's centre at its native size; without a centre the middle stretches instead.
    glm::vec2 tile = spriteSize - glm::vec2(in.border.x + in.border.z, in.border.y + in.border.w);
    for (int axis = 0; axis < 2; ++axis)
        if (!(tile[axis] > 0.f)) tile[axis] = std::max(hi[axis] - lo[axis], 1e-6f);

    ImageGeometry g;
    const auto count = [&] {
        const auto nx = static_cast<double>(TileCount(hi.x - lo.x, tile.x));
        const auto ny = static_cast<double>(TileCount(hi.y - lo.y, tile.y));
        return (fillCenter ? nx * ny : 0.0) + 2.0 * (nx + ny) + 4.0;
    };
    const double limit = std::max(maxTiles, 1);
    for (double n = count(); n > limit; n = count()) {
        tile *= static_cast<float>(std::max(std::sqrt(n / limit), 1.01));
        g.clamped = true;
    }
    const int nx = TileCount(hi.x - lo.x, tile.x), ny = TileCount(hi.y - lo.y, tile.y);
    // The i-th column's (row's) span and its texture coordinates; the last one ends at the centre's edge,
    // trimmed (a tile count rounded down by the tolerance stretches it by at most 1e-4 of a tile).
    const int counts[] = {nx, ny};
    const auto span = [&](int axis, int i, float& p0, float& p1, float& t0, float& t1) {
        p0 = lo[axis] + static_cast<float>(i) * tile[axis];
        p1 = i + 1 == counts[axis] ? hi[axis] : p0 + tile[axis];
        t0 = uvLo[axis];
        t1 = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * std::min((p1 - p0) / tile[axis], 1.f);
    };
    float x0, x1, u0, u1, y0, y1, v0, v1;
    if (fillCenter)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                span(0, i, x0, x1, u0, u1);
                span(1, j, y0, y1, v0, v1);
                AddQuad(g, {x0, y0}, {x1, y1}, {u0, v0}, {u1, v1});
            }
    for (int i = 0; i < nx; ++i) {  // bottom and top edges
        span(0, i, x0, x1, u0, u1);
        AddQuad(g, {x0, 0.f}, {x1, lo.y}, {u0, 0.f}, {u1, uvLo.y});
        AddQuad(g, {x0, hi.y}, {x1, size.y}, {u0, uvHi.y}, {u1, 1.f});
    }
    for (int j = 0; j < ny; ++j) {  // left and right edges
        span(1, j, y0, y1, v0, v1);
        AddQuad(g, {0.f, y0}, {lo.x, y1}, {0.f, v0}, {uvLo.x, v1});
        AddQuad(g, {hi.x, y0}, {size.x, y1}, {uvHi.x, v0}, {1.f, v1});
    }
    AddQuad(g, {0.f, 0.f}, lo, {0.f, 0.f}, uvLo);
    AddQuad(g, {hi.x, 0.f}, {size.x, lo.y}, {uvHi.x, 0.f}, {1.f, uvLo.y});
    AddQuad(g, {0.f, hi.y}, {lo.x, size.y}, {0.f, uvHi.y}, {uvLo.x, 1.f});
    AddQuad(g, hi, size, uvHi, {1.f, 1.f});
    return Normalized(std::move(g), size);
}

float ImageGeometry::Area() const {
    float area = 0.f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 p = points[indices[i]], q = points[indices[i + 1]], s = points[indices[i + 2]];
        area += std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}

}  // namespace easel
