/*
 * Keeps keyframes sorted by time and evaluates a cubic between each neighbouring pair. The
 * constructor and the factories add their keys through AddKey, which drops non-finite ones and
 * keeps the order that Evaluate's binary search needs. Outside the keys the nearest end value
 * holds.
 */
#include "engine/effects/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace easel {
namespace {

bool Finite(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) &&
           std::isfinite(k.outTangent);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0.f, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; slope 0 leaves a plain step.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    if (!Finite(key)) {
        Debug::LogWarning("AnimationCurve: a key with a non-finite number was dropped");
        return;
    }
    // upper_bound places a key after existing ones of equal time, so duplicates keep insertion
    // order.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (!std::isfinite(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two returns above leave time strictly between the first and last key, so next is neither
    // begin() nor end().
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit time, hence the span factor.
    return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * span * a.outTangent +
           (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace easel
