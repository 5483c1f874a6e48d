/*
 * Checks that shuffling only trades places within the masks and within the rollers, repeats under
 * a fixed seed, and reports unequal or empty input. Each test builds masks and rollers at known
 * places, shuffles them through the arrays, then reads the positions back from the transforms. The
 * places recorded at building serve as the reference, compared either in array order or as a set.
 */
#include "game/puzzle/PositionRandomizer.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/puzzle/MaskTestSet.h"

namespace Corvane {
namespace {

using easel::LogLevel;

// The places are stored by index beside their objects and stay as built, so they still tell where
// each object started after a shuffle.
struct Places {
    std::vector<easel::Ref<Mask>> masks;
    std::vector<easel::Ref<PaintRoller>> rollers;
    std::vector<glm::vec3> maskPlaces, rollerPlaces;
};

// Within each kind x equals the index, so no two places share an x; SamePlaces relies on this when
// it sorts. Numbers start at 1: index 0 holds number 1 at x = 0.
Places Make(int masks, int rollers) {
    Places p;
    for (int i = 0; i < masks; ++i) {
        p.maskPlaces.emplace_back(static_cast<float>(i), 0.f, -1.9f);
        p.masks.emplace_back(testing::BuildTestMask(i + 1, p.maskPlaces.back()).mask);
    }
    for (int i = 0; i < rollers; ++i) {
        p.rollerPlaces.emplace_back(static_cast<float>(i), 0.f, -4.f);
        p.rollers.emplace_back(testing::BuildTestRoller(i + 1, p.rollerPlaces.back()).roller);
    }
    return p;
}

template <class T>
std::vector<glm::vec3> PositionsOf(const std::vector<easel::Ref<T>>& items) {
    std::vector<glm::vec3> out;
    for (const auto& item : items) out.push_back(item->transform().position());
    return out;
}

// Compares regardless of who stands where. The vectors come by value, so sorting leaves the
// caller's order alone. A lost or doubled place makes the result false, as does a different
// length.
bool SamePlaces(std::vector<glm::vec3> a, std::vector<glm::vec3> b) {
    auto less = [](const glm::vec3& l, const glm::vec3& r) { return l.x < r.x; };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

class PositionRandomizerTest : public ::testing::Test {
protected:
    easel::testing::TestApp app;
};

TEST_F(PositionRandomizerTest, OneOfEachStaysWhereItWas) {
    Places p = Make(1, 1);
    for (int i = 0; i < 10; ++i) PositionRandomizer::PosRandom(p.masks, p.rollers);
    EXPECT_EQ(PositionsOf(p.masks), p.maskPlaces);
    EXPECT_EQ(PositionsOf(p.rollers), p.rollerPlaces);
}

TEST_F(PositionRandomizerTest, PlacesAreOnlyTradedMasksWithMasksRollersWithRollers) {
    for (const int count : {2, 3, 4}) {
        SCOPED_TRACE(count);
        Places p = Make(count, count);
        bool maskMoved = false, rollerMoved = false;
        for (int round = 0; round < 20; ++round) {
            PositionRandomizer::PosRandom(p.masks, p.rollers);
            EXPECT_TRUE(SamePlaces(PositionsOf(p.masks), p.maskPlaces));
            EXPECT_TRUE(SamePlaces(PositionsOf(p.rollers), p.rollerPlaces));
            // One round may leave everything in place, since equal keys keep their order. Movement
            // is therefore gathered over the 20 rounds and checked once after them.
            maskMoved = maskMoved || PositionsOf(p.masks) != p.maskPlaces;
            rollerMoved = rollerMoved || PositionsOf(p.rollers) != p.rollerPlaces;
        }
        EXPECT_TRUE(maskMoved);
        EXPECT_TRUE(rollerMoved);
    }
}

TEST_F(PositionRandomizerTest, TheSameSeedGivesTheSameShuffle) {
    auto shuffled = [](std::uint64_t seed) {
        Places p = Make(4, 4);
        // Seeded after the objects are built and right before the shuffle, so random draws made
        // during building could not shift the sequence.
        easel::Random::InitState(seed);
        PositionRandomizer::PosRandom(p.masks, p.rollers);
        std::vector<glm::vec3> out = PositionsOf(p.masks);
        for (const auto& v : PositionsOf(p.rollers)) out.push_back(v);
        return out;
    };
    EXPECT_EQ(shuffled(7), shuffled(7));
    bool differs = false;
    // Two seeds can happen to give the same arrangement, so up to nine pairs are tried and one
    // difference is enough.
    for (std::uint64_t seed = 1; seed < 10 && !differs; ++seed)
        differs = shuffled(seed) != shuffled(seed + 100);
    EXPECT_TRUE(differs);
}

// Unequal arrays are reported; each is shuffled within its own length, nothing read past an end. Empty
// entries are reported and left out.
TEST_F(PositionRandomizerTest, UnequalOrBrokenArraysAreReportedAndStayWithinBounds) {
    struct Case {
        int masks, rollers;
    };
    for (const Case c : {Case{3, 2}, Case{2, 4}, Case{0, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.masks << " masks, " << c.rollers << " rollers");
        app.log().Clear();
        Places p = Make(c.masks, c.rollers);
        PositionRandomizer::PosRandom(p.masks, p.rollers);
        // The length mismatch is the one error expected here; no entry is empty, even where an
        // array has no entries at all.
        EXPECT_EQ(app.log().Count(LogLevel::Error), 1);
        EXPECT_TRUE(SamePlaces(PositionsOf(p.masks), p.maskPlaces));
        EXPECT_TRUE(SamePlaces(PositionsOf(p.rollers), p.rollerPlaces));
    }
    app.log().Clear();
    Places p = Make(3, 3);
    p.masks.insert(p.masks.begin() + 1, easel::Ref<Mask>());
    p.rollers.insert(p.rollers.begin() + 1, easel::Ref<PaintRoller>());
    PositionRandomizer::PosRandom(p.masks, p.rollers);
    // Both arrays have four entries, so no mismatch is reported: one error comes from the empty
    // mask and one from the empty roller.
    EXPECT_EQ(app.log().Count(LogLevel::Error), 2);
    // The empty entries must go before the positions are read, because PositionsOf dereferences
    // each item.
    p.masks.erase(p.masks.begin() + 1);
    p.rollers.erase(p.rollers.begin() + 1);
    EXPECT_TRUE(SamePlaces(PositionsOf(p.masks), p.maskPlaces));
    EXPECT_TRUE(SamePlaces(PositionsOf(p.rollers), p.rollerPlaces));
}

}  // namespace
}  // namespace Corvane
