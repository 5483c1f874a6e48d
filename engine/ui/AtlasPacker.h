#pragma once
// AtlasPacker: places rectangles on one atlas page in shelves (rows of the height of their tallest
// rectangle), left to right, bottom to top. The page keeps its width and grows in height by doubling, up to
// maxHeight; positions already handed out never move, so a grown page only adds rows above the old ones.
// CPU only, so it is tested without a GPU.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace easel {

class AtlasPacker {
public:
    // Sizes are clamped to at least one pixel; maxHeight to at least the initial height.
    AtlasPacker(int width, int initialHeight, int maxHeight);

    // The bottom-left corner of a free w × h area (a `padding` gap kept to its right and top), growing the
    // page if needed; none when it fits nowhere, even at maxHeight.
    std::optional<glm::ivec2> Insert(int w, int h, int padding = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    int maxHeight() const { return maxHeight_; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };

    int width_, height_, maxHeight_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // the first row above every shelf
};

}  // namespace easel
