/*
 * Checks the set's operations against sets built in code, with one headless game app per test. A
 * test builds a set, runs Init with as many textures as the level has layers, calls group
 * operations and lets time pass before it reads positions. Each wait of 0.4 s outlasts the 0.3 s
 * of a mask's move, so the positions read are end positions. Besides the normal flow, the cases
 * cover used-up masks, numbers that match nothing and scene arrays that are too short.
 */
#include "game/puzzle/MaskRollerManager.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/puzzle/MaskTestSet.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using testing::BuildTestSet;
using testing::TestColors;
using testing::TestTextures;

// Compares each axis with a small tolerance, because tweened positions carry float rounding.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Reads each object's own active flag, not its parents'. A set without masks and rollers passes
// for either value of active.
bool AllActive(const testing::TestSet& s, bool active) {
    for (const auto& m : s.masks)
        if (m.mask->gameObject().activeSelf() != active) return false;
    for (const auto& r : s.rollers)
        if (r.roller->gameObject().activeSelf() != active) return false;
    return true;
}

class MaskRollerManagerTest : public ::testing::Test {
protected:
    // The texture count passed here is the level's layer count, which need not equal the number of
    // layers the set was built for; the first test relies on that difference.
    void Init(testing::TestSet& s, int layers, int limit = 3) {
        s.set->Init(TestTextures(layers), TestColors(layers), limit);
    }
    easel::testing::TestApp& App() { return *app.app; }

    testing::GameTestApp app;
};

TEST_F(MaskRollerManagerTest, OnlyTheSetForTheLayerCountShowsItself) {
    testing::TestSet two = BuildTestSet(2), three = BuildTestSet(3);
    Init(two, 3);
    Init(three, 3);
    EXPECT_TRUE(AllActive(two, false));
    EXPECT_TRUE(AllActive(three, true));
    // A two-layer level after a three-layer one.
    Init(two, 2);
    // Init must also hide a set that an earlier level had shown, not merely leave a hidden one
    // alone.
    Init(three, 2);
    EXPECT_TRUE(AllActive(two, true));
    EXPECT_TRUE(AllActive(three, false));
    const auto colors = TestColors(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(two.rollers[i].roller->GetColor(), colors[i]);
        EXPECT_NE(two.masks[i].mask->maskArea(), nullptr);
    }
    EXPECT_EQ(App().log().Count(LogLevel::Error), 0);
}

// The shuffle may only exchange places. The set is built with x ascending (-1.05, -0.35, 0.35,
// 1.05), so the sorted places after each Init must equal the list taken at the start, whatever
// order the shuffle chose.
TEST_F(MaskRollerManagerTest, InitRecordsTheShuffledPlaces) {
    testing::TestSet s = BuildTestSet(4);
    std::vector<float> maskXs, rollerXs;
    for (int i = 0; i < 4; ++i) {
        maskXs.push_back(s.masks[i].mask->transform().position().x);
        rollerXs.push_back(s.rollers[i].roller->transform().position().x);
    }
    // Each further Init shuffles the places left by the one before, so a place lost or doubled in
    // one level would still show in the next.
    for (int level = 0; level < 3; ++level) {
        Init(s, 4);
        std::vector<float> masksNow, rollersNow;
        for (int i = 0; i < 4; ++i) {
            Mask* m = s.masks[i].mask;
            PaintRoller* r = s.rollers[i].roller;
            ExpectVec(m->startPosition(), m->transform().position());
            ExpectVec(r->startPosition(), r->transform().position());
            masksNow.push_back(m->startPosition().x);
            rollersNow.push_back(r->startPosition().x);
        }
        std::sort(masksNow.begin(), masksNow.end());
        std::sort(rollersNow.begin(), rollersNow.end());
        EXPECT_EQ(masksNow, maskXs);
        EXPECT_EQ(rollersNow, rollerXs);
    }
}

