#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace easel {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Slab method in the box's frame: the ray is moved into a frame centred on the box and aligned with its axes
// (rotation only, so distances stay world distances), then clipped against the three pairs of faces.
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!ray.valid() || !(maxDistance >= 0.f)) return false;
    const Transform& t = transform();
    const glm::quat rotation = glm::normalize(t.rotation());
    const glm::quat toBox = glm::conjugate(rotation);
    const glm::vec3 half = glm::abs(size_ * t.lossyScale()) * 0.5f;
    const glm::vec3 origin = toBox * (ray.origin() - t.TransformPoint(center_));
    const glm::vec3 direction = toBox * ray.direction();

    float tNear = 0.f;  // starts at the origin: a ray from inside the box hits at 0
    float tFar = maxDistance;
    int entryAxis = -1;
    float entrySign = 0.f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < std::numeric_limits<float>::min()) {
            // Parallel to this pair of faces: inside the slab for the whole ray, or never.
            if (std::abs(origin[i]) > half[i]) return false;
            continue;
        }
        const float inverse = 1.f / direction[i];
        float enter = (-half[i] - origin[i]) * inverse;
        float leave = (half[i] - origin[i]) * inverse;
        float sign = -1.f;  // moving towards +axis, the ray enters through the -axis face
        if (enter > leave) {
            std::swap(enter, leave);
            sign = 1.f;
        }
        if (enter > tNear) {
            tNear = enter;
            entryAxis = i;
            entrySign = sign;
        }
        tFar = std::min(tFar, leave);
        if (tNear > tFar) return false;
    }

    glm::vec3 normal = -ray.direction();
    if (entryAxis >= 0) {
        glm::vec3 local(0.f);
        local[entryAxis] = entrySign;
        normal = glm::normalize(rotation * local);
    }
    const glm::vec3 point = ray.GetPoint(tNear);
    if (!std::isfinite(tNear) || !Finite(point) || !Finite(normal)) return false;  // degenerate transform
    hit.collider = Ref<BoxCollider>(const_cast<BoxCollider*>(this));
    hit.point = point;
    hit.normal = normal;
    hit.distance = tNear;
    return true;
}

}  // namespace easel
