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
    _count = PaintedOrderChecker::GetCollectCount(_record, _considerOrder);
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
    _count = PaintedOrderChecker::GetCollectCount(_record, _considerOrder);
    return true;
}

bool PlayModel::LayerRight(std::int32_t layer) const {
    Record copy = _record;
    const Record visible = PaintedOrderChecker::UpdateList(copy, false);
    return std::any_of(visible.begin(), visible.end(), [layer](const auto& entry) {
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
    Record copy = _record;
    const Record visible = PaintedOrderChecker::UpdateList(copy, _considerOrder);
    for (const auto& entry : visible) {
        key.push_back(PaintedOrderChecker::MaskNumber(entry));
        key.push_back(PaintedOrderChecker::RollerNumber(entry));
    }
    return key;
}

void PlayModel::Compact() {
    Record copy = _record;
    Record visible = PaintedOrderChecker::UpdateList(copy, _considerOrder);
    _record = std::move(visible);
}

namespace {

// Depth-first search over strokes. The layers that still show stand for the whole record: appending strokes
// to a record or to its reduced form gives the same count, so states with one key share one answer.
bool Search(const PlayModel& model, PlayModel::Memo& known) {
    if (model.cleared()) return true;
    const auto key = model.Key();
    if (const auto it = known.find(key); it != known.end()) return it->second;
    // The direct route first: the hinted layer and the ones after it, each with its own roller.
    PlayModel direct = model;
    while (!direct.cleared() && direct.CanStroke(direct.NextLayer()))
        direct.Stroke(direct.NextLayer(), direct.NextLayer());
    bool found = direct.cleared();
    for (std::int32_t m = 1; !found && m <= model.layers(); ++m) {
        if (!model.CanStroke(m)) continue;
        for (std::int32_t r = 1; !found && r <= model.layers(); ++r) {
            PlayModel next = model;
            next.Stroke(m, r);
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
