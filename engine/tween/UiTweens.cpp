// Tween factories for UI and sprites: anchored positions and sizes, colours, alpha and fill amounts.
#include <string_view>

#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace easel::tween {
namespace {

// Ties one property of a component to a tween. `get` is read when the tween starts, after its
// delay, so a change made to the property before then moves the start value; `set` receives each
// interpolated value. Both run only while the component still resolves, which is why they can take
// it by reference.
template <class T, class Obj, class Get, class Set>
Tween On(std::string_view what, const TweenTarget<Obj>& target, Get get, Set set, const T& end,
         float duration) {
    // LaunchOn yields id 0 after logging an error under `what` if the target is null or destroyed,
    // so callers get a Tween back in that case too.
    return Tween(detail::LaunchOn<T>(what, target.get(), get, set, end, duration));
}

// A colour's alpha alone: the colour channels are read afresh at every update, so a colour tween running
// beside a fade keeps its say over them.
template <class Obj, class Get, class Set>
Tween Fade(std::string_view what, const TweenTarget<Obj>& target, Get get, Set set, float end,
           float duration) {
    // With red at alpha 1 fading to 0, an eased 0.25 writes alpha 0.75; if the colour has turned
    // green meanwhile, green is what gets written back. A DOColor on the same target also writes
    // alpha, so there the later write in an update stands.
    return On<float>(
        what, target, [get](Obj& o) { return get(o).a; },
        [get, set](Obj& o, float a) { set(o, get(o).WithAlpha(a)); }, end, duration);
}

}  // namespace

Tween DOAnchorPos(TweenTarget<RectTransform> target, glm::vec2 end, float duration) {
    return On<glm::vec2>(
        "DOAnchorPos", target, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, glm::vec2 p) { r.setAnchoredPosition(p); }, end, duration);
}
// Interpolates x alone. As a relative tween from x = 10 with `end` 50 it lands on 60.
Tween DOAnchorPosX(TweenTarget<RectTransform> target, float end, float duration) {
    return On<float>(
        "DOAnchorPosX", target, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) {
            // y is read at write time, not captured at the start; a captured y would undo a
            // DOAnchorPosY running alongside.
            r.setAnchoredPosition({x, r.anchoredPosition().y});
        },
        end, duration);
}
Tween DOAnchorPosY(TweenTarget<RectTransform> target, float end, float duration) {
    return On<float>(
        "DOAnchorPosY", target, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.setAnchoredPosition({r.anchoredPosition().x, y});
        },
        end, duration);
}
Tween DOSizeDelta(TweenTarget<RectTransform> target, glm::vec2 end, float duration) {
    return On<glm::vec2>(
        "DOSizeDelta", target, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, glm::vec2 s) { r.setSizeDelta(s); }, end, duration);
}

// Interpolates all four channels, so the alpha of `end` counts: a colour with alpha 0 also fades
// the graphic out.
Tween DOColor(TweenTarget<Graphic> target, Color end, float duration) {
    return On<Color>(
        "DOColor", target, [](Graphic& g) { return g.color(); },
        [](Graphic& g, const Color& c) { g.setColor(c); }, end, duration);
}
Tween DOFade(TweenTarget<Graphic> target, float endAlpha, float duration) {
    return Fade(
        "DOFade", target, [](Graphic& g) { return g.color(); },
        [](Graphic& g, const Color& c) { g.setColor(c); }, endAlpha, duration);
}

Tween DOColor(TweenTarget<SpriteRenderer> target, Color end, float duration) {
    return On<Color>(
        "DOColor", target, [](SpriteRenderer& s) { return s.color(); },
        [](SpriteRenderer& s, const Color& c) { s.setColor(c); }, end, duration);
}
Tween DOFade(TweenTarget<SpriteRenderer> target, float endAlpha, float duration) {
    return Fade(
        "DOFade", target, [](SpriteRenderer& s) { return s.color(); },
        [](SpriteRenderer& s, const Color& c) { s.setColor(c); }, endAlpha, duration);
}

Tween DOColor(TweenTarget<Outline> target, Color end, float duration) {
    return On<Color>(
        "DOColor", target, [](Outline& o) { return o.effectColor(); },
        [](Outline& o, const Color& c) { o.setEffectColor(c); }, end, duration);
}
Tween DOFade(TweenTarget<Outline> target, float endAlpha, float duration) {
    return Fade(
        "DOFade", target, [](Outline& o) { return o.effectColor(); },
        [](Outline& o, const Color& c) { o.setEffectColor(c); }, endAlpha, duration);
}

// The group's alpha is a lone float with no colour channels to preserve, so this goes straight to
// On rather than through Fade.
Tween DOFade(TweenTarget<CanvasGroup> target, float endAlpha, float duration) {
    return On<float>(
        "DOFade", target, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.setAlpha(a); }, endAlpha, duration);
}

// No clamping happens here: going from 0.2 to 0.8, an eased value of 1.1 would hand the setter
// about 0.86.
Tween DOFillAmount(TweenTarget<Image> target, float end, float duration) {
    return On<float>(
        "DOFillAmount", target, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float f) { i.setFillAmount(f); }, end, duration);
}

}  // namespace easel::tween
