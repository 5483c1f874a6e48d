/*
 * Drives a mask through its life in a level: preparation, laying on the item, painting, the peel,
 * use counting and refill. SetUp gives each test a fresh level joined to a three-mask set, and
 * most tests then call InitSet before they touch a mask. Moves and the peel run on the app's
 * clock, so a test advances time to just before or just after a step and reads transforms,
 * materials and counter texts there. The peel takes the level as its argument because the painted
 * layer is handed to it and it is told when the peel has ended.
 */
#include "game/puzzle/Mask.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/MaskTestSet.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using testing::BuildTestMask;
using testing::BuildTestSet;
using testing::TestMaskTexture;

// The real level, with one way in to the painting flag that the peel's end clears.
class ProbeLevel : public Level {
public:
    void StartPainting() { _painting = true; }
};

// Compares each axis with a tolerance of 1e-5, since tweened and summed floats need not match
// exactly. That is still a hundred times finer than the 0.001 height step between layers.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = easel::CreateObject("Level")->AddComponent<ProbeLevel>();
        set = BuildTestSet(3);
        // The peel receives only the level, so this list is how the level reaches the other masks
        // to bring them back.
        level->_maskRollerManager = {set.set};
    }

    // Prepares the set for a three-layer level with the given use limit.
    void InitSet(int limit) {
        set.set->Init(testing::TestTextures(3), testing::TestColors(3), limit);
        app.app->Frames(1);
    }
    // Lays mask `i` on the item, paints it whole and completes the layer, the peel included.
    void CompleteLayer(int i, float diff = 1.f) {
        Mask* mask = set.masks[i].mask;
        mask->SetMaskPosition(diff);
        app.app->Advance(0.4f);
        mask->UpdatePaintArea(1.f);
        mask->CompleteAnimation(*level);
        app.app->Advance(1.6f);
    }
    easel::testing::TestApp& App() { return *app.app; }
    std::string Text(const testing::TestMaskParts& p) const { return p.stack->_textMesh->text(); }
    std::string RewardText(const testing::TestMaskParts& p) const { return p.stack->_rewardTextMesh->text(); }

    // Declared first, so the app exists before SetUp creates objects and outlives the other
    // members on teardown.
    testing::GameTestApp app;
    ProbeLevel* level = nullptr;
    testing::TestSet set;
};

