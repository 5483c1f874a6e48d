#pragma once
// PlayModel: a level's play reduced to what decides whether it can be finished — the use counter of each
// mask, the painting record and its count of right layers (judged by PaintedOrderChecker, as in play), the
// layer the hint and the tutorial name, and the dead-end test behind the undo button's attention. Masks and
// rollers are numbered 1 to the layer count; layer k is mask k painted with roller k.
#include <cstdint>
#include <map>
#include <vector>

#include "game/puzzle/PaintedOrderChecker.h"

namespace Corvane::Tools {

class PlayModel {
public:
    using Record = PaintedOrderChecker::Record;

    // Uses per mask meaning "unlimited" (use-limit rule 0).
    static constexpr std::int32_t kUnlimited = 99;
    // The uses each mask gets under a use-limit rule: unlimited under 0, the level's limit (0 read as 1)
    // under 1 and 2.
    static std::int32_t MaskCountFor(std::int32_t usageLimitType, std::int32_t limitMaskCount);

    PlayModel(std::int32_t layers, bool considerOrder, std::int32_t maskCount);

    std::int32_t layers() const { return static_cast<std::int32_t>(_left.size()); }
    bool considerOrder() const { return _considerOrder; }
    const Record& record() const { return _record; }
    // Uses left on mask `mask` (1-based).
    std::int32_t left(std::int32_t mask) const { return _left[static_cast<std::size_t>(mask - 1)]; }
    std::int32_t count() const { return _count; }
    bool cleared() const { return _count == layers(); }

    // Whether mask `mask` can be laid (it has a use left).
    bool CanStroke(std::int32_t mask) const;
    // A completed stroke: one use of the mask, the record gains [mask, roller], the count is taken again.
    void Stroke(std::int32_t mask, std::int32_t roller);
    // One use back for a mask, up to its limit (an undo's refund, the hint's gift).
    void MaskAdd(std::int32_t mask);
    // The refill offer: the mask's counter back to its limit.
    void Refill(std::int32_t mask);
    // The layer wipe of undo: one use back for the last layer's mask, the last entry gone, the count taken
    // again. False (and nothing changes) when nothing is painted.
    bool UndoLayer();

    // The layer the hint and the tutorial name: with paint order the one after the right prefix; without, the
    // lowest-numbered layer not yet right. layers() + 1 once cleared.
    std::int32_t NextLayer() const;
    // The undo button's attention under use-limit rule 2: some mask of a layer not yet right has no use left
    // (with paint order: a mask numbered above the count).
    bool DeadEnd() const;
    // Whether strokes alone (no undo, refill or hint) can still clear the level from here. `known` keeps the
    // answers by Key() across calls on one level under one rule.
    using Memo = std::map<std::vector<std::int32_t>, bool>;
    bool FinishLeft(Memo& known) const;
    bool FinishLeft() const;

    // What decides the future of the play: the uses left and the layers that still show, each as its mask
    // and whether its roller is the mask's own (which roller a wrong layer has never matters).
    std::vector<std::int32_t> Key() const;
    // Drops the painting that no longer shows from the record. Later strokes count the same on the shorter
    // record; only undo needs the full one.
    void Compact();

private:
    // Only without paint order: whether layer `layer` is right among the layers that show.
    bool LayerRight(std::int32_t layer) const;
    // The count and the layers that show, taken again after the record changed.
    void Judge();

    bool _considerOrder;
    std::int32_t _maxCount;
    std::vector<std::int32_t> _left;
    Record _record;
    Record _shown;  // the record reduced to what shows on the item
    std::int32_t _count = 0;
};

}  // namespace Corvane::Tools
