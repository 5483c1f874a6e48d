#pragma once
// EventSystem: turns this frame's pointers (Input::pointers()) into UI events. The frame loop calls
// Process() right after Input::BeginFrame().
//
// Each frame: the selected object gets OnUpdateSelected; then, for each pointer, everything under it is
// found (UI graphics and registered raycasters, topmost first) and
//   - enter / exit go to the objects the pointer comes over or leaves (the object hit and its ancestors),
//     pressed or not;
//   - a press sends down to the first object up from the hit that handles it (or, failing that, handles
//     click): that object gets the up at release;
//   - once the pointer has travelled more than pixelDragThreshold pixels from its press position, the press
//     is a drag and no longer a tap: the first object up from the pressed one that handles drag gets begin
//     drag, then exactly one drag per frame in which the pointer moved, carrying that frame's movement, and
//     end drag at release (a press target that is not the drag target gets its up when the drag begins);
//   - a release sends up, then click if the press never travelled past the threshold and the release is
//     over the same object that got the down, then end drag.
// Events go to active, enabled components only; objects destroyed on the way get nothing.
//
// UI graphics hit: the items of the canvas walk (CanvasWalker: active, enabled, under an enabled Canvas),
// read topmost first, that are raycastTargets, not below a CanvasGroup with blocksRaycasts off, seen by a
// camera that maps the pointer (see CanvasWalker::PointerCamera), facing the viewer, with the point inside
// their rect; one result per object. So the order is the draw order reversed: the sorting order of the
// canvas tree (its root canvas), higher first; then later in the walk (depth-first through the scene) first.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace easel {

class BaseRaycaster;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The innermost live event system (the App's, or the latest one a test made), or nullptr.
    static EventSystem* current();

    // A press becomes a drag once the pointer is more than this many pixels from where it went down.
    int pixelDragThreshold = 10;

    void Process();

    // Everything under eventData.position, topmost first (raycasters are asked too).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    // Selection: one object at a time (the text field being edited, the last pressed control).
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one (nullptr: nothing selected).
    void SetSelectedGameObject(SceneObject* selected);

    // Whether any pointer (with an id: that pointer) was over something at its last processing.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // The data kept for a pointer, or nullptr when the event system is not tracking it.
    const PointerEventData* pointerData(int pointerId) const;

    static void RegisterRaycaster(BaseRaycaster* raycaster);
    static void UnregisterRaycaster(BaseRaycaster* raycaster);

private:
    struct PointerState {
        explicit PointerState(EventSystem* system) : data(system) {}
        PointerEventData data;
        bool down = false;
    };

    void ProcessPointer(const PointerSample& sample);
    void Press(PointerState& state, const Ref<SceneObject>& hit);
    void Drag(PointerState& state);
    void Release(PointerState& state, const Ref<SceneObject>& hit, bool canceled);
    // Sends exit to hovered objects no longer under the pointer and enter to new ones.
    void UpdateHover(PointerEventData& data, SceneObject* target);
    // A pointer that went away: its press ends without a click, its hovers exit.
    void Forget(PointerState& state);
    void DeselectIfSelectionChanged(SceneObject* hit);
    void SendUpdateToSelected();
    void RaycastGraphics(glm::vec2 screenPoint, std::vector<RaycastResult>& results);

    std::map<int, PointerState> pointers_;
    CanvasWalker walker_;  // walked afresh for every raycast; kept for its storage
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace easel
