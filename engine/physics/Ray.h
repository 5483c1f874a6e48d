#pragma once
// Ray: an origin and a unit direction. The direction is normalised on the way in; a zero or non-finite
// direction is logged and kept as zero, and such a ray hits nothing.
#include <glm/glm.hpp>

namespace easel {

class Ray {
public:
    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    const glm::vec3& origin() const { return origin_; }
    void setOrigin(const glm::vec3& origin) { origin_ = origin; }
    const glm::vec3& direction() const { return direction_; }
    void setDirection(const glm::vec3& direction);

    // False for a ray whose direction was zero or not finite.
    bool valid() const { return direction_ != glm::vec3(0.f); }
    // The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    glm::vec3 origin_{0.f};
    glm::vec3 direction_{0.f, 0.f, 1.f};
};

}  // namespace easel
