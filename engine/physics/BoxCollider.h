#pragma once
// BoxCollider: a box for ray picks, given by its centre and size in the local space of its transform. In the
// world it is placed by the transform's matrix (centre), turned by its world rotation and sized by its lossy
// scale — an oriented box, as common engines approximate a box under skewing parents. Negative sizes or
// scales count by their magnitude.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace easel {

class Ray;
struct RaycastHit;

class BoxCollider : public Component {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center) { center_ = center; }
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size) { size_ = size; }
    // Triggers are hit only while Physics::queriesHitTriggers() is on (the default).
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

    // Intersects the ray with this box (ignoring enabled, active state and layer; Physics checks those).
    // A ray that starts inside the box hits it at distance 0, at its origin, with the normal facing back
    // along the ray. Hits beyond maxDistance (inclusive) do not count.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
    bool isTrigger_ = false;
};

}  // namespace easel
