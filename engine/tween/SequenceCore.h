#pragma once
// SequenceCore: a timeline of tweens and callbacks placed at given times. It owns the tweens nested in it
// (they no longer update on their own) and plays them as its position moves: forward, items in the order
// they were added; backward (a yoyo loop on the way back), in reverse order, each tween played backwards —
// so of two items on one property the one added later wins at any moment.
//
// A nested tween starts (reads its start values, fires OnStart) when the sequence first reaches it. Its
// delay shifts its place in the sequence. Callbacks fire whenever the playhead crosses their time.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace easel::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    bool isSequence() const override { return true; }
    bool Mentions(const void* target) const override;

    // Building, before the sequence first plays. `tween` must be a top-level tween that has not played.
    void Add(double at, std::unique_ptr<TweenCore> tween);
    void AddCallback(double at, std::function<void()> callback);
    void AddInterval(double seconds);
    void Prepend(double seconds);
    // Where the last tween added was placed (Join places the next one there too).
    double lastInsert() const { return lastInsert_; }

protected:
    void PlaySpan(double from, double to, bool fire) override;

private:
    struct Item {
        double start;   // its place on the sequence's loop, its delay included
        double length;  // its full length, loops included
        std::unique_ptr<TweenCore> tween;
        TweenCallback callback;
    };

    // Sequence time within the loop for time `local` into loop `cycle` (ease and yoyo direction applied).
    double Map(std::int64_t cycle, double local) const;
    // Plays the items between loop times `from` and `to`; `inclusive` also takes items ending exactly at
    // `from` (a loop's very start).
    void Scrub(double from, double to, bool fire, bool inclusive);
    bool PlayItem(Item& item, double at, bool fire);

    std::vector<Item> items_;
    double lastInsert_ = 0;
    bool played_ = false;
};

}  // namespace easel::detail
