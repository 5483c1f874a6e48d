/*
 * Keeps the pointer and selection flags of a control and derives its visible state from them on
 * demand. The event handlers record what happened, and a left press also asks the event system to
 * select the object. Interactability is checked when the state is read, so changing it needs no
 * update of the flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace easel {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroupState::At(transform()).interactable;
}

// The order of the tests is the priority: a control both selected and hovered reports Selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsPressed() const {
    return isActiveAndEnabled() && IsInteractable() && pointerDown_;
}

bool Selectable::IsHighlighted() const {
    return isActiveAndEnabled() && IsInteractable() && pointerInside_ && !pointerDown_ && !hasSelection_;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    EventSystem* system = eventData.eventSystem() ? eventData.eventSystem() : EventSystem::current();
    if (IsInteractable() && system) system->SetSelectedGameObject(&gameObject());
    // Set even when not interactable; IsPressed and currentSelectionState mask it while that
    // lasts.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
// Leaves pointerDown_ alone, so a press dragged off the control still counts as pressed.
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
}

void Selectable::OnDisable() {
    // A hidden control forgets its pointer: it must not come back pressed.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
}

}  // namespace easel
