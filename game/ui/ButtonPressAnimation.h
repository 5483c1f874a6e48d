#pragma once
// ButtonPressAnimation: a button that sinks while pressed and bounces back when let go. It moves `_root`'s
// anchored y: down to `_pressY` on pointer down, back to 0 with a bounce on pointer up or when the finger
// slides off the button (so a press that leaves never keeps the button sunk). The root rests at y 0.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace Varnek::UI {

class ButtonPressAnimation : public easel::Component,
                             public easel::IPointerDownHandler,
                             public easel::IPointerUpHandler,
                             public easel::IPointerExitHandler {
public:
    static constexpr float kPressDuration = 0.05f;
    static constexpr float kReleaseDuration = 0.25f;

    // Scene settings: the rect that moves, and its anchored y while pressed.
    easel::Ref<easel::RectTransform> _root;
    float _pressY = -15.f;

    void Awake() override;
    void OnEnable() override;

    void OnPointerDown(easel::PointerEventData& eventData) override;
    void OnPointerUp(easel::PointerEventData& eventData) override;
    void OnPointerExit(easel::PointerEventData& eventData) override;

    // Bounces the root back to anchored y 0.
    void Release();
    // Stops the running move where it is and forgets it.
    void KillTween();

    // The anchored position taken when the component was created; restored each time it is enabled.
    glm::vec3 baseAnchorPosition() const { return _baseAnchorPosition; }

private:
    // A move of the root's anchored y (default ease) that clears `_tweener` when it completes; empty
    // without a root.
    easel::Tween MoveTo(float y, float duration);

    easel::Tween _tweener;
    glm::vec3 _baseAnchorPosition{0.f};
};

}  // namespace Varnek::UI
