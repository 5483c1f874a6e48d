#pragma once
// Sequence: tweens and callbacks laid out on one timeline, played as one tween.
//
//     Sequence s = tween::Sequence();
//     s.Append(tween::DOLocalRotate(rect, {0, 0, 20}, 0.2f))
//         .Append(tween::DOLocalRotate(rect, {0, 0, 0}, 0.1f))
//         .Join(tween::DOAnchorPosY(rect, 120, 1.3f).SetRelative(true))  // starts with the last Append
//         .Insert(1.2f, tween::DOFade(emoji, 0, 0.3f))
//         .AppendCallback([this] { Done(); });
//
// A Sequence is a Tween (same handle, same settings, Kill, co_await) whose settings return a Sequence for
// chaining. Tweens added to it belong to it: they no longer play on their own, their delay shifts their
// place, infinite loops become one and the sequence's SetUpdate counts, not theirs. Add them before the
// sequence first plays; their handles stay valid (killing one ends the sequence). A sequence's ease applies
// to its whole timeline (default Linear). Loops: Restart replays from the start values, Yoyo plays back with
// every nested tween reversed; Incremental plays like Restart.
#include <functional>

#include "engine/tween/Tween.h"

namespace easel {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
public:
    constexpr Sequence() noexcept = default;
    // The sequence with this id; a handle naming something else reads as an ended sequence.
    constexpr explicit Sequence(std::uint64_t id) noexcept : Tween(id) {}

    // At the end of the sequence.
    Sequence Append(const Tween& tween) const;
    // At the same time as the last tween added.
    Sequence Join(const Tween& tween) const;
    // At `at` seconds from the sequence's start.
    Sequence Insert(float at, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already in the sequence later.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float at, std::function<void()> callback) const;

    // Tween settings, returning the sequence.
    Sequence SetDelay(float seconds) const;
    Sequence SetEase(Ease ease) const;
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence SetUpdate(bool unscaled) const;
    Sequence OnStart(std::function<void()> callback) const;
    Sequence OnUpdate(std::function<void()> callback) const;
    Sequence OnComplete(std::function<void()> callback) const;
    Sequence SetTarget(const void* target) const;
    Sequence SetTarget(const Object* target) const;

private:
    // The sequence to build, or nullptr with an error log saying why not.
    detail::SequenceCore* Building(const char* what) const;
    // Takes `tween` into the sequence at `at`.
    void Take(const char* what, double at, const Tween& tween) const;
};

namespace tween {

// A new, empty sequence (it plays from the next update once something is in it).
easel::Sequence Sequence();

}  // namespace tween
}  // namespace easel
