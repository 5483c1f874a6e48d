// Tween factories for Transform: moves, scales, rotations, paths, punches and shakes.
#include <memory>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace easel::tween {
namespace {

// `get` and `set` receive the transform as an argument on each call instead of capturing it, so
// the callables passed in from this code hold no pointer to the target.
template <class T, class Get, class Set>
Tween On(std::string_view what, const TweenTarget<Transform>& target, Get get, Set set, const T& end,
         float duration) {
    return Tween(detail::LaunchOn<T>(what, target.get(), get, set, end, duration));
}

// Launches a transform tween of its own kind, built by `make(transform)`.
template <class Make>
Tween Launch(std::string_view what, const TweenTarget<Transform>& target, Make make) {
    // `make` runs at most once and before this function returns. The factories below depend on
    // both: their lambdas capture parameters by reference, and the path ones move the waypoints
    // out.
    Transform* t = target.get();
    if (!t) {
        // The caller still gets a handle, but an empty one, so settings chained onto it are
        // ignored rather than failing.
        Debug::LogErrorf("tween::{}: no target (null or destroyed); nothing to tween", what);
        return {};
    }
    std::unique_ptr<detail::TweenCore> core = make(*t);
    // The target is the key that Kill(target) matches, while the guard is what ends the tween once
    // the transform is destroyed, so both are needed. They are set before launching because
    // ownership of the core moves away below, and because a zero-length tween already applies its
    // end value during the launch.
    core->SetTarget(t);
    core->SetGuard(Ref<Object>(t));
    return Tween(detail::Launch(std::move(core)));
}

// One axis of a vec3 property, leaving the others as they are at each update.
template <int Axis, class Get, class Set>
Tween OnAxis(std::string_view what, const TweenTarget<Transform>& target, Get get, Set set, float end,
             float duration) {
    // The tween itself runs on a single float; only the getter and setter know that it is a
    // component of a vector.
    return On<float>(
        what, target, [get](Transform& t) { return get(t)[Axis]; },
        [get, set](Transform& t, float v) {
            // The vector is read afresh for each write, so tweens of other axes keep their
            // progress: with (1, 2, 3) current, Axis 1 and v = 5, the result is (1, 5, 3). A
            // vector captured at the start would undo their changes.
            glm::vec3 p = get(t);
            p[Axis] = v;
            set(t, p);
        },
        end, duration);
}

// The getter and setter pairs from here on share one signature, which lets On and OnAxis serve
// world position, local position and local scale without separate code.
glm::vec3 WorldPosition(Transform& t) {
    return t.position();
}
void SetWorldPosition(Transform& t, const glm::vec3& p) {
    t.setPosition(p);
}
glm::vec3 LocalPosition(Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, const glm::vec3& p) {
    t.setLocalPosition(p);
}
glm::vec3 LocalScale(Transform& t) {
    return t.localScale();
}
void SetLocalScale(Transform& t, const glm::vec3& s) {
    t.setLocalScale(s);
}

}  // namespace

// `end` is in world space and the world position is written at each update, whatever the parent
// is.
Tween DOMove(TweenTarget<Transform> target, glm::vec3 end, float duration) {
    return On<glm::vec3>("DOMove", target, WorldPosition, SetWorldPosition, end, duration);
}
Tween DOMoveX(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<0>("DOMoveX", target, WorldPosition, SetWorldPosition, end, duration);
}
Tween DOMoveY(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<1>("DOMoveY", target, WorldPosition, SetWorldPosition, end, duration);
}
Tween DOMoveZ(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<2>("DOMoveZ", target, WorldPosition, SetWorldPosition, end, duration);
}

// Local and world moves write the same transform, so when both run on one target the later created
// one wins.
Tween DOLocalMove(TweenTarget<Transform> target, glm::vec3 end, float duration) {
    return On<glm::vec3>("DOLocalMove", target, LocalPosition, SetLocalPosition, end, duration);
}
Tween DOLocalMoveX(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<0>("DOLocalMoveX", target, LocalPosition, SetLocalPosition, end, duration);
}
Tween DOLocalMoveY(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<1>("DOLocalMoveY", target, LocalPosition, SetLocalPosition, end, duration);
}
Tween DOLocalMoveZ(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<2>("DOLocalMoveZ", target, LocalPosition, SetLocalPosition, end, duration);
}

