/*
 * Startup records the chosen property once, and Render adds the punch, scaled by Swing, to that
 * record. Working from the stored start and not from the transform's current value keeps offsets
 * from piling up frame after frame. Swing is 0 at both ends, so a render at 0 or 1 writes the
 * start back. If the target is gone, both do nothing.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"

namespace easel::detail {

// The swing count is cut to a whole number: vibrato 10 over 0.35 s makes 3.5, so 3 swings.
PunchTween::PunchTween(Transform& target, Property property, glm::vec3 punch, double duration, int vibrato,
                       float elasticity)
    : TweenCore(duration),
      target_(&target),
      property_(property),
      punch_(punch),
      swings_(std::max(2, static_cast<int>(static_cast<double>(std::max(vibrato, 0)) * duration))),
      elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.f, 1.f) : 1.f) {}

float PunchTween::Swing(float t) const {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.f) || t >= 1.f) return 0.f;
    float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings_) * t);
    if (s < 0.f) s *= elasticity_;
    return s * (1.f - t);
}

void PunchTween::Startup() {
    const Transform* t = target_.get();
    if (!t) return;
    switch (property_) {
        case Property::Position:
            start_ = t->localPosition();
            break;
        case Property::Scale:
            start_ = t->localScale();
            break;
        case Property::Rotation:
            startRotation_ = t->localRotation();
            break;
    }
}

void PunchTween::Render(float eased, int /*increments*/) {
    Transform* t = target_.get();
    if (!t) return;
    const glm::vec3 offset = punch_ * Swing(std::clamp(eased, 0.f, 1.f));
    switch (property_) {
        case Property::Position:
            t->setLocalPosition(start_ + offset);
            break;
        case Property::Scale:
            t->setLocalScale(start_ + offset);
            break;
        case Property::Rotation:
            // At rest the start orientation is written back untouched, not re-derived from angles.
            t->setLocalRotation(offset == glm::vec3(0.f) ? startRotation_
                                                         : startRotation_ * Transform::FromEuler(offset));
            break;
    }
}

}  // namespace easel::detail
