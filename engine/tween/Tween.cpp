/*
 * Turns a small copyable handle into operations on a running tween, and builds the getter and
 * setter tweens behind tween::To. A handle holds just an id, which each call looks up again in the
 * TweenManager, so ended and empty handles fall through to a neutral result. Settings return the
 * handle by value, which keeps a chain going even when nothing was found. The To functions wrap
 * the caller's functions in a ValueTween and hand it to Launch, whose id becomes the new handle.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace easel {

// Null once the tween is gone. Look it up for each use instead of storing the pointer, since the
// tween can end between calls.
detail::TweenCore* Tween::core() const {
    return TweenManager::Find(id_);
}

bool Tween::IsActive() const {
    const detail::TweenCore* c = core();
    return c && c->alive();
}

bool Tween::IsPlaying() const {
    return IsActive();
}

// Goes through the manager rather than the core, because killing a tween inside a sequence has to
// end the whole sequence.
void Tween::Kill(bool complete) const {
    if (detail::TweenCore* c = core()) c->manager().KillFromHandle(*c, complete);
}

Tween Tween::SetDelay(float seconds) const {
    if (detail::TweenCore* c = core()) c->SetDelay(seconds);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (detail::TweenCore* c = core()) c->SetEase(ease);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (detail::TweenCore* c = core()) c->SetLoops(loops, type);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (detail::TweenCore* c = core()) c->SetRelative(relative);
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
    if (detail::TweenCore* c = core()) c->SetUnscaled(unscaled);
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    if (detail::TweenCore* c = core()) c->SetOnStart(std::move(callback));
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (detail::TweenCore* c = core()) c->SetOnUpdate(std::move(callback));
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (detail::TweenCore* c = core()) c->SetOnComplete(std::move(callback));
    return *this;
}

// Sets only the key for Kill(target); a plain pointer gives nothing to watch for destruction.
Tween Tween::SetTarget(const void* target) const {
    if (detail::TweenCore* c = core()) c->SetTarget(target);
    return *this;
}

// Pointers to classes derived from Object choose this overload over the void one, so they get the
// guard as well.
Tween Tween::SetTarget(const Object* target) const {
    if (detail::TweenCore* c = core()) {
        c->SetTarget(target);
        // Ref<Object> is built from a non-const pointer, hence the cast.
        c->SetGuard(Ref<Object>(const_cast<Object*>(target)));
    }
    return *this;
}

const void* Tween::target() const {
    const detail::TweenCore* c = core();
    return c ? c->target() : nullptr;
}

float Tween::Duration(bool includeLoops) const {
    const detail::TweenCore* c = core();
    if (!c) return 0.f;
    return static_cast<float>(includeLoops ? c->fullDuration() : c->cycleDuration());
}

// Within a loop, the whole cycles already played are subtracted: at position 1.2 with 0.5 s
// cycles, two cycles are done and 0.2 is returned. The subtraction is done in double, before
// narrowing, to keep precision after many loops.
float Tween::Elapsed(bool includeLoops) const {
    const detail::TweenCore* c = core();
    if (!c) return 0.f;
    const double position = c->position();
    if (includeLoops) return static_cast<float>(position);
    return static_cast<float>(position - static_cast<double>(c->CycleOf(position)) * c->cycleDuration());
}

float Tween::Delay() const {
    const detail::TweenCore* c = core();
    return c ? c->delay() : 0.f;
}

int Tween::CompletedLoops() const {
    const detail::TweenCore* c = core();
    return c ? c->completedLoops() : 0;
}

// Passes the id and not the handle's address, so a temporary handle may be awaited.
WaitPoll Tween::operator co_await() const noexcept {
    return WaitPoll(&Tween::Ended, nullptr, id_);
}

// A tween that can't be found counts as ended, so waiting on an empty handle goes on at once. It
// asks finished() and not alive(), as a tween inside a sequence can have played out while its
// sequence is still active.
bool Tween::Ended(const void*, std::uint64_t id) {
    const detail::TweenCore* c = TweenManager::Find(id);
    return !c || c->finished();
}

namespace detail {

// The wrapper makes an empty setter a no-op; calling an empty std::function would throw.
std::uint64_t ToFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Launch(std::make_unique<ValueTween<float>>(
        std::move(get),
        [set = std::move(set)](const float& v) {
            if (set) set(v);
        },
        end, duration));
}

std::uint64_t ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    // Interpolated as float; written rounded (halves to even), kept inside the int range.
    auto getAsFloat = [get = std::move(get)]() { return get ? static_cast<float>(get()) : 0.f; };
    // 2.5 is written as 2 and 3.5 as 4. The upper limit is not INT_MAX, because that rounds up to
    // 2^31 as a float and would overflow the cast. NaN passes through clamp, so it is caught
    // separately and written as 0.
    auto setRounded = [set = std::move(set)](const float& v) {
        if (!set) return;
        constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
        constexpr float hi = 2147483520.f;  // the largest float below 2^31
        set(std::isnan(v) ? 0 : static_cast<int>(std::nearbyint(std::clamp(v, lo, hi))));
    };
    return Launch(std::make_unique<ValueTween<float>>(std::move(getAsFloat), std::move(setRounded),
                                                      static_cast<float>(end), duration));
}

// T is deduced from the getter, the setter and `end` together, so all three must agree on the
// type.
template <class T>
std::uint64_t ToValue(std::function<T()> get, std::function<void(T)> set, const T& end, float duration) {
    return Launch(std::make_unique<ValueTween<T>>(
        std::move(get),
        [set = std::move(set)](const T& v) {
            if (set) set(v);
        },
        end, duration));
}

std::uint64_t ToVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                     float duration) {
    return ToValue(std::move(get), std::move(set), end, duration);
}
std::uint64_t ToVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                     float duration) {
    return ToValue(std::move(get), std::move(set), end, duration);
}
std::uint64_t ToVec4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                     float duration) {
    return ToValue(std::move(get), std::move(set), end, duration);
}
std::uint64_t ToColor(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return ToValue(std::move(get), std::move(set), end, duration);
}

}  // namespace detail

namespace tween {

// Without a manager there are no tweens to end, so the count is 0 and current() is not called.
int Kill(const void* target, bool complete) {
    return TweenManager::exists() ? TweenManager::current().Kill(target, complete) : 0;
}
int KillAll(bool complete) {
    return TweenManager::exists() ? TweenManager::current().KillAll(complete) : 0;
}

}  // namespace tween
}  // namespace easel