TEST_F(MaskTest, InitSetsThePaintShaderPropertiesOnTapeAndPaintArea) {
    const auto texture = TestMaskTexture("stripe");
    Mask* mask = set.masks[0].mask;
    mask->Init(texture, 3);

    // The reference is kept over the later SetColor call, so the colour check also shows that the
    // same material is still in use.
    const easel::Material& tape = set.masks[0].tape->material();
    EXPECT_EQ(tape.GetVector("NormalPower"), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(tape.GetInt("UseSecondaryNormal"), 1);
    EXPECT_FLOAT_EQ(tape.GetFloat("Metallic"), 0.3f);
    EXPECT_EQ(tape.GetTexture("MaskTexture"), texture);
    EXPECT_EQ(tape.GetFloat("Upper"), 0.f);
    EXPECT_EQ(tape.GetInt("IsMask"), 1);  // the tape keeps its own look

    ASSERT_NE(mask->maskArea(), nullptr);
    easel::Transform& area = mask->maskArea()->transform();
    // The paint area hangs under the mask at its origin, so it follows the mask until a peel moves
    // it to the level.
    EXPECT_EQ(area.parent(), &mask->transform());
    ExpectVec(area.localPosition(), glm::vec3(0.f));
    ExpectVec(area.localScale(), glm::vec3(0.15f));
    const easel::Material& paint = mask->maskArea()->material();
    EXPECT_EQ(paint.GetFloat("Upper"), 0.f);
    EXPECT_EQ(paint.GetVector("NormalPower"), glm::vec4(1, 1, 1, 0));
    // From here the paint area differs from the tape: both flags the tape has at 1 are 0 here,
    // while the mask texture is the same.
    EXPECT_EQ(paint.GetInt("UseSecondaryNormal"), 0);
    EXPECT_FLOAT_EQ(paint.GetFloat("Smoothness"), 0.5f);
    EXPECT_EQ(paint.GetInt("IsMask"), 0);
    EXPECT_EQ(paint.GetInt("CutOut"), 1);
    EXPECT_EQ(paint.GetTexture("MaskTexture"), texture);
    EXPECT_FALSE(mask->playingCompleteAnimation);
    EXPECT_FALSE(mask->breakAnim);

    // One call has to colour both materials, otherwise tape and paint area would show different
    // paint.
    mask->SetColor(easel::Color(1, 0, 0, 1));
    EXPECT_EQ(tape.GetColor("PaintColor"), easel::Color(1, 0, 0, 1));
    EXPECT_EQ(paint.GetColor("PaintColor"), easel::Color(1, 0, 0, 1));
    EXPECT_EQ(App().log().Count(LogLevel::Error), 0);
}

TEST_F(MaskTest, AnUnnumberedMaskIsReportedAndStillWorks) {
    Mask* mask = set.masks[1].mask;
    // Zero means that no number was set. Init logs it once but does not stop, so the paint area is
    // still created and the mask can be tapped.
    mask->_maskNumber = 0;
    mask->Init(TestMaskTexture("t"), 2);
    EXPECT_EQ(App().log().Count(LogLevel::Error, "番号未設定のマスクがあります"), 1);
    EXPECT_NE(mask->maskArea(), nullptr);
    EXPECT_TRUE(set.masks[1].collider->enabled());
}

TEST_F(MaskTest, PaintNeverRecedes) {
    Mask* mask = set.masks[0].mask;
    mask->Init(TestMaskTexture("t"), 3);
    struct Step {
        float roller, upper;
    };
    // The middle step is the case that matters: after 0.7 the roller goes back to 0.3, yet 0.7
    // stays. Only 0.8, which is beyond the furthest point so far, moves the edge again.
    for (const Step step : {Step{0.7f, 0.7f}, Step{0.3f, 0.7f}, Step{0.8f, 0.8f}}) {
        mask->UpdatePaintArea(step.roller);
        EXPECT_FLOAT_EQ(set.masks[0].tape->material().GetFloat("Upper"), step.upper) << step.roller;
        EXPECT_FLOAT_EQ(mask->maskArea()->material().GetFloat("Upper"), step.upper) << step.roller;
        EXPECT_FLOAT_EQ(mask->paintRange(), step.upper);
    }
    mask->ResetPaint();
    EXPECT_EQ(set.masks[0].tape->material().GetFloat("Upper"), 0.f);
    EXPECT_EQ(mask->maskArea()->material().GetFloat("Upper"), 0.f);
    // The furthest point must be forgotten too. Had ResetPaint cleared only the materials, 0.2
    // would lose against the old 0.8.
    mask->UpdatePaintArea(0.2f);
    EXPECT_FLOAT_EQ(mask->paintRange(), 0.2f);
}

// Limit 2: two completed layers use the mask up. Under refill rule 1 the counter offers the refill.
TEST_F(MaskTest, UsedUpMaskHidesItsTapeAndOffersTheRefillUnderRuleOne) {
    for (const int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        // The rule is put in place before InitSet, so the masks are prepared and used under it.
        app.UseRemoteSlots({{1, "UsageLimitType_" + std::to_string(rule)}});
        InitSet(2);
        const auto& p = set.masks[0];
        EXPECT_EQ(Text(p), "×2");
        EXPECT_EQ(p.stack->_textMeshShadow->text(), "×2");
        EXPECT_FALSE(p.stack->_rewardObject->activeSelf());
        EXPECT_EQ(p.rewardRenderer->material().GetTexture("MainTexture"), p.mask->texture2D());
        EXPECT_FLOAT_EQ(p.rewardRenderer->material().GetFloat("Alpha"), 0.3f);

        CompleteLayer(0, 1.f);
        EXPECT_EQ(Text(p), "×1");
        EXPECT_TRUE(p.collider->enabled());
        // The second use takes the counter from 1 to 0. Both texts become empty instead of showing
        // a zero, and the tape and its collider go off.
        CompleteLayer(0, 2.f);
        EXPECT_EQ(p.mask->GetStackCount(), 0);
        EXPECT_EQ(Text(p), "");
        EXPECT_EQ(p.stack->_textMeshShadow->text(), "");
        EXPECT_FALSE(p.tape->enabled());
        EXPECT_FALSE(p.collider->enabled());
        // A general request to allow taps must not revive a mask without uses; the empty counter
        // wins over the argument.
        p.mask->SetCanTapCollider(true);
        EXPECT_FALSE(p.collider->enabled());
        EXPECT_FALSE(p.countObject->activeSelf());
        EXPECT_EQ(p.stack->_rewardObject->activeSelf(), rule == 1);
        if (rule == 1) {
            // The offer names the full limit, which is what the refill below restores.
            EXPECT_EQ(RewardText(p), "+2");
            EXPECT_EQ(p.stack->_rewardTextMeshShadow->text(), "+2");
        }

        // The reward is called directly, so the refill is checked under rule 0 as well, where its
        // offer stays hidden.
        p.reward->OnCompleteShowAd();
        EXPECT_EQ(Text(p), "×2");
        EXPECT_FALSE(p.stack->_rewardObject->activeSelf());
        EXPECT_TRUE(p.tape->enabled());
        EXPECT_TRUE(p.collider->enabled());
    }
}

TEST_F(MaskTest, AddMaskNeverGoesPastTheLimitAndGivesTheMaskBack) {
    InitSet(2);
    const auto& p = set.masks[2];
    // The counter is already full at 2 of 2, so adding one must leave it at 2.
    p.mask->AddMask();
    EXPECT_EQ(Text(p), "×2");
    EXPECT_EQ(p.mask->GetStackCount(), 2);

    CompleteLayer(2);
    CompleteLayer(2, 2.f);
    // Asserted first, because the checks after AddMask prove something only if the mask was really
    // switched off.
    ASSERT_FALSE(p.collider->enabled());
    p.mask->AddMask();  // the undo gives one use back
    EXPECT_EQ(Text(p), "×1");
    EXPECT_TRUE(p.collider->enabled());
    EXPECT_TRUE(p.tape->enabled());
    // Unlike AddMask, which adds one, this goes straight back to the limit: from 1 to 2.
    p.mask->ResetStacks();
    EXPECT_EQ(Text(p), "×2");
}

TEST_F(MaskTest, UnlimitedCounterShowsNothingAndNeverChanges) {
    // Rule 1 is the one that can show a refill offer, so its absence below is due to the unlimited
    // counter and not to the rule.
    app.UseRemoteSlots({{1, "UsageLimitType_1"}});
    InitSet(99);
    const auto& p = set.masks[0];
    // Switched on by hand, so the following Init has to hide it and the check cannot pass just
    // because it was already hidden.
    p.countObject->SetActive(true);
    p.mask->Init(p.mask->texture2D(), 99);
    // The same state is checked after every operation. The count stays at 99 whether a use is
    // taken, added or refilled, and neither text nor offer appears.
    auto expectUnlimited = [&] {
        EXPECT_EQ(p.mask->GetStackCount(), 99);
        EXPECT_EQ(Text(p), "");
        EXPECT_EQ(p.stack->_textMeshShadow->text(), "");
        EXPECT_EQ(RewardText(p), "");
        EXPECT_EQ(p.stack->_rewardTextMeshShadow->text(), "");
        EXPECT_FALSE(p.stack->_rewardObject->activeSelf());
        EXPECT_FALSE(p.countObject->activeSelf());
        EXPECT_TRUE(p.collider->enabled());
    };
    expectUnlimited();
    p.stack->ReduceMask();
    expectUnlimited();
    p.stack->AddMask();
    expectUnlimited();
    p.stack->RechargeAllMask();
    expectUnlimited();
    // The calls above go to the counter alone; this one takes a use through a whole layer and
    // peel.
    CompleteLayer(0);
    expectUnlimited();
}

TEST_F(MaskTest, EachLaterMaskLiesOneThousandthHigher) {
    InitSet(3);
    CompleteLayer(0, 1.f);
    CompleteLayer(1, 2.f);
    const auto& p = set.masks[2];
    const glm::vec3 place = p.mask->startPosition();
    p.mask->SetMaskPosition(3.f);  // two layers done: 1 + 2
    // No time has passed yet: the height jumps to 0.21 at once, while x and z are still those of
    // the mask's place.
    ExpectVec(p.mask->transform().position(), {place.x, 0.21f, place.z});
    EXPECT_FALSE(p.background->activeSelf());
    EXPECT_EQ(p.stack->transform().parent(), nullptr);  // the counter leaves with the other masks
    App().Advance(0.4f);
    // The resting height is 0.11 + 0.001 × 3 = 0.113. A first layer, with 1, rests at 0.111, so
    // later tape lies above earlier paint.
    ExpectVec(p.mask->transform().position(), {0.f, 0.113f, -0.12f});
    ExpectVec(p.mask->transform().localScale(), {3.f, 1.f, 3.f});
    // Detached from the mask, the counter moves 3 units along negative z from the mask's place and
    // does not follow it to the item.
    ExpectVec(p.stack->transform().position(), place + glm::vec3(0, 0, -3));
    EXPECT_FALSE(p.mask->moving());
}

TEST_F(MaskTest, PeelTurnsTheTapeOverThenReturnsTheMaskWithAFreshPaintArea) {
    InitSet(3);
    const auto& p = set.masks[1];
    // Sends the other masks off, so that their return by the level can be seen at the end of the
    // test.
    set.set->MaskExitScreen(p.mask);
    p.mask->SetMaskPosition(1.f);
    App().Advance(0.4f);
    p.mask->UpdatePaintArea(1.f);
    // The flag must be set beforehand, since the end of the peel shows only in its being cleared.
    level->StartPainting();

    easel::Renderer* painted = p.mask->maskArea();
    // Read before the peel, because the layer changes parents and must keep its world position
    // while doing so.
    const glm::vec3 paintedAt = painted->transform().position();
    easel::SceneObject* layer = p.mask->CompleteAnimation(*level);
    ASSERT_EQ(layer, &painted->gameObject());
    EXPECT_EQ(layer->transform().parent(), &level->transform());
    ExpectVec(layer->transform().position(), paintedAt);
    EXPECT_TRUE(p.mask->playingCompleteAnimation);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "TurnOver");
    // From 3 to 2 while the tape is still turning, so the count does not wait for the animation.
    EXPECT_EQ(Text(p), "×2");  // the use is counted at once

    App().Advance(0.7f);  // still turning over, on the item
    ExpectVec(p.mask->transform().position(), {0.f, 0.111f, -0.12f});
    EXPECT_FALSE(set.masks[0].mask->transform().position() == set.masks[0].mask->startPosition());

    App().Advance(0.2f);  // 0.8 s: parked out of sight, then back to its place with a fresh paint area
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Empty");
    EXPECT_FALSE(p.mask->playingCompleteAnimation);
    ASSERT_NE(p.mask->maskArea(), nullptr);
    // The old area now belongs to the level as a finished layer, so the mask needs a new one for
    // its next use.
    EXPECT_NE(p.mask->maskArea(), painted);
    EXPECT_EQ(p.mask->maskArea()->transform().parent(), &p.mask->transform());
    EXPECT_EQ(p.stack->transform().parent(), &p.mask->transform());
    ExpectVec(p.stack->transform().localPosition(), glm::vec3(0.f));
    // The mask is already on its way back, but the level still counts as painting; the two events
    // are separate.
    EXPECT_TRUE(level->painting());

    App().Advance(0.4f);
    ExpectVec(p.mask->transform().position(), p.mask->startPosition());
    ExpectVec(p.mask->transform().localScale(), glm::vec3(1.f));
    EXPECT_TRUE(p.background->activeSelf());
    // The level returned the other masks.
    ExpectVec(set.masks[0].mask->transform().position(), set.masks[0].mask->startPosition());
    EXPECT_TRUE(level->painting());  // 0.6 s after the return, the level hears the peel has ended
    // The clock now stands at 0.7 + 0.2 + 0.4 + 0.3 = 1.6 s. The level is told at about 0.8 + 0.6
    // = 1.4 s, between this check and the one at 1.3 s.
    App().Advance(0.3f);
    EXPECT_FALSE(level->painting());
    EXPECT_EQ(painted->gameObject().transform().parent(), &level->transform());  // the layer stays
    EXPECT_EQ(App().log().Count(LogLevel::Error), 0);
}