TEST_F(MaskRollerManagerTest, OperationsByNumberPickTheNumberAndActOnTheOthers) {
    testing::TestSet s = BuildTestSet(3);
    Init(s, 3);
    Mask* two = s.set->MaskExitScreen(2);
    ASSERT_EQ(two, s.masks[1].mask);
    // Masks 1 and 3 end 3 units lower in z than their recorded places, while the chosen mask 2 has
    // not moved.
    App().Advance(0.4f);
    for (int i : {0, 2})
        ExpectVec(s.masks[i].mask->transform().position(),
                  s.masks[i].mask->startPosition() + glm::vec3(0, 0, -3));
    ExpectVec(two->transform().position(), two->startPosition());

    s.set->ResetMask(two);
    App().Advance(0.4f);
    for (const auto& m : s.masks) ExpectVec(m.mask->transform().position(), m.mask->startPosition());
    EXPECT_EQ(s.set->MaskExitScreen(7), nullptr);  // no such number: every mask goes
    App().Advance(0.4f);
    // The masks rest at z -1.9, and the way off screen takes 3 from that.
    for (const auto& m : s.masks) EXPECT_NEAR(m.mask->transform().position().z, -4.9f, 1e-5f);
    s.set->ResetMask(nullptr);
    App().Advance(0.4f);

    EXPECT_EQ(s.set->MaskDisable(3), s.masks[2].mask);
    EXPECT_FALSE(s.masks[0].collider->enabled());
    EXPECT_FALSE(s.masks[1].collider->enabled());
    EXPECT_TRUE(s.masks[2].collider->enabled());

    s.set->PaintRollerEnterScreen();
    App().Advance(0.4f);
    // Rollers wait at z -4 and come in to -1.5. Their recorded place is also where they go off to,
    // which is why rollers 2 and 3 are compared with startPosition below.
    for (const auto& r : s.rollers) EXPECT_NEAR(r.roller->transform().position().z, -1.5f, 1e-5f);
    EXPECT_EQ(s.set->PaintRollerExitScreen(1), s.rollers[0].roller);
    App().Advance(0.4f);
    EXPECT_NEAR(s.rollers[0].roller->transform().position().z, -1.5f, 1e-5f);
    for (int i : {1, 2})
        ExpectVec(s.rollers[i].roller->transform().position(), s.rollers[i].roller->startPosition());
    EXPECT_EQ(s.set->PaintRollerDisable(2), s.rollers[1].roller);
    EXPECT_FALSE(s.rollers[0].collider->enabled());
    EXPECT_TRUE(s.rollers[1].collider->enabled());
    // Rollers are numbered from 1, so 0 matches none: the result is null and every roller stops
    // taking taps.
    EXPECT_EQ(s.set->PaintRollerDisable(0), nullptr);

    s.set->ResetPaintRoller();
    App().Advance(0.4f);
    for (const auto& r : s.rollers) ExpectVec(r.roller->transform().position(), r.roller->startPosition());
}

TEST_F(MaskRollerManagerTest, EnableTapAllLeavesAUsedUpMaskUntappable) {
    testing::TestSet s = BuildTestSet(3);
    // With a limit of 1, a single ReduceMask uses up the second mask, and CheckStack then applies
    // the empty count to its collider.
    Init(s, 3, 1);
    s.masks[1].stack->ReduceMask();
    s.masks[1].mask->CheckStack();
    // Number 0 belongs to no mask or roller, so these two calls switch off the taps of the whole
    // set before EnableTapAll is tried.
    s.set->MaskDisable(0);
    s.set->PaintRollerDisable(0);
    s.set->EnableTapAll();
    EXPECT_TRUE(s.masks[0].collider->enabled());
    EXPECT_FALSE(s.masks[1].collider->enabled());
    EXPECT_TRUE(s.masks[2].collider->enabled());
    for (const auto& r : s.rollers) EXPECT_TRUE(r.collider->enabled());

    // The returned use alone must make the mask tappable again, without another EnableTapAll.
    s.set->MaskAdd(2);
    EXPECT_EQ(s.masks[1].mask->GetStackCount(), 1);
    EXPECT_TRUE(s.masks[1].collider->enabled());
    for (const auto& m : s.masks) m.stack->ReduceMask();
    s.set->ResetMaskStacks();
    for (const auto& m : s.masks) EXPECT_EQ(m.mask->GetStackCount(), 1);
}

