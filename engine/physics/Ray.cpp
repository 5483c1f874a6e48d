/*
 * Keeps a ray's direction either unit length or zero, so distances along a valid ray are world
 * units.
 */
#include "engine/physics/Ray.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {

Ray::Ray(const glm::vec3& origin, const glm::vec3& direction) : origin_(origin) {
    setDirection(direction);
}

void Ray::setDirection(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // Huge components are refused too: squaring 1e20 overflows a float and makes the length
    // infinite.
    if (!std::isfinite(length) || length <= 0.f) {
        Debug::LogWarning(
            fmt::format("Ray: direction ({}, {}, {}) cannot be normalised; the ray hits nothing", direction.x,
                        direction.y, direction.z));
        direction_ = glm::vec3(0.f);
        return;
    }
    direction_ = direction / length;
}

}  // namespace easel
