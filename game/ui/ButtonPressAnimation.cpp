/*
 * Turns pointer events into tweens of one rect's anchored y. A single tween handle is shared by
 * press and release, and each new move kills the previous one first, so two never pull on the rect
 * together.
 */
#include "game/ui/ButtonPressAnimation.h"

#include "engine/core/Debug.h"
#include "game/ui/Util.h"

namespace Varnek::UI {

void ButtonPressAnimation::Awake() {
    if (!_root) {
        easel::Debug::LogError("ButtonPressAnimation: _root が設定されていません");
        return;
    }
    const glm::vec2 anchored = _root->anchoredPosition();
    _baseAnchorPosition = {anchored.x, anchored.y, 0.f};
}

void ButtonPressAnimation::OnEnable() {
    // A move left running while disabled would otherwise overwrite the reset.
    KillTween();
    // Restores x as well as y, although the tweens move only y.
    if (_root) _root->setAnchoredPosition({_baseAnchorPosition.x, _baseAnchorPosition.y});
}

void ButtonPressAnimation::OnPointerDown(easel::PointerEventData& /*eventData*/) {
    KillTween();
    _tweener = MoveTo(_pressY, kPressDuration);
}

void ButtonPressAnimation::OnPointerUp(easel::PointerEventData& /*eventData*/) {
    Release();
}

void ButtonPressAnimation::OnPointerExit(easel::PointerEventData& /*eventData*/) {
    Release();
}

void ButtonPressAnimation::Release() {
    KillTween();
    _tweener = MoveTo(0.f, kReleaseDuration).SetEase(easel::Ease::OutBounce);
}

void ButtonPressAnimation::KillTween() {
    HyperCasual::Util::Kill(_tweener);
}

easel::Tween ButtonPressAnimation::MoveTo(float y, float duration) {
    if (!_root) return {};
    // The callback may run after the component is gone, so it holds a Ref and tests it before
    // clearing the handle.
    const easel::Ref<ButtonPressAnimation> self(this);
    return easel::tween::DOAnchorPosY(_root, y, duration).OnComplete([self] {
        if (self) self->_tweener = {};
    });
}

}  // namespace Varnek::UI
