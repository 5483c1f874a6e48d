/*
 * Draws a table of fading random offsets once, at start, and afterwards only interpolates between
 * neighbouring keys, so the pose depends on nothing but the eased progress; until Startup has
 * filled the table, Render does nothing.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace easel::detail {

// A negative vibrato counts as 0, and two steps is the minimum because the end keys are zero: 10
// over 0.5 s gives 5.
ShakeTween::ShakeTween(Transform& target, double duration, glm::vec3 strength, int vibrato)
    : TweenCore(duration),
      target_(&target),
      strength_(strength),
      steps_(std::max(2, static_cast<int>(static_cast<double>(std::max(vibrato, 0)) * duration))) {}

void ShakeTween::Startup() {
    if (const Transform* t = target_.get()) start_ = t->localPosition();
    offsets_.assign(static_cast<std::size_t>(steps_) + 1, glm::vec3(0.f));
    for (int i = 1; i < steps_; ++i) {
        const float fade = 1.f - static_cast<float>(i) / static_cast<float>(steps_);
        const glm::vec3 r(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
        offsets_[static_cast<std::size_t>(i)] = r * strength_ * fade;
    }
}

void ShakeTween::Render(float eased, int /*increments*/) {
    Transform* t = target_.get();
    if (!t || offsets_.empty()) return;
    const float at = std::clamp(eased, 0.f, 1.f) * static_cast<float>(steps_);
    // At full progress `at` equals steps_, so the cap keeps i + 1 inside the table.
    const auto i = std::min(static_cast<std::size_t>(at), static_cast<std::size_t>(steps_) - 1);
    const float u = at - static_cast<float>(i);
    t->setLocalPosition(eased >= 1.f ? start_ : start_ + Mix(offsets_[i], offsets_[i + 1], u));
}

}  // namespace easel::detail
