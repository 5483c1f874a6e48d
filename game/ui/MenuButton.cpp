/*
 * Switches a button between two stored layouts, either at once or through tweens. The layouts come
 * from fields that start at zero, so they must be filled before the first switch. Each switch
 * first stops the pulse and the layout tweens of the previous one, so an older change cannot
 * finish over a newer one. Only the animated switch to attention goes on to start the looping
 * flash, once the caption has reached its place.
 */
#include "game/ui/MenuButton.h"

#include "engine/core/RectTransform.h"

namespace Corvane::UI {
namespace {

easel::RectTransform* RectOf(const easel::Component* c) {
    return c ? c->gameObject().rectTransform() : nullptr;
}

}  // namespace

// Reads what the parts show at this moment, so the default look must be fully laid out when it is
// called. A missing part keeps its stored values.
void MenuButton::SaveDefault() {
    if (auto* r = RectOf(_background.get())) _defaultBackgroundSize = r->sizeDelta();
    if (auto* r = RectOf(_icon.get())) {
        _defaultIconSize = r->sizeDelta();
        _defaultIconPosition = r->anchoredPosition();
    }
    if (auto* r = RectOf(_text.get())) {
        _defaultTextSize = r->sizeDelta();
        _defaultTextPosition = r->anchoredPosition();
    }
}

void MenuButton::SaveAttention() {
    if (auto* r = RectOf(_background.get())) _attentionBackgroundSize = r->sizeDelta();
    if (auto* r = RectOf(_icon.get())) {
        _attentionIconSize = r->sizeDelta();
        _attentionIconPosition = r->anchoredPosition();
    }
    if (auto* r = RectOf(_text.get())) {
        _attentionTextSize = r->sizeDelta();
        _attentionTextPosition = r->anchoredPosition();
    }
}

void MenuButton::ToDefault() {
    KillLoopSeq();
    KillLayoutTweens();
    Apply(false);
    HideFlash();
}

void MenuButton::ToAttention() {
    KillLoopSeq();
    KillLayoutTweens();
    Apply(true);
    HideFlash();
}

void MenuButton::Play(bool isAttention) {
    KillLoopSeq();
    HideFlash();
    // A change still under way would otherwise finish later and start its pulse over the new layout.
    KillLayoutTweens();
    namespace tw = easel::tween;
    const auto ease = easel::Ease::InCubic;
    if (auto* r = RectOf(_background.get()))
        _layoutTweens.push_back(
            tw::DOSizeDelta(r, isAttention ? _attentionBackgroundSize : _defaultBackgroundSize,
                            kMorphDuration)
                .SetEase(ease));
    if (auto* r = RectOf(_icon.get())) {
        _layoutTweens.push_back(
            tw::DOSizeDelta(r, isAttention ? _attentionIconSize : _defaultIconSize, kMorphDuration)
                .SetEase(ease));
        _layoutTweens.push_back(
            tw::DOAnchorPos(r, isAttention ? _attentionIconPosition : _defaultIconPosition, kMorphDuration)
                .SetEase(ease));
    }
    if (auto* r = RectOf(_text.get())) {
        _layoutTweens.push_back(
            tw::DOSizeDelta(r, isAttention ? _attentionTextSize : _defaultTextSize, kMorphDuration)
                .SetEase(ease));
        easel::Tween position =
            tw::DOAnchorPos(r, isAttention ? _attentionTextPosition : _defaultTextPosition, kMorphDuration)
                .SetEase(ease);
        // The pulse hangs on the end of the caption's move, kMorphDuration (0.25 s) after the
        // start.
        if (isAttention) {
            // The tween moves the caption, which can outlive this component, so the callback
            // checks a Ref before touching it.
            const easel::Ref<MenuButton> self(this);
            position.OnComplete([self] {
                if (self) self->StartPulse();
            });
        }
        _layoutTweens.push_back(position);
    } else if (isAttention) {
        // With no caption there is no move to wait for, so the pulse starts while the other parts
        // still morph.
        StartPulse();
    }
}

// Ends the loop but does not deactivate the flash, so the layout switches also call HideFlash.
void MenuButton::KillLoopSeq() {
    if (_loopSeq && _loopSeq.IsPlaying()) _loopSeq.Kill();
    _loopSeq = {};
}

bool MenuButton::morphing() const {
    // Finished tweens stay listed until the next change, so a non-empty list alone does not mean a
    // morph is running.
    for (const auto& t : _layoutTweens)
        if (t.IsPlaying()) return true;
    return false;
}

void MenuButton::KillLayoutTweens() {
    for (const auto& t : _layoutTweens) t.Kill();
    _layoutTweens.clear();
}

// Callers kill the layout tweens first; one still running would overwrite these values.
void MenuButton::Apply(bool isAttention) {
    if (auto* r = RectOf(_background.get()))
        r->setSizeDelta(isAttention ? _attentionBackgroundSize : _defaultBackgroundSize);
    if (auto* r = RectOf(_icon.get())) {
        r->setSizeDelta(isAttention ? _attentionIconSize : _defaultIconSize);
        r->setAnchoredPosition(isAttention ? _attentionIconPosition : _defaultIconPosition);
    }
    if (auto* r = RectOf(_text.get())) {
        r->setSizeDelta(isAttention ? _attentionTextSize : _defaultTextSize);
        r->setAnchoredPosition(isAttention ? _attentionTextPosition : _defaultTextPosition);
    }
}

void MenuButton::HideFlash() {
    if (_flash) _flash->gameObject().SetActive(false);
}

void MenuButton::StartPulse() {
    KillLoopSeq();
    if (!_flash) return;
    // Cleared before activation, so the flash does not appear at the alpha an interrupted pulse
    // left.
    _flash->setAlpha(0.f);
    _flash->gameObject().SetActive(true);
    namespace tw = easel::tween;
    // One cycle lasts 0.1 + 0.5 + 0.25 = 0.85 s and repeats until KillLoopSeq.
    _loopSeq = tw::Sequence()
                   .Append(tw::DOFade(_flash, 1.f, kFlashIn))
                   .Append(tw::DOFade(_flash, 0.f, kFlashOut))
                   .AppendInterval(kFlashPause)
                   .SetLoops(-1);
}

}  // namespace Corvane::UI
