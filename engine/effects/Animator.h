#pragma once
// Animator: named states, each playing a procedural AnimationClip on this object. Play(name) enters a state
// from its start (or a given normalized time); every Update advances it by Time::deltaTime × speed × the
// state's speed and poses the object. A looping state wraps; a non-looping one holds its end pose, applied
// once. Clips run only while the object is active and the animator enabled; the state and its time are kept
// across deactivation. The first state added is the default one, entered as soon as the animator is active
// with no state played yet.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/effects/AnimationClip.h"

namespace easel {

class Animator : public Component {
public:
    // Adds a state, or replaces the clip and settings of the state of that name. `loop` defaults to the
    // clip's own setting.
    void AddState(std::string name, AnimationClip clip, std::optional<bool> loop = std::nullopt,
                  float speed = 1.f);
    bool HasState(std::string_view name) const;

    // Enters `state` at `normalizedTime` (restarting it when it is the current one); the pose follows at the
    // next Update. An unknown name logs a warning and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.f);

    // Empty before any state was entered.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const;
    // Progress through the current state: 0..1 for non-looping states (held at 1 once ended); looping
    // states count on (1.5 is half-way through the second loop).
    float normalizedTime() const { return normalizedTime_; }
    // A non-looping state that reached its end.
    bool isFinished() const;

    // Multiplies the playback rate of every state (0 pauses; negative values count as 0).
    float speed = 1.f;

    // Poses the object for the current state and time now, without advancing.
    void Sample();

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        bool loop = false;
        float speed = 1.f;
    };
    const State* Current() const;

    std::vector<State> states_;
    int current_ = -1;
    float normalizedTime_ = 0.f;
    bool endApplied_ = false;  // a finished state's end pose was applied: nothing more to do
};

}  // namespace easel
