#pragma once
// AnimationCurve: a value over time from keys with in and out tangents (cubic Hermite between keys), held
// flat before the first and after the last key. An empty curve reads 0.
#include <vector>

namespace easel {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key
    float outTangent = 0.f;  // slope leaving it
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys with non-finite numbers are dropped with a warning.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(const Keyframe& key);
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace easel
