/*
 * Plays one named state at a time, found by a linear search and remembered as an index into the
 * state list. Play only sets the index and the normalized time; Update advances that time and then
 * calls Sample, which poses the object through the state's clip. Until a state is entered the
 * index is -1, and the queries, Sample and Update treat that as nothing to do.
 */
#include "engine/effects/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace easel {
namespace {

// GetCurrentStateName returns a reference, so the empty name has to be an object that outlives the
// call.
const std::string kNoState;

}  // namespace

void Animator::AddState(std::string name, AnimationClip clip, std::optional<bool> loop, float stateSpeed) {
    const bool loops = loop.value_or(clip.loop());
    const float rate = std::isfinite(stateSpeed) ? stateSpeed : 1.f;
    // Replacing in place keeps the state's index, so current_ still points at it. Its normalized
    // time and endApplied_ are left as they were.
    for (State& s : states_) {
        if (s.name == name) {
            s = {std::move(name), std::move(clip), loops, rate};
            return;
        }
    }
    states_.push_back({std::move(name), std::move(clip), loops, rate});
    // Components are active from AddComponent on, usually before their states are added.
    if (current_ < 0 && isActiveAndEnabled()) Play(states_.front().name);
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const auto it =
        std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == state; });
    if (it == states_.end()) {
        Debug::LogWarning(fmt::format("Animator on '{}': no state named '{}'", gameObject().name(), state));
        return;
    }
    current_ = static_cast<int>(it - states_.begin());
    const float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.f) : 0.f;
    // A start of 1.5 is kept by a looping state as half-way through its second loop, but becomes 1
    // in a non-looping one.
    normalizedTime_ = it->loop ? t : std::min(t, 1.f);
    // Without this reset, replaying a finished state would leave Update returning early.
    endApplied_ = false;
}

const Animator::State* Animator::Current() const {
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? &states_[current_] : nullptr;
}

const std::string& Animator::GetCurrentStateName() const {
    const State* s = Current();
    return s ? s->name : kNoState;
}

bool Animator::IsInState(std::string_view name) const {
    const State* s = Current();
    return s && s->name == name;
}

bool Animator::isFinished() const {
    const State* s = Current();
    return s && !s->loop && normalizedTime_ >= 1.f;
}

void Animator::OnEnable() {
    if (current_ < 0 && !states_.empty()) Play(states_.front().name);
}

void Animator::Sample() {
    const State* s = Current();
    if (!s) return;
    const float t = s->loop ? normalizedTime_ - std::floor(normalizedTime_) : normalizedTime_;
    // A loop that just wrapped onto a whole number shows its end pose, not its start.
    s->clip.Sample(gameObject(), s->loop && t == 0.f && normalizedTime_ > 0.f ? 1.f : t);
}

void Animator::Update() {
    const State* s = Current();
    if (!s || endApplied_) return;
    // Only the component's speed is floored at 0. A negative state speed runs the time backwards
    // until the clamp below stops it at 0.
    const float rate = std::max(speed, 0.f) * s->speed;
    const float duration = s->clip.duration();
    // A clip without length can't be divided by, so it goes straight to its end pose.
    if (duration <= 0.f) {
        normalizedTime_ = 1.f;
    } else {
        normalizedTime_ = std::max(normalizedTime_ + Time::deltaTime() * rate / duration, 0.f);
        if (!s->loop) normalizedTime_ = std::min(normalizedTime_, 1.f);
    }
    Sample();
    // Set after Sample, so the end pose is applied once before Update goes idle.
    if (!s->loop && normalizedTime_ >= 1.f) endApplied_ = true;
}

}  // namespace easel
