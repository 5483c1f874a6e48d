/*
 * Builds a list of timed items and, on playback, turns a span of sequence time into moves of the
 * playhead over that list. PlaySpan cuts the span into loops, Map turns each loop's ends into
 * timeline positions, and Scrub visits the items between them through PlayItem. User callbacks run
 * along the way and may end the sequence, so each layer checks for that before going on.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace easel::detail {

SequenceCore::SequenceCore() : TweenCore(0.0) {
    SetEase(Ease::Linear);
}

bool SequenceCore::Mentions(const void* target) const {
    if (TweenCore::Mentions(target)) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [target](const Item& i) { return i.tween && i.tween->Mentions(target); });
}

void SequenceCore::Add(double at, std::unique_ptr<TweenCore> tween) {
    if (!tween) return;
    // Must come before fullDuration() is read below, since the loop count is part of the length.
    if (tween->loops() < 0) {
        Debug::LogWarning("Sequence: a tween with infinite loops inside a sequence plays once");
        tween->SetLoops(1, tween->loopType());
    }
    tween->UndoAtOnce();
    tween->parent_ = this;
    // Braced initialisers run left to right, so delay and length are read before the pointer is
    // moved away. A 1 s tween with delay 0.5 added at 0 gets start 0.5 and length 1, and the cycle
    // grows to 1.5.
    Item item{at + tween->delay(), tween->fullDuration(), std::move(tween), nullptr};
    setCycleDuration(std::max(cycleDuration(), item.start + item.length));
    lastInsert_ = at;
    items_.push_back(std::move(item));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    setCycleDuration(std::max(cycleDuration(), at));
    items_.push_back(Item{at, 0.0, nullptr, MakeCallback(std::move(callback))});
}

void SequenceCore::AddInterval(double seconds) {
    setCycleDuration(cycleDuration() + seconds);
}

// lastInsert_ moves along with the items, so a later Join still lines up with its partner.
void SequenceCore::Prepend(double seconds) {
    for (Item& item : items_) item.start += seconds;
    lastInsert_ += seconds;
    setCycleDuration(cycleDuration() + seconds);
}

// With d = 2 under a linear yoyo, local 0.5 in cycle 1 maps to 1.5.
double SequenceCore::Map(std::int64_t cycle, double local) const {
    const double d = cycleDuration();
    const bool back = loopType() == LoopType::Yoyo && cycle % 2 == 1;
    // Linear needs no round trip through a fraction: item times then compare exactly.
    if (ease() == Ease::Linear) return back ? d - local : local;
    return d * static_cast<double>(EasedProgress(cycle, local));
}

bool SequenceCore::PlayItem(Item& item, double at, bool fire) {
    if (!item.tween) return !fire || Fire(item.callback);  // a callback (Fire skips an empty one)
    item.tween->Goto(std::clamp(at - item.start, 0.0, item.length), fire);
    return alive();
}

void SequenceCore::Scrub(double from, double to, bool fire, bool inclusive) {
    if (to >= from) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            const double end = item.start + item.length;
            // An item ending exactly at `from` was finished by the step before. A callback at 0.5
            // thus fires on 0.25 to 0.5 and not again on 0.5 to 0.75.
            if (item.start > to || end < from || (end == from && !inclusive)) continue;
            if (!PlayItem(item, to, fire)) return;
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            const double end = item.start + item.length;
            // The mirror image: a callback at `to` fires, one at `from` does not, so a callback at
            // a yoyo's turning point fires once.
            if (end < to || item.start >= from) continue;
            if (!PlayItem(item, to, fire)) return;
        }
    }
}

void SequenceCore::PlaySpan(double from, double to, bool fire) {
    bool inclusive = !played_;
    played_ = true;
    const double d = cycleDuration();
    if (d <= 0) {
        if (inclusive) Scrub(0, 0, fire, true);  // only instant items: they play once
        return;
    }
    const bool restart = loopType() != LoopType::Yoyo;  // Incremental sequences replay like Restart
    const std::int64_t first = CycleOf(from), last = CycleOf(to);
    const auto cycleStart = [d](std::int64_t k) { return static_cast<double>(k) * d; };
    if (to >= from) {
        for (std::int64_t k = first; k <= last; ++k) {
            if (k > first && restart) {
                // With d = 2, a step from 1.5 to 2.5 plays 1.5 to 2, rewinds 2 to 0 without
                // callbacks, then plays 0 to 0.5. `inclusive` lets a callback at 0 fire again in
                // the new loop.
                Scrub(d, 0, false, false);  // rewind, restoring start values, to replay the loop
                if (!alive()) return;
                inclusive = true;
            }
            const double a = k == first ? from - cycleStart(k) : 0.0;
            const double b = k == last ? to - cycleStart(k) : d;
            Scrub(Map(k, a), Map(k, b), fire, inclusive);
            if (!alive()) return;
            inclusive = false;
        }
    } else {
        // Played backwards (inside a yoyo sequence on its way back).
        for (std::int64_t k = first; k >= last; --k) {
            if (k < first && restart) {
                Scrub(0, d, false, false);  // to the end of the earlier loop
                if (!alive()) return;
            }
            const double a = k == first ? from - cycleStart(k) : d;
            const double b = k == last ? to - cycleStart(k) : 0.0;
            Scrub(Map(k, a), Map(k, b), fire, false);
            if (!alive()) return;
        }
    }
}

}  // namespace easel::detail
