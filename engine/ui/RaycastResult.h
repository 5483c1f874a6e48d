#pragma once
// RaycastResult: one object under a pointer. Results are ordered topmost first: higher sortingOrder, then
// higher depth (later in draw order).
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace easel {

class BaseRaycaster;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    // The raycaster that found it; empty for UI graphics, which the event system tests itself.
    Ref<BaseRaycaster> module;
    // For UI graphics: the sorting order of the canvas tree and the place in draw order across the scene.
    int sortingOrder = 0;
    int depth = 0;
    glm::vec2 screenPosition{0.f};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace easel
