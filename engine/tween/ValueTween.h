#pragma once
// ValueTween<T>: a tween of one value read and written through a getter and a setter — float, vectors or
// Color. The start value is read when the tween starts (after its delay); a relative tween's end value is an
// offset from it. Interpolation is exact at both ends, so a tween lands on its end value bit for bit.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace easel::detail {

inline float Mix(float a, float b, float t) {
    return std::lerp(a, b, t);
}
inline glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), Mix(a.w, b.w, t)};
}
inline Color Mix(const Color& a, const Color& b, float t) {
    return Color(Mix(a.vec4(), b.vec4(), t));
}

template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
inline Color Add(const Color& a, const Color& b) {
    return Color(a.vec4() + b.vec4());
}
template <class T>
T AddScaled(const T& a, const T& change, float times) {
    return a + change * times;
}
inline Color AddScaled(const Color& a, const Color& change, float times) {
    return Color(a.vec4() + change.vec4() * times);
}
template <class T>
T Sub(const T& a, const T& b) {
    return a - b;
}
inline Color Sub(const Color& a, const Color& b) {
    return Color(a.vec4() - b.vec4());
}

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter get, Setter set, const T& end, double duration)
        : TweenCore(duration), get_(std::move(get)), set_(std::move(set)), endSpec_(end) {}

protected:
    void Startup() override {
        start_ = get_ ? get_() : T{};
        end_ = relative() ? Add(start_, endSpec_) : endSpec_;
    }
    void Render(float eased, int increments) override {
        if (!set_) return;
        if (increments == 0) {
            set_(Mix(start_, end_, eased));
            return;
        }
        // Incremental loops: loop k runs from start + k × change to end + k × change.
        const T change = Sub(end_, start_);
        const auto k = static_cast<float>(increments);
        set_(Mix(AddScaled(start_, change, k), AddScaled(end_, change, k), eased));
    }

private:
    Getter get_;
    Setter set_;
    T endSpec_;
    T start_{}, end_{};
};

// Launches a ValueTween of a property of a scene object (a component): the tween targets `obj` for
// Kill(target) and ends silently once `obj` is destroyed. `get(obj)` / `set(obj, value)` access the property.
// Returns the tween's id, or 0 (with an error log) when there is no target.
template <class T, class Obj, class Get, class Set>
std::uint64_t LaunchOn(std::string_view what, Obj* obj, Get get, Set set, const T& end, float duration) {
    if (!obj || obj->destroyed()) {
        Debug::LogErrorf("tween::{}: no target (null or destroyed); nothing to tween", what);
        return 0;
    }
    const Ref<Obj> ref(obj);
    auto core = std::make_unique<ValueTween<T>>(
        [ref, get]() -> T {
            Obj* o = ref.get();
            return o ? get(*o) : T{};
        },
        [ref, set](const T& v) {
            if (Obj* o = ref.get()) set(*o, v);
        },
        end, static_cast<double>(duration));
    core->SetTarget(obj);
    core->SetGuard(Ref<Object>(obj));
    return Launch(std::move(core));
}

}  // namespace easel::detail
