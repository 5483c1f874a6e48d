#pragma once
// TweenCore: what every tween and sequence shares — delay, ease, loops, callbacks — and the timeline that
// plays them. The TweenManager owns top-level cores; a sequence owns the cores nested in it. Handles (Tween,
// Sequence) name a core by its id and never hold a pointer, so a handle outliving its tween is harmless.
//
// Timeline: after the delay, the position runs from 0 to loops × duration. A position exactly on a loop
// boundary belongs to the end of the earlier loop, so the last position shows the end of the last loop.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace easel {

class TweenManager;

namespace detail {

// Callbacks are shared so that one can run while the callback itself replaces its slot.
using TweenCallback = std::shared_ptr<const std::function<void()>>;
TweenCallback MakeCallback(std::function<void()> f);

class TweenCore {
public:
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    std::uint64_t id() const { return id_; }
    TweenManager& manager() const { return *manager_; }

    // Settings, as the handles change them.
    void SetDelay(float seconds);
    void SetEase(Ease ease) { ease_ = ease; }
    void SetLoops(int loops, LoopType type);
    void SetRelative(bool relative);
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    void SetOnStart(std::function<void()> f) { onStart_ = MakeCallback(std::move(f)); }
    void SetOnUpdate(std::function<void()> f) { onUpdate_ = MakeCallback(std::move(f)); }
    void SetOnComplete(std::function<void()> f) { onComplete_ = MakeCallback(std::move(f)); }
    // What Kill(target) finds the tween by.
    void SetTarget(const void* target) { target_ = target; }
    const void* target() const { return target_; }
    // The tween ends silently once `guard` reads empty (its object was destroyed) ...
    void SetGuard(Ref<Object> guard);
    // ... or once `lifetime` has expired (its material was freed).
    void SetLifetime(std::weak_ptr<const void> lifetime);

    float delay() const { return static_cast<float>(delay_); }
    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool relative() const { return relative_; }
    bool unscaled() const { return unscaled_; }

    // State.
    bool nested() const { return parent_ != nullptr; }
    TweenCore& root();
    const TweenCore& root() const;
    // Its outermost tween has neither finished nor been killed.
    bool alive() const { return root().alive_; }
    // What an awaiting routine waits for: not alive, or (nested in a sequence) played to its end once.
    bool finished() const { return !alive() || (nested() && completedOnce_); }
    // Played (or applied at once) at least once: too late to be nested in a sequence.
    bool touched() const { return touched_; }
    bool appliedAtOnce() const { return atOnce_; }
    double cycleDuration() const { return duration_; }
    // loops × duration; +infinity with infinite loops.
    double fullDuration() const;
    double position() const { return position_; }
    int completedLoops() const;
    // The loop that a timeline position belongs to.
    std::int64_t CycleOf(double position) const;

    // Driving.
    // Top-level: counts the delay down, then moves the position on by `dt`.
    void Advance(double dt);
    // Moves to `position` on the timeline (clamped), reading start values on the first move; `fire` runs
    // the callbacks (off while a sequence rewinds).
    void Goto(double position, bool fire);
    // Jumps to the end (the end of the current loop with infinite loops) and fires OnComplete. On a nested
    // core this completes its outermost sequence.
    void Complete();
    // Ends without OnComplete. On a nested core this kills its outermost sequence.
    void Kill();
    // A zero-length tween applies its end value inside its creation call; these keep that application in
    // step with settings made afterwards, and give it back before the tween is nested in a sequence.
    void ApplyAtOnce();
    void UndoAtOnce();

    // Whether this core, or one nested in it, tweens `target`.
    virtual bool Mentions(const void* target) const { return target_ == target; }
    virtual bool isSequence() const { return false; }

protected:
    explicit TweenCore(double duration);
    void setCycleDuration(double seconds) { duration_ = seconds; }
    // Runs a callback; false if the tween died meanwhile.
    bool Fire(const TweenCallback& callback);

    // Leaves: read the start values (the getter runs here, not at creation) ...
    virtual void Startup() {}
    // ... and write the property at eased progress `eased` of loop `increments` (Incremental loops; else 0).
    virtual void Render(float /*eased*/, int /*increments*/) {}
    // Plays the span [from, to] of the timeline: leaves render `to`, sequences scrub their items.
    virtual void PlaySpan(double from, double to, bool fire);
    // The target was destroyed (checked before every move).
    virtual bool TargetGone() const;

    // Position within loop `cycle` mapped through the ease and the yoyo direction, as a fraction in [0, 1].
    float EasedProgress(std::int64_t cycle, double local) const;

private:
    friend class SequenceCore;
    double EndOfCycle() const;

    TweenManager* manager_;
    std::uint64_t id_;
    TweenCore* parent_ = nullptr;  // the sequence this core is nested in

    double duration_;
    double delay_ = 0, delayLeft_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;  // -1: infinite
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool unscaled_ = false;
    TweenCallback onStart_, onUpdate_, onComplete_;
    const void* target_ = nullptr;
    Ref<Object> guard_;
    bool guarded_ = false;
    std::weak_ptr<const void> lifetime_;
    bool hasLifetime_ = false;

    double position_ = 0;
    bool alive_ = true;
    bool touched_ = false;
    bool valuesRead_ = false;
    bool startFired_ = false;
    bool endReached_ = false;     // OnComplete fired for the current arrival at the end
    bool completedOnce_ = false;  // reached the end at least once
    bool completing_ = false;
    bool atOnce_ = false;
};

// Hands a new top-level core to its manager (which applies it at once if it has no length); returns its id.
std::uint64_t Launch(std::unique_ptr<TweenCore> core);

}  // namespace detail
}  // namespace easel