TEST_F(MaskTest, LastLayerParksTheMaskAndTellsTheLevelNothing) {
    InitSet(3);
    const auto& p = set.masks[0];
    p.mask->SetMaskPosition(3.f);
    App().Advance(0.4f);
    level->StartPainting();
    // Called before the peel starts, this makes it end with the mask parked, so neither the return
    // nor the message to the level follows.
    p.mask->breakAnimation();
    p.mask->CompleteAnimation(*level);
    App().Advance(0.7f);
    ExpectVec(p.mask->transform().position(), {0.f, 0.113f, -0.12f});
    // 2.7 s in total, well past the 1.4 s at which an ordinary peel would have told the level.
    App().Advance(2.f);
    EXPECT_EQ(p.animator->GetCurrentStateName(), "Empty");
    // Parked 10 units from its place along negative z, and it stays there.
    ExpectVec(p.mask->transform().position(), p.mask->startPosition() + glm::vec3(0, 0, -10));
    EXPECT_TRUE(level->painting());
    EXPECT_TRUE(p.mask->playingCompleteAnimation);
}

TEST_F(MaskTest, TapeWithoutAnimatorReturnsAtOnce) {
    auto bare = BuildTestMask(1, {0.4f, 0.f, -1.9f}, /*withAnimator=*/false);
    bare.mask->Init(TestMaskTexture("t"), 3);
    // This mask is built outside the set, so its place is recorded here, before any move, for the
    // return to aim at.
    bare.mask->SetStartPos();
    // Leaves the level no other masks to bring back, so only this one moves.
    level->_maskRollerManager.clear();
    bare.mask->SetMaskPosition(1.f);
    App().Advance(0.4f);
    level->StartPainting();
    bare.mask->CompleteAnimation(*level);
    EXPECT_FALSE(bare.mask->playingCompleteAnimation);  // no turn-over: returned in the same call
    EXPECT_EQ(bare.stack->transform().parent(), &bare.mask->transform());
    App().Advance(0.35f);
    ExpectVec(bare.mask->transform().position(), bare.mask->startPosition());
    // The wait of 0.6 s runs from the return, which here starts at once: not yet over at 0.35 s,
    // over at 0.7 s.
    EXPECT_TRUE(level->painting());
    App().Advance(0.35f);
    EXPECT_FALSE(level->painting());
}

