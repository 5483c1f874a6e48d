#pragma once
// Tweens: values that move towards an end value over a duration, driven once a frame by the TweenManager.
//
//     tween::DOMove(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//     Tween spin = tween::DOLocalRotate(icon, {0, 0, 360}, 2.f).SetRelative(true).SetEase(Ease::Linear)
//                      .SetLoops(-1);
//     co_await spin;             // in a Routine: until it completes or is killed
//
// Behaviour the game relies on:
//   * Start values are read when a tween starts — at its first update after its delay — not at creation.
//   * A zero-length tween applies its end value inside the call that creates it (and again, with its
//     callbacks, at the next update); settings made right after creation (SetRelative, SetDelay) still count.
//   * Tweens of one property update in creation order: the later one wins.
//   * Tweens play on inactive objects. A tween whose target is destroyed ends silently (no OnComplete).
//   * OnStart fires at the first update after the delay; OnComplete fires exactly once, when the last loop
//     ends or on Kill(true); Kill() fires none. Both release a routine awaiting the tween.
//   * A handle is an id: once its tween has ended it reads "not playing", may be killed again harmlessly and
//     never names a later tween.
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/routine/Awaitables.h"
#include "engine/tween/Ease.h"
#include "engine/tween/MaterialTarget.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenTarget.h"

namespace easel {

class Object;
class Transform;
class RectTransform;
class Graphic;
class Image;
class SpriteRenderer;
class Outline;
class CanvasGroup;

namespace detail {
class TweenCore;
}

class Tween {
public:
    constexpr Tween() noexcept = default;
    // The tween with this id (as id() returns it); 0 names none.
    constexpr explicit Tween(std::uint64_t id) noexcept : id_(id) {}

    std::uint64_t id() const noexcept { return id_; }
    // Names a tween (which may have ended since); false for an empty handle.
    explicit operator bool() const noexcept { return id_ != 0; }
    friend bool operator==(const Tween&, const Tween&) = default;

    // Neither finished nor killed (a tween inside a sequence: while its sequence is).
    bool IsActive() const;
    // The same as IsActive: tweens are never paused.
    bool IsPlaying() const;
    // Ends the tween. With `complete` it first jumps to its end value (with infinite loops: the end of the
    // current loop) and fires OnComplete. A tween inside a sequence ends its whole sequence, except when
    // called from a callback of that sequence. Harmless on ended or empty handles.
    void Kill(bool complete = false) const;

    // Settings. They return the handle for chaining and are ignored on ended or empty handles.
    Tween SetDelay(float seconds) const;
    // Default OutQuad (sequences: Linear).
    Tween SetEase(Ease ease) const;
    // `loops` plays in all (-1: for ever; 0 counts as 1).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value read when the tween starts.
    Tween SetRelative(bool relative = true) const;
    // Plays on unscaled time (ignores the time scale).
    Tween SetUpdate(bool unscaled) const;
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    // What Kill(target) finds the tween by (the factories set their object, material, …). An Object target
    // also ends the tween silently once it is destroyed.
    Tween SetTarget(const void* target) const;
    Tween SetTarget(const Object* target) const;
    const void* target() const;

    // Length without the delay: with loops (+infinity for infinite loops) or of one loop.
    float Duration(bool includeLoops = true) const;
    // Time played since the delay ended: in all, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;

    // `co_await tween` in a Routine: goes on once the tween has completed or been killed (at once if it has
    // already ended; a tween inside a sequence: once it has played to its end, or its sequence has ended).
    WaitPoll operator co_await() const noexcept;

protected:
    detail::TweenCore* core() const;

private:
    static bool Ended(const void*, std::uint64_t id);

    std::uint64_t id_ = 0;
};

namespace detail {
template <class G>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<G&>>;

std::uint64_t ToFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration);
std::uint64_t ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);
std::uint64_t ToVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                     float duration);
std::uint64_t ToVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                     float duration);
std::uint64_t ToVec4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                     float duration);
std::uint64_t ToColor(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
}  // namespace detail

