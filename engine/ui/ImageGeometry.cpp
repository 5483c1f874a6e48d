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
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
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

float ImageGeometry::Area() const {
    float area = 0.f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 p = points[indices[i]], q = points[indices[i + 1]], s = points[indices[i + 2]];
        area += std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}

}  // namespace easel
