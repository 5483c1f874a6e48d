#pragma once
// PointerEventData: the state of one pointer (the mouse or a finger) that the event system keeps across
// frames and hands to every pointer handler and raycaster.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace easel {

// What the pointer did this frame, as raycasters see it.
enum class PointerPhase { Pressed, Released, Moved, Stationary };

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };

    using BaseEventData::BaseEventData;

    int pointerId = -1;  // Input::kMousePointerId or a finger id
    InputButton button = InputButton::Left;

    glm::vec2 position{0.f};       // now
    glm::vec2 delta{0.f};          // this frame's (coalesced) movement
    glm::vec2 pressPosition{0.f};  // where the current or last press went down
    PointerPhase phase = PointerPhase::Stationary;
    bool held = false;  // down at the end of this frame
    // The last up ended the press without a lift (a canceled touch, or the pointer forgotten): nothing the
    // press began may complete on it.
    bool canceled = false;

    // The object under the pointer that last received enter, and every object hovered (it and its
    // ancestors, deepest first).
    Ref<SceneObject> pointerEnter;
    std::vector<Ref<SceneObject>> hovered;
    // The object that received the down (the one that will get the up), and the object hit at the press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    // The object that receives drag events for this press.
    Ref<SceneObject> pointerDrag;
    // The press target of the previous press (for double clicks).
    Ref<SceneObject> lastPress;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // Still counts as a tap: down and not yet travelled past the drag threshold.
    bool eligibleForClick = false;
    bool dragging = false;
    // Presses on the same target less than this apart count up clickCount.
    static constexpr float kMultiClickSeconds = 0.3f;
    int clickCount = 0;
    double clickTime = 0.0;

    bool IsPointerMoving() const { return delta != glm::vec2(0.f); }
};

}  // namespace easel