namespace tween {

// A tween of any value through a getter and a setter; the value type is what the getter returns: float,
// int (interpolated as float, written rounded half to even), glm::vec2 / vec3 / vec4 or Color. The tween has
// no target until SetTarget.
template <class Get, class Set>
Tween To(Get getter, Set setter, detail::TweenValueOf<Get> end, float duration) {
    using T = detail::TweenValueOf<Get>;
    if constexpr (std::is_same_v<T, float>)
        return Tween(detail::ToFloat(std::move(getter), std::move(setter), end, duration));
    else if constexpr (std::is_same_v<T, int>)
        return Tween(detail::ToInt(std::move(getter), std::move(setter), end, duration));
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return Tween(detail::ToVec2(std::move(getter), std::move(setter), end, duration));
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return Tween(detail::ToVec3(std::move(getter), std::move(setter), end, duration));
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return Tween(detail::ToVec4(std::move(getter), std::move(setter), end, duration));
    else if constexpr (std::is_same_v<T, Color>)
        return Tween(detail::ToColor(std::move(getter), std::move(setter), end, duration));
    else
        static_assert(std::is_same_v<T, float>,
                      "tween::To: the getter must return float, int, glm::vec2, "
                      "glm::vec3, glm::vec4 or Color");
}

// Transform. Move / Rotate work in world space, LocalMove / LocalRotate / Scale in local space. The one-axis
// forms leave the other axes alone (tweens of different axes combine).
Tween DOMove(TweenTarget<Transform> target, glm::vec3 end, float duration);
Tween DOMoveX(TweenTarget<Transform> target, float end, float duration);
Tween DOMoveY(TweenTarget<Transform> target, float end, float duration);
Tween DOMoveZ(TweenTarget<Transform> target, float end, float duration);
Tween DOLocalMove(TweenTarget<Transform> target, glm::vec3 end, float duration);
Tween DOLocalMoveX(TweenTarget<Transform> target, float end, float duration);
Tween DOLocalMoveY(TweenTarget<Transform> target, float end, float duration);
Tween DOLocalMoveZ(TweenTarget<Transform> target, float end, float duration);
Tween DOScale(TweenTarget<Transform> target, glm::vec3 end, float duration);
Tween DOScale(TweenTarget<Transform> target, float end, float duration);
Tween DOScaleX(TweenTarget<Transform> target, float end, float duration);
Tween DOScaleY(TweenTarget<Transform> target, float end, float duration);
Tween DOScaleZ(TweenTarget<Transform> target, float end, float duration);
// To Euler angles in degrees (order z, x, y). See RotateMode; relative rotations always turn the Euler way,
// so a relative +360° about z is one full turn.
Tween DORotate(TweenTarget<Transform> target, glm::vec3 endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(TweenTarget<Transform> target, glm::vec3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// Through the waypoints, from the position at the start (the implicit first point). The duration is spread
// by length, so the speed is even. `resolution` is the number of samples per curved segment used to
// measure it. Relative: the waypoints are offsets from the start position.
Tween DOPath(TweenTarget<Transform> target, std::vector<glm::vec3> waypoints, float duration,
             PathType type = PathType::Linear, int resolution = 10);
Tween DOLocalPath(TweenTarget<Transform> target, std::vector<glm::vec3> waypoints, float duration,
                  PathType type = PathType::Linear, int resolution = 10);
// A punch shakes the local position / scale / rotation (Euler degrees) out towards `punch` and back, in
// about `vibrato` swings a second that die away; `elasticity` (0..1) is how far the swings back go past the
// start. A punch ends exactly where it began.
Tween DOPunchPosition(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
Tween DOPunchScale(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.f);
Tween DOPunchRotation(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);
// Shakes the local position randomly (easel::Random) within `strength` per axis, about `vibrato` times a
// second, dying away; ends exactly where it began.
Tween DOShakePosition(TweenTarget<Transform> target, float duration, glm::vec3 strength, int vibrato = 10);

// RectTransform.
Tween DOAnchorPos(TweenTarget<RectTransform> target, glm::vec2 end, float duration);
Tween DOAnchorPosX(TweenTarget<RectTransform> target, float end, float duration);
Tween DOAnchorPosY(TweenTarget<RectTransform> target, float end, float duration);
Tween DOSizeDelta(TweenTarget<RectTransform> target, glm::vec2 end, float duration);

// Colours and alpha (DOFade tweens only the alpha).
Tween DOColor(TweenTarget<Graphic> target, Color end, float duration);
Tween DOFade(TweenTarget<Graphic> target, float endAlpha, float duration);
Tween DOColor(TweenTarget<SpriteRenderer> target, Color end, float duration);
Tween DOFade(TweenTarget<SpriteRenderer> target, float endAlpha, float duration);
Tween DOColor(TweenTarget<Outline> target, Color end, float duration);
Tween DOFade(TweenTarget<Outline> target, float endAlpha, float duration);
Tween DOFade(TweenTarget<CanvasGroup> target, float endAlpha, float duration);
Tween DOFillAmount(TweenTarget<Image> target, float end, float duration);

// Material properties by name; the target for Kill is the Material.
Tween DOColor(MaterialTarget material, std::string_view property, Color end, float duration);
Tween DOFade(MaterialTarget material, std::string_view property, float endAlpha, float duration);
Tween DOFloat(MaterialTarget material, std::string_view property, float end, float duration);
Tween DOVector(MaterialTarget material, std::string_view property, glm::vec4 end, float duration);
// The texture offset of a texture property.
Tween DOOffset(MaterialTarget material, std::string_view property, glm::vec2 end, float duration);

// TweenManager::current().Kill / KillAll.
int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);

}  // namespace tween
}  // namespace easel
