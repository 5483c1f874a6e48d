/*
 * Startup reads the starting orientation and picks one of two representations, which Render then
 * follows: a pair of Euler angles, or a single axis and angle applied on top of start_. Read and
 * Write hide the choice of local or world space and cope with a target that is gone.
 */
#include "engine/tween/RotateTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace easel::detail {

RotateTween::RotateTween(Transform& target, bool local, glm::vec3 endEuler, RotateMode mode, double duration)
    : TweenCore(duration), target_(&target), local_(local), endSpec_(endEuler), mode_(mode) {}

glm::quat RotateTween::Read() const {
    const Transform* t = target_.get();
    if (!t) return start_;
    return local_ ? t->localRotation() : t->rotation();
}

void RotateTween::Write(const glm::quat& q) const {
    Transform* t = target_.get();
    if (!t) return;
    if (local_)
        t->setLocalRotation(q);
    else
        t->setRotation(q);
}

void RotateTween::Startup() {
    start_ = Read();
    euler_ = relative() || mode_ == RotateMode::FastBeyond360;
    if (euler_) {
        startEuler_ = Transform::ToEuler(start_);
        endEuler_ = relative() ? startEuler_ + endSpec_ : endSpec_;
        return;
    }
    end_ = Transform::FromEuler(endSpec_);
    glm::quat delta = glm::normalize(end_ * glm::inverse(start_));
    // q and -q are the same orientation, but a negative w means an angle above 180°: a 270° turn
    // becomes 90° the other way.
    if (delta.w < 0.f) delta = -delta;  // the short way round
    const float w = std::clamp(delta.w, -1.f, 1.f);
    const float s = std::sqrt(std::max(0.f, 1.f - w * w));
    angle_ = 2.f * std::acos(w);
    // Near zero angle there is no axis to recover and the division would blow up; any unit axis
    // does, since the turn is almost nothing.
    axis_ = s > 1e-6f ? glm::vec3(delta.x, delta.y, delta.z) / s : glm::vec3(0.f, 0.f, 1.f);
}

void RotateTween::Render(float eased, int increments) {
    if (euler_) {
        const glm::vec3 change = endEuler_ - startEuler_;
        // Finished increments shift the whole span: for 0 to 90° with k = 1 it becomes 90 to 180°.
        const auto k = static_cast<float>(increments);
        Write(Transform::FromEuler(Mix(startEuler_ + change * k, endEuler_ + change * k, eased)));
        return;
    }
    if (increments == 0 && eased == 1.f) {
        Write(end_);  // land on the target orientation exactly
        return;
    }
    // Increments go on turning about the same axis: 90° with one increment at eased 0.5 gives 135°
    // from start_.
    const float turns = static_cast<float>(increments) + eased;
    Write(glm::angleAxis(angle_ * turns, axis_) * start_);
}

}  // namespace easel::detail
