/*
 * Moves one tween along its timeline and turns the position it reaches into a rendered value and
 * callbacks. Advance uses up the delay and passes the rest of the frame to Goto, which reads the
 * start values once, fires OnStart, has PlaySpan render, then fires OnUpdate and, on arrival at
 * the end, OnComplete. Callbacks may kill the tween, so Goto checks alive() again after them. That
 * state lives in the outermost core: a nested core reads and ends its root. Zero-length tweens
 * take a side path: they are applied in the creation call and undone if later settings change
 * them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/tween/TweenManager.h"

namespace easel::detail {
namespace {

// Positions within this of a boundary count as on it, so frame times such as 1/60 that binary cannot hold
// never cost an extra frame.
constexpr double kSnap = 1e-6;

}  // namespace

// An empty function becomes a null pointer, which Fire takes as no callback.
TweenCallback MakeCallback(std::function<void()> f) {
    if (!f) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(f));
}

std::uint64_t Launch(std::unique_ptr<TweenCore> core) {
    TweenManager& manager = core->manager();
    return manager.Launch(std::move(core));
}

TweenCore::TweenCore(double duration)
    : manager_(&TweenManager::current()), id_(TweenManager::NextId()), duration_(duration) {
    if (!std::isfinite(duration_) || duration_ < 0) {
        Debug::LogErrorf("tween: invalid duration {}; using 0", duration_);
        duration_ = 0;
    }
    manager_->Register(*this);
}

TweenCore::~TweenCore() {
    manager_->Unregister(id_);
}

TweenCore& TweenCore::root() {
    TweenCore* c = this;
    while (c->parent_) c = c->parent_;
    return *c;
}

const TweenCore& TweenCore::root() const {
    const TweenCore* c = this;
    while (c->parent_) c = c->parent_;
    return *c;
}

void TweenCore::SetDelay(float seconds) {
    if (nested()) {
        Debug::LogError("tween: SetDelay on a tween inside a sequence is ignored (set it before adding it)");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogErrorf("tween: invalid delay {}; using 0", seconds);
        seconds = 0;
    }
    if (touched_ && !atOnce_) return;  // already playing: the delay is behind it
    delay_ = delayLeft_ = seconds;
    // A zero-length tween applied at once now waits: give its value back until the delay has passed.
    if (atOnce_ && seconds > 0) UndoAtOnce();
}

void TweenCore::SetLoops(int loops, LoopType type) {
    if (nested()) {
        Debug::LogError("tween: SetLoops on a tween inside a sequence is ignored (set it before adding it)");
        return;
    }
    // Any negative count means endless and 0 counts as 1, so -5 is stored as -1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void TweenCore::SetRelative(bool relative) {
    if (relative_ == relative) return;
    relative_ = relative;
    // The applied value has to go back first, or the second read would start from it: from 1 with
    // end 5, undoing and reapplying gives 6, not 10.
    if (atOnce_) {
        UndoAtOnce();
        ApplyAtOnce();
    }
}

void TweenCore::SetGuard(Ref<Object> guard) {
    // A destroyed guard reads empty just like one never given, so the flag tells the two apart.
    guarded_ = static_cast<bool>(guard);
    guard_ = std::move(guard);
}

void TweenCore::SetLifetime(std::weak_ptr<const void> lifetime) {
    hasLifetime_ = true;
    lifetime_ = std::move(lifetime);
}

double TweenCore::fullDuration() const {
    // Loops of no length end at once, infinite or not.
    if (duration_ <= 0) return 0;
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops_;
}

int TweenCore::completedLoops() const {
    if (duration_ <= 0) return endReached_ ? 1 : 0;
    // The snap keeps a position a hair under a boundary from losing a loop: 2.9999995 with 1 s
    // loops counts as 3.
    const double done = std::floor((position_ + kSnap) / duration_);
    return static_cast<int>(loops_ < 0 ? done : std::min(done, static_cast<double>(loops_)));
}

bool TweenCore::TargetGone() const {
    return (guarded_ && !guard_) || (hasLifetime_ && lifetime_.expired());
}

bool TweenCore::Fire(const TweenCallback& callback) {
    if (callback) {
        const TweenCallback keep = callback;
        try {
            (*keep)();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException("unknown exception in a tween callback");
        }
    }
    return alive();
}

void TweenCore::Advance(double dt) {
    if (!alive_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > kSnap) return;
        // The overshoot plays in this frame: a delay of 0.25 and a frame of 0.75 leave 0.5 for the
        // tween.
        dt = std::max(0.0, -delayLeft_);
        delayLeft_ = 0;
    }
    Goto(position_ + dt, true);
}

void TweenCore::Goto(double to, bool fire) {
    if (!alive()) return;
    if (TargetGone()) {
        root().alive_ = false;  // the target was destroyed: end silently
        return;
    }
    const double total = fullDuration();
    to = std::clamp(to, 0.0, total);
    if (total - to <= kSnap) to = total;
    touched_ = true;
    if (!valuesRead_) {
        valuesRead_ = true;
        Startup();
    }
    if (fire && !startFired_) {
        startFired_ = true;
        if (!Fire(onStart_)) return;
    }
    const double from = position_;
    position_ = to;
    PlaySpan(from, to, fire);
    if (!alive()) return;
    if (fire && !Fire(onUpdate_)) return;
    if (to < total) {
        // Moving back off the end lets OnComplete fire again on the next arrival.
        endReached_ = false;
        return;
    }
    if (!fire || endReached_) return;
    endReached_ = completedOnce_ = true;
    if (!nested()) alive_ = false;  // done: from here (OnComplete included) its handles read "not playing"
    Fire(onComplete_);
}

double TweenCore::EndOfCycle() const {
    if (duration_ <= 0) return position_;
    // At 11.25 with 1 s loops this gives 12; exactly at 3 the snap keeps it 3, and at 0 the
    // minimum of one cycle gives 1.
    const double cycles = std::max(1.0, std::ceil(position_ / duration_ - kSnap));
    return cycles * duration_;
}

void TweenCore::Complete() {
    if (nested()) {
        root().Complete();
        return;
    }
    if (!alive_ || completing_) return;
    // Goto runs callbacks that may call Complete again; the flag makes that inner call return at
    // once.
    completing_ = true;
    delayLeft_ = 0;
    const double total = fullDuration();
    Goto(std::isfinite(total) ? total : EndOfCycle(), true);
    if (alive_) {
        // Infinite loops: stopped at the end of the current loop.
        alive_ = false;
        if (!endReached_) {
            endReached_ = completedOnce_ = true;
            Fire(onComplete_);
        }
    }
    completing_ = false;
}

void TweenCore::Kill() {
    root().alive_ = false;
}

void TweenCore::ApplyAtOnce() {
    if (isSequence() || nested() || duration_ > 0 || delay_ > 0 || (touched_ && !atOnce_)) return;
    // With no length, position 0 is also the end, so this writes the end value; without firing,
    // the callbacks wait for the next Advance.
    Goto(0, false);
    atOnce_ = alive();
}

void TweenCore::UndoAtOnce() {
    if (!atOnce_) return;
    if (!TargetGone()) Render(0.f, 0);  // the start value, exactly as it was read
    atOnce_ = touched_ = valuesRead_ = false;
    position_ = 0;
}

std::int64_t TweenCore::CycleOf(double position) const {
    if (duration_ <= 0 || position <= 0) return 0;
    // A boundary goes to the earlier loop: with 1 s loops, 2.0 gives loop 1 and 2.25 gives loop 2.
    auto cycle = static_cast<std::int64_t>(std::ceil(position / duration_ - kSnap)) - 1;
    if (cycle < 0) cycle = 0;
    if (loops_ > 0) cycle = std::min<std::int64_t>(cycle, loops_ - 1);
    return cycle;
}

float TweenCore::EasedProgress(std::int64_t cycle, double local) const {
    double u = duration_ > 0 ? std::clamp(local / duration_, 0.0, 1.0) : 1.0;
    // The flip comes before the ease, so odd loops retrace the same curve backwards.
    if (loopType_ == LoopType::Yoyo && cycle % 2 == 1) u = 1.0 - u;
    return tween::Evaluate(ease_, static_cast<float>(u));
}

void TweenCore::PlaySpan(double /*from*/, double to, bool /*fire*/) {
    const std::int64_t cycle = CycleOf(to);
    const float eased = EasedProgress(cycle, to - static_cast<double>(cycle) * duration_);
    Render(eased, loopType_ == LoopType::Incremental ? static_cast<int>(cycle) : 0);
}

}  // namespace easel::detail