TEST_F(MaskRollerManagerTest, IsCheckMateLooksAtTheLayersNotYetCorrect) {
    struct Case {
        std::vector<int> left;
        int num;
        bool checkMate;
    };
    // Each case gives the uses left per mask, the count of correct layers and the expected answer.
    // {1, 1, 0} from 3 is false because no layer remains to be done, and {0, 1, 1} from -1 is true
    // because the start is clamped to the first mask.
    const Case cases[] = {
        {{0, 2, 1}, 1, false}, {{1, 0, 2}, 1, true},  {{0, 2, 1}, 0, true},
        {{1, 1, 0}, 3, false}, {{0, 1, 1}, -1, true}, {{2, 2, 2}, 0, false},
    };
    testing::TestSet s = BuildTestSet(3);
    for (const Case& c : cases) {
        // Every case starts from full counters of 2, so a mask is reduced 2 - left times: {1, 0,
        // 2} takes 1, 2 and 0 reductions.
        Init(s, 3, 2);
        for (int i = 0; i < 3; ++i)
            for (int used = 2 - c.left[i]; used > 0; --used) s.masks[i].stack->ReduceMask();
        EXPECT_EQ(s.set->IsCheckMate(c.num), c.checkMate)
            << c.left[0] << ", " << c.left[1] << ", " << c.left[2] << " from " << c.num;
    }
}

TEST_F(MaskRollerManagerTest, GameOverReturnsTheMasksAndHidesEverything) {
    testing::TestSet s = BuildTestSet(2);
    Init(s, 2);
    // Mask 2 is off screen when the game ends, so its return can only come from GameOver.
    s.set->MaskExitScreen(1);
    App().Advance(0.4f);
    s.set->GameOver();
    EXPECT_TRUE(AllActive(s, false));
    App().Advance(0.4f);  // tweens play on inactive objects
    for (const auto& m : s.masks) ExpectVec(m.mask->transform().position(), m.mask->startPosition());
}

// Scene arrays or level colours shorter than the set's layer count are reported, and nothing past their
// ends is read; what is there is prepared.
TEST_F(MaskRollerManagerTest, ShortArraysAreReportedAndNeverReadPastTheirEnds) {
    struct Case {
        const char* name;
        int masks, rollers, colors;
    };
    for (const Case c :
         {Case{"masks", 2, 3, 3}, Case{"rollers", 3, 1, 3}, Case{"colours", 3, 3, 1}, Case{"all", 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        App().log().Clear();
        testing::TestSet s = BuildTestSet(3);
        // Shortening the scene arrays drops references only; the objects still exist and stay
        // reachable through s.masks and s.rollers.
        s.set->_masks.resize(static_cast<std::size_t>(c.masks));
        s.set->_paintRollers.resize(static_cast<std::size_t>(c.rollers));
        s.set->Init(TestTextures(3), TestColors(c.colors), 3);
        EXPECT_GE(App().log().Count(LogLevel::Error, "MaskRollerManager"), 1);
        for (int i = 0; i < c.masks; ++i) EXPECT_TRUE(s.masks[i].mask->gameObject().activeSelf());
        for (int i = 0; i < c.rollers; ++i) {
            // With one colour for three rollers, the first gets its own colour and the other two
            // get white. TestColors(3)[i] serves for every case because a colour depends on its
            // index and not on the count.
            EXPECT_TRUE(s.rollers[i].roller->gameObject().activeSelf());
            EXPECT_EQ(s.rollers[i].roller->GetColor(),
                      i < c.colors ? TestColors(3)[i] : easel::Color::white());
        }
        // These calls have to cope with the shortened arrays, down to empty ones. IsCheckMate
        // stays false since each prepared mask still has its 3 uses, or there is no mask to look
        // at.
        s.set->EnableTapAll();
        s.set->MaskExitScreen(1);
        s.set->PaintRollerExitScreen(1);
        EXPECT_FALSE(s.set->IsCheckMate(0));
    }
    // An empty entry is reported too.
    App().log().Clear();
    // The message counts masks from 1, so the emptied index 0 is reported as 1, and the second
    // mask must still be prepared.
    testing::TestSet s = BuildTestSet(2);
    s.set->_masks[0].reset();
    s.set->Init(TestTextures(2), TestColors(2), 3);
    EXPECT_EQ(App().log().Count(LogLevel::Error, "マスク 1 がありません"), 1);
    EXPECT_TRUE(s.masks[1].mask->gameObject().activeSelf());
}

}  // namespace
}  // namespace Corvane
