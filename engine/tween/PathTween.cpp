/*
 * Moves a Transform along a path so that equal steps of eased progress cover roughly equal
 * distances. Startup fixes the points and builds a table of running length; Render then asks
 * PointAt, which finds the place in the table and has SegmentPoint compute the position. Until
 * Startup has filled the points, Render does nothing.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace easel::detail {

// Resolution is raised to at least 1, since Startup divides by it.
PathTween::PathTween(Transform& target, bool local, std::vector<glm::vec3> waypoints, PathType type,
                     int resolution, double duration)
    : TweenCore(duration),
      target_(&target),
      local_(local),
      waypoints_(std::move(waypoints)),
      type_(type),
      resolution_(std::max(1, resolution)) {}

void PathTween::Startup() {
    const Transform* t = target_.get();
    const glm::vec3 start = t ? (local_ ? t->localPosition() : t->position()) : glm::vec3(0.f);
    points_.assign(1, start);
    // Relative waypoints count from the start, not from each other: start 1 with waypoints 2 and 5
    // gives 3 and 6.
    for (const glm::vec3& w : waypoints_) points_.push_back(relative() ? start + w : w);

    // The zero entry gives the first real sample a predecessor, which PointAt reads.
    table_.assign(1, Sample{0.f, 0, 0.f});
    // One step measures a straight segment exactly; a curve is summed from short chords.
    const int steps = type_ == PathType::Linear ? 1 : resolution_;
    float length = 0.f;
    for (std::size_t s = 0; s + 1 < points_.size(); ++s) {
        glm::vec3 previous = points_[s];
        for (int j = 1; j <= steps; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(steps);
            const glm::vec3 p = SegmentPoint(s, u);
            length += glm::length(p - previous);
            table_.push_back(Sample{length, static_cast<std::uint32_t>(s), u});
            previous = p;
        }
    }
}

glm::vec3 PathTween::SegmentPoint(std::size_t s, float u) const {
    const glm::vec3& p1 = points_[s];
    const glm::vec3& p2 = points_[s + 1];
    if (u <= 0.f) return p1;
    if (u >= 1.f) return p2;  // waypoints are met exactly
    if (type_ == PathType::Linear) return Mix(p1, p2, u);
    // Uniform Catmull-Rom; past either end the path is continued by reflection.
    const glm::vec3 p0 = s > 0 ? points_[s - 1] : 2.f * p1 - p2;
    const glm::vec3 p3 = s + 2 < points_.size() ? points_[s + 2] : 2.f * p2 - p1;
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

// With linear points at x = 0, 1 and 3, t = 0.5 wants length 1.5. That falls a quarter of the way
// into the second segment, so the result is x = 1.5. Progress outside 0 to 1 stays at the end
// points.
glm::vec3 PathTween::PointAt(float t) const {
    if (points_.empty()) return glm::vec3(0.f);
    const float total = table_.back().length;
    if (t >= 1.f) return points_.back();
    if (t <= 0.f || total <= 0.f) return points_.front();
    const float want = t * total;
    const auto it = std::lower_bound(table_.begin() + 1, table_.end(), want,
                                     [](const Sample& s, float l) { return s.length < l; });
    if (it == table_.end()) return points_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.length - a.length;
    const float f = span > 0.f ? (want - a.length) / span : 1.f;
    // A sample from the previous segment has u = 1 there, which is the same point as u = 0 here.
    const float ua = a.segment == b.segment ? a.u : 0.f;
    return SegmentPoint(b.segment, ua + (b.u - ua) * f);
}

void PathTween::Render(float eased, int increments) {
    Transform* t = target_.get();
    if (!t || points_.empty()) return;
    glm::vec3 p = PointAt(eased);
    // Each increment shifts the whole path by its start-to-end offset: from 0 to 5, two increments
    // add 10.
    if (increments != 0) p += (points_.back() - points_.front()) * static_cast<float>(increments);
    if (local_)
        t->setLocalPosition(p);
    else
        t->setPosition(p);
}

}  // namespace easel::detail