Tween DOScale(TweenTarget<Transform> target, glm::vec3 end, float duration) {
    return On<glm::vec3>("DOScale", target, LocalScale, SetLocalScale, end, duration);
}
// The single number becomes the end of all three axes, but each axis keeps its own start: from (1,
// 2, 3) towards 2, the halfway value is (1.5, 2, 2.5).
Tween DOScale(TweenTarget<Transform> target, float end, float duration) {
    return On<glm::vec3>("DOScale", target, LocalScale, SetLocalScale, glm::vec3(end), duration);
}
Tween DOScaleX(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<0>("DOScaleX", target, LocalScale, SetLocalScale, end, duration);
}
Tween DOScaleY(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<1>("DOScaleY", target, LocalScale, SetLocalScale, end, duration);
}
Tween DOScaleZ(TweenTarget<Transform> target, float end, float duration) {
    return OnAxis<2>("DOScaleZ", target, LocalScale, SetLocalScale, end, duration);
}

// `false` selects world space. Rotation has its own tween type, since the way round depends on
// `mode` and not just on the start and end values.
Tween DORotate(TweenTarget<Transform> target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return Launch("DORotate", target, [&](Transform& t) {
        return std::make_unique<detail::RotateTween>(t, false, endEuler, mode, duration);
    });
}
// Same as DORotate, with `true` selecting local space.
Tween DOLocalRotate(TweenTarget<Transform> target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return Launch("DOLocalRotate", target, [&](Transform& t) {
        return std::make_unique<detail::RotateTween>(t, true, endEuler, mode, duration);
    });
}

// The waypoints are taken by value so that they can be moved into the tween. With a null target
// the lambda is never run and they are simply dropped.
Tween DOPath(TweenTarget<Transform> target, std::vector<glm::vec3> waypoints, float duration, PathType type,
             int resolution) {
    return Launch("DOPath", target, [&](Transform& t) {
        return std::make_unique<detail::PathTween>(t, false, std::move(waypoints), type, resolution,
                                                   duration);
    });
}
Tween DOLocalPath(TweenTarget<Transform> target, std::vector<glm::vec3> waypoints, float duration,
                  PathType type, int resolution) {
    return Launch("DOLocalPath", target, [&](Transform& t) {
        return std::make_unique<detail::PathTween>(t, true, std::move(waypoints), type, resolution, duration);
    });
}

// The three punches differ only in the Property they pass, which picks the value that is shaken.
Tween DOPunchPosition(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato,
                      float elasticity) {
    return Launch("DOPunchPosition", target, [&](Transform& t) {
        return std::make_unique<detail::PunchTween>(t, detail::PunchTween::Property::Position, punch,
                                                    duration, vibrato, elasticity);
    });
}
Tween DOPunchScale(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato,
                   float elasticity) {
    return Launch("DOPunchScale", target, [&](Transform& t) {
        return std::make_unique<detail::PunchTween>(t, detail::PunchTween::Property::Scale, punch, duration,
                                                    vibrato, elasticity);
    });
}
// Here `punch` is in Euler degrees, unlike the position and scale punches.
Tween DOPunchRotation(TweenTarget<Transform> target, glm::vec3 punch, float duration, int vibrato,
                      float elasticity) {
    return Launch("DOPunchRotation", target, [&](Transform& t) {
        return std::make_unique<detail::PunchTween>(t, detail::PunchTween::Property::Rotation, punch,
                                                    duration, vibrato, elasticity);
    });
}

// An axis with zero strength stays at its start value, so (0.2, 0.2, 0) shakes in x and y only.
// The shake still writes the whole local position from the start it read, so it does not add to a
// local move running at the same time: the later created one wins.
Tween DOShakePosition(TweenTarget<Transform> target, float duration, glm::vec3 strength, int vibrato) {
    return Launch("DOShakePosition", target, [&](Transform& t) {
        return std::make_unique<detail::ShakeTween>(t, duration, strength, vibrato);
    });
}

}  // namespace easel::tween
