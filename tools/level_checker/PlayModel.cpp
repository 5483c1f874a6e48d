#include "tools/level_checker/PlayModel.h"

#include <algorithm>

namespace Corvane::Tools {

std::int32_t PlayModel::MaskCountFor(std::int32_t usageLimitType, std::int32_t limitMaskCount) {
    if (usageLimitType != 1 && usageLimitType != 2) return kUnlimited;
    return limitMaskCount == 0 ? 1 : limitMaskCount;
}

PlayModel::PlayModel(std::int32_t layers, bool considerOrder, std::int32_t maskCount)
    : _considerOrder(considerOrder),
      _maxCount(maskCount),
      _left(static_cast<std::size_t>(std::max(layers, 0)), maskCount) {}

bool PlayModel::CanStroke(std::int32_t mask) const {
    return mask >= 1 && mask <= layers() && left(mask) > 0;
}

void PlayModel::Stroke(std::int32_t mask, std::int32_t roller) {
    std::int32_t& uses = _left[static_cast<std::size_t>(mask - 1)];
    if (uses != kUnlimited) --uses;
    _record.push_back({mask, roller});
    Judge();
}

void PlayModel::MaskAdd(std::int32_t mask) {
    if (mask < 1 || mask > layers()) return;
    std::int32_t& uses = _left[static_cast<std::size_t>(mask - 1)];
    if (uses != kUnlimited) uses = std::min(_maxCount, uses + 1);
}

void PlayModel::Refill(std::int32_t mask) {
    if (mask >= 1 && mask <= layers()) _left[static_cast<std::size_t>(mask - 1)] = _maxCount;
}

bool PlayModel::UndoLayer() {
    if (_record.empty()) return false;
    MaskAdd(PaintedOrderChecker::MaskNumber(_record.back()));
    _record.pop_back();
    Judge();
    return true;
}

void PlayModel::Judge() {
    _count = PaintedOrderChecker::GetCollectCount(_record, _considerOrder);
    Record copy = _record;
    _shown = PaintedOrderChecker::UpdateList(copy, _considerOrder);
}

bool PlayModel::LayerRight(std::int32_t layer) const {
    // Without paint order the layers that show are the latest paint through each mask.
    return std::any_of(_shown.begin(), _shown.end(), [layer](const auto& entry) {
        return PaintedOrderChecker::MaskNumber(entry) == layer &&
               PaintedOrderChecker::RollerNumber(entry) == layer;
    });
}

std::int32_t PlayModel::NextLayer() const {
    if (_considerOrder) return _count + 1;
    for (std::int32_t k = 1; k <= layers(); ++k)
        if (!LayerRight(k)) return k;
    return layers() + 1;
}

bool PlayModel::DeadEnd() const {
    for (std::int32_t k = 1; k <= layers(); ++k) {
        if (left(k) != 0) continue;
        if (_considerOrder ? k > _count : !LayerRight(k)) return true;
    }
    return false;
}

std::vector<std::int32_t> PlayModel::Key() const {
    std::vector<std::int32_t> key = _left;
    key.reserve(_left.size() + 2 * _shown.size());
    for (const auto& entry : _shown) {
        const std::int32_t mask = PaintedOrderChecker::MaskNumber(entry);
        key.push_back(mask);
        key.push_back(PaintedOrderChecker::RollerNumber(entry) == mask ? 1 : 0);
    }
    return key;
}

void PlayModel::Compact() {
    _record = _shown;
}

namespace {

// Depth-first search over strokes. The layers that still show stand for the whole record: appending strokes
// to a record or to its reduced form gives the same count, so states with one key share one answer. Every
// stroke spends a use, so the search ends; unlimited counters never get past the direct route, which always
// clears when every mask it needs has a use.
bool Search(const PlayModel& model, PlayModel::Memo& known) {
    if (model.cleared()) return true;
    const auto key = model.Key();
    if (const auto it = known.find(key); it != known.end()) return it->second;
    // The direct route first: the hinted layer and the ones after it, each with its own roller.
    PlayModel direct = model;
    for (std::int32_t k = 0; k < model.layers() && !direct.cleared() && direct.CanStroke(direct.NextLayer());
         ++k)
        direct.Stroke(direct.NextLayer(), direct.NextLayer());
    bool found = direct.cleared();
    for (std::int32_t m = 1; !found && m <= model.layers(); ++m) {
        if (!model.CanStroke(m)) continue;
        // Its own roller, and one other: every wrong roller paints a wrong layer alike.
        const std::int32_t rollers[2] = {m, m % model.layers() + 1};  // one layer: no other roller
        for (int i = 0; !found && i < (rollers[1] == m ? 1 : 2); ++i) {
            PlayModel next = model;
            next.Stroke(m, rollers[i]);
            next.Compact();
            found = Search(next, known);
        }
    }
    known.emplace(key, found);
    return found;
}

}  // namespace

bool PlayModel::FinishLeft(Memo& known) const {
    PlayModel compact = *this;
    compact.Compact();
    return Search(compact, known);
}

bool PlayModel::FinishLeft() const {
    Memo known;
    return FinishLeft(known);
}

}  // namespace Corvane::Tools