TEST_F(MaskTest, FlashGoesToWhiteAndBackOnTapeAndPaintArea) {
    InitSet(3);
    Mask* mask = set.masks[0].mask;
    const easel::Color paint(0.2f, 0.4f, 0.8f, 1.f);
    mask->SetColor(paint);
    mask->StartRoutine(mask->PlayFlashColor());
    // White after about 0.1 s, on both materials, then back over 0.3 s.
    bool sawWhite = false;
    // Steps frame by frame because white is only a passing state that a longer jump could miss.
    // Tape and paint area must agree in each frame, not just at the end.
    for (int frame = 0; frame < 12; ++frame) {
        App().Frames(1);
        const bool white = mask->maskArea()->material().GetColor("PaintColor") == easel::Color::white();
        EXPECT_EQ(set.masks[0].tape->material().GetColor("PaintColor"),
                  mask->maskArea()->material().GetColor("PaintColor"));
        if (white) {
            // The index starts at 0, so white may show at the earliest once six frames have run;
            // an instant switch to white would fail here.
            EXPECT_GE(frame, 5);
        }
        sawWhite = sawWhite || white;
    }
    EXPECT_TRUE(sawWhite);
    App().Advance(0.35f);
    EXPECT_EQ(mask->maskArea()->material().GetColor("PaintColor"), paint);
    EXPECT_EQ(set.masks[0].tape->material().GetColor("PaintColor"), paint);
}

