#include "engine/ui/AtlasPacker.h"

#include <algorithm>

namespace easel {

AtlasPacker::AtlasPacker(int width, int initialHeight, int maxHeight)
    : width_(std::max(width, 1)),
      height_(std::max(initialHeight, 1)),
      maxHeight_(std::max(maxHeight, height_)) {}

std::optional<glm::ivec2> AtlasPacker::Insert(int w, int h, int padding) {
    padding = std::max(padding, 0);
    const int needW = std::max(w, 0) + padding, needH = std::max(h, 0) + padding;
    if (needW > width_) return std::nullopt;
    // The lowest-waste shelf with room. A rectangle under half a shelf's height opens a shelf of its own
    // while the page has room, so small marks do not leave tall gaps above them.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (needH <= s.height && s.used + needW <= width_ && (!best || s.height < best->height)) best = &s;
    const bool roomForShelf = top_ + needH <= maxHeight_;
    if (best && (needH * 2 >= best->height || !roomForShelf)) {
        const glm::ivec2 at{best->used, best->y};
        best->used += needW;
        return at;
    }
    if (!roomForShelf) return std::nullopt;
    while (top_ + needH > height_) height_ = std::min(height_ * 2, maxHeight_);
    shelves_.push_back({top_, needH, needW});
    const glm::ivec2 at{0, top_};
    top_ += needH;
    return at;
}

}  // namespace easel
