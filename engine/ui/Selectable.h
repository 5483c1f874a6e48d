#pragma once
// Selectable: the base of controls (Button, Toggle, InputField). It tracks whether the pointer is over it,
// pressing it, and whether it is selected, for the renderer to show; it takes part only while interactable:
// its own flag and every CanvasGroup above it (up to one with ignoreParentGroups) interactable.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"

namespace easel {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Own flag and the canvas groups above.
    bool IsInteractable() const;

    // For the renderer: Disabled when not interactable, else Pressed while pressed, Selected while selected,
    // Highlighted while the pointer is over it, else Normal.
    SelectionState currentSelectionState() const;
    bool IsPressed() const;
    bool IsHighlighted() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    // The graphic that shows the state, tinted by `colors` when drawn.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace easel
