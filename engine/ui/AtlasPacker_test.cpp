/*
 * Exercises Insert and checks the corners it returns together with the page height. One test feeds
 * repeatable pseudo-random sizes until the page is full, looking for overlaps and the doubling
 * sequence; the others pin down refusals and the choice of shelf.
 */
#include "engine/ui/AtlasPacker.h"

#include <vector>

#include <gtest/gtest.h>

namespace easel {
namespace {

struct Placed {
    glm::ivec2 at, size;
};

// The strict comparisons let rectangles that only share an edge count as apart.
bool Overlap(const Placed& a, const Placed& b) {
    return a.at.x < b.at.x + b.size.x && b.at.x < a.at.x + a.size.x && a.at.y < b.at.y + b.size.y &&
           b.at.y < a.at.y + a.size.y;
}

TEST(AtlasPackerTest, PlacesWithoutOverlapGrowingTheHeightByDoubling) {
    AtlasPacker packer(64, 16, 256);
    std::vector<Placed> placed;
    std::vector<int> heights{packer.height()};
    unsigned seed = 7;
    for (int i = 0; i < 200; ++i) {
        // Unsigned wraparound makes the sequence the same in every run; both sides come out from 1
        // to 14.
        seed = seed * 1103515245u + 12345u;
        const glm::ivec2 size{1 + static_cast<int>(seed >> 16) % 14, 1 + static_cast<int>(seed >> 8) % 14};
        const auto at = packer.Insert(size.x, size.y);
        if (!at) break;
        // Inside the page as it is now, padding included.
        EXPECT_LE(at->x + size.x + 1, packer.width());
        EXPECT_LE(at->y + size.y + 1, packer.height());
        // Grown by the default padding of 1, so a lost gap also counts as an overlap.
        const Placed p{*at, size + 1};
        for (const Placed& q : placed) ASSERT_FALSE(Overlap(p, q)) << "rectangle " << i;
        placed.push_back(p);
        if (packer.height() != heights.back()) heights.push_back(packer.height());
    }
    EXPECT_GT(placed.size(), 50u);
    EXPECT_EQ(heights, (std::vector<int>{16, 32, 64, 128, 256}));
}

TEST(AtlasPackerTest, RefusesWhatCannotFit) {
    AtlasPacker packer(32, 8, 32);
    EXPECT_FALSE(packer.Insert(32, 4)) << "wider than the page once padded";
    // Padded to 32 × 32 it takes the whole page, doubling the height from 8 through 16 to 32.
    EXPECT_TRUE(packer.Insert(31, 31));
    EXPECT_FALSE(packer.Insert(4, 4)) << "full at its greatest height";
    EXPECT_EQ(packer.height(), 32);
}

TEST(AtlasPackerTest, ReusesShelvesOfASimilarHeight) {
    AtlasPacker packer(100, 100, 100);
    EXPECT_EQ(packer.Insert(10, 20), glm::ivec2(0, 0));
    // Padded to 19 it fits the first shelf, 21 high, and starts where the 10 + 1 columns of its
    // neighbour end.
    EXPECT_EQ(packer.Insert(10, 18), glm::ivec2(11, 0));
    // Under half the shelf: a shelf of its own above.
    EXPECT_EQ(packer.Insert(10, 5), glm::ivec2(0, 21));
}

}  // namespace
}  // namespace easel
