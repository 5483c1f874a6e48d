#pragma once
// RaycastHit: where a ray met a collider. `collider` is a Ref, so a hit kept past the collider's destruction
// reads empty instead of dangling.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace easel {

class BoxCollider;
class SceneObject;
class Transform;

struct RaycastHit {
    Ref<BoxCollider> collider;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // unit surface normal at `point`, facing the ray's origin
    float distance = 0.f;   // from the ray's origin to `point`

    // The collider's object and transform, or nullptr when the collider is gone.
    SceneObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace easel
