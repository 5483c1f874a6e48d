/*
 * Looks the object up through the collider reference on each call, so a destroyed collider gives
 * nullptr.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace easel {

SceneObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace easel
