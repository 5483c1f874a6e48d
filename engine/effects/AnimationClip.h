#pragma once
// AnimationClip: a procedural clip — a duration and a function of normalized time (0 at the start, 1 at the
// end) that poses the animated object (or something it draws, such as a deformable strip).
#include <functional>
#include <string>

namespace easel {

class SceneObject;

class AnimationClip {
public:
    using Sampler = std::function<void(SceneObject& target, float normalizedTime)>;

    AnimationClip() = default;
    // A negative or non-finite duration counts as 0: the clip jumps to its end pose.
    AnimationClip(std::string name, float duration, Sampler sampler, bool loop = false);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    // Whether states made from this clip loop unless they say otherwise.
    bool loop() const { return loop_; }

    // Poses `target` at `normalizedTime`, clamped to [0, 1]. A clip without a sampler does nothing.
    void Sample(SceneObject& target, float normalizedTime) const;

private:
    std::string name_;
    float duration_ = 0.f;
    Sampler sampler_;
    bool loop_ = false;
};

}  // namespace easel
