#pragma once
// PathTween: moves a transform along waypoints, starting from its position at the tween's start (the
// implicit first point), at an even speed: the duration is spread by length. Linear paths run straight;
// Catmull-Rom paths curve through every waypoint, measured with `resolution` samples per segment.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace easel {
class Transform;
}

namespace easel::detail {

class PathTween final : public TweenCore {
public:
    PathTween(Transform& target, bool local, std::vector<glm::vec3> waypoints, PathType type, int resolution,
              double duration);

    // The point at fraction `t` of the path's length (clamped to [0, 1]); valid once the tween has started.
    glm::vec3 PointAt(float t) const;

protected:
    void Startup() override;
    void Render(float eased, int increments) override;

private:
    struct Sample {
        float length;  // path length up to here
        std::uint32_t segment;
        float u;  // parameter within the segment
    };
    glm::vec3 SegmentPoint(std::size_t segment, float u) const;

    Ref<Transform> target_;
    bool local_;
    std::vector<glm::vec3> waypoints_;
    PathType type_;
    int resolution_;

    std::vector<glm::vec3> points_;  // the start, then the waypoints
    std::vector<Sample> table_;
};

}  // namespace easel::detail
