/*
 * Holds a posing function and calls it with a time forced into 0 to 1.
 */
#include "engine/effects/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace easel {

AnimationClip::AnimationClip(std::string name, float duration, Sampler sampler, bool loop)
    : name_(std::move(name)),
      duration_(std::isfinite(duration) ? std::max(duration, 0.f) : 0.f),
      sampler_(std::move(sampler)),
      loop_(loop) {}

void AnimationClip::Sample(SceneObject& target, float normalizedTime) const {
    if (!sampler_) return;
    // std::clamp would let NaN through, so non-finite times, even +infinity, become 0.
    sampler_(target, std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.f, 1.f) : 0.f);
}

}  // namespace easel