// Every Init clones a paint area; the one that was never completed must not stay behind.
TEST_F(MaskTest, InitLeavesOnePaintAreaAndKeepsCompletedLayers) {
    InitSet(3);
    Mask* mask = set.masks[0].mask;
    // Counts by name prefix and skips children already marked as destroyed, so only live paint
    // areas are counted.
    auto areasUnder = [](easel::Transform& t) {
        int n = 0;
        for (easel::Transform* child : t.children())
            if (child->gameObject().name().starts_with("PaintArea") && !child->gameObject().destroyed()) ++n;
        return n;
    };
    CompleteLayer(0);
    // The layer just completed is the level's last child. With no children the result is null, so
    // the assertion fails cleanly instead of reading from an empty list.
    easel::Renderer* completed =
        level->transform().children().empty()
            ? nullptr
            : level->transform().children().back()->gameObject().GetComponent<easel::Renderer>();
    ASSERT_NE(completed, nullptr);
    // Taken after the first layer, when the mask already has its fresh area. Each Init may replace
    // that area but not add one, so the total must be the same after five rounds.
    const std::size_t before = easel::Scene::current().objectCount();
    for (int i = 0; i < 5; ++i) {
        InitSet(3);
        EXPECT_EQ(areasUnder(mask->transform()), 1);
    }
    EXPECT_EQ(easel::Scene::current().objectCount(), before);
    EXPECT_FALSE(completed->destroyed());  // the level's layer is the level's to clear
    EXPECT_EQ(completed->transform().parent(), &level->transform());
}

// A move kills the mask's running moves: a return interrupted by the choice of the mask must not show the
// place sprite under the mask on the item when its scale tween would have ended.
TEST_F(MaskTest, ANewMoveEndsTheRunningOne) {
    InitSet(3);
    const auto& p = set.masks[0];
    p.mask->GoOff();
    App().Advance(0.4f);
    p.mask->ResetMask();
    // Only 0.1 s into the return, so its move and scale tweens are still running when the mask is
    // chosen.
    App().Advance(0.1f);
    p.mask->SetMaskPosition(1.f);
    App().Advance(0.5f);
    EXPECT_FALSE(p.background->activeSelf());
    ExpectVec(p.mask->transform().position(), {0.f, 0.111f, -0.12f});

    // And the peel's return wins over a GoOff sent while the tape turns over.
    p.mask->CompleteAnimation(*level);
    // Just short of the 0.8 s at which the tape has turned over, so GoOff starts a move that the
    // return then has to replace.
    App().Advance(0.75f);
    p.mask->GoOff();
    App().Advance(1.f);
    ExpectVec(p.mask->transform().position(), p.mask->startPosition());
    EXPECT_FALSE(p.mask->moving());
}

}  // namespace
}  // namespace Corvane
