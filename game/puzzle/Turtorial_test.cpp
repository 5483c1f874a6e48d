// The first level's tutorial in the main scene, played through injected pointer events: the hand follows the
// player, and a hand routine that is still waiting never shows the hand over a target already passed.
#include "game/puzzle/Turtorial.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/PlayTestScene.h"

namespace Corvane {
namespace {

using GameState = Level::GameState;

class TurtorialTest : public testing::PlayTestScene {
protected:
    TurtorialTest() {
        CoreServices::ResetForTests();
        RegisterGame();
        easel::testing::TestApp::Options o;
        o.buildScene = [this] {
            CoreServices::instance()->saveData().DeferGdpr();  // no consent question before the tutorial
            BuildMainScene();
            hand = manager->_handManager.get();
        };
        app = std::make_unique<easel::testing::TestApp>(o);
        EXPECT_TRUE(RunUntilPlay());
    }
    ~TurtorialTest() override { CloseApp(); }

    bool HandShown() const { return hand->gameObject().activeSelf(); }
    glm::vec3 HandAt() const { return hand->transform().localPosition(); }
    // Where the hand points for a tap at this object now.
    static glm::vec3 PointFor(const easel::Component* target) {
        return target->transform().position() + Turtorial::kHandOffset;
    }
    // The rollers wait below the masks and the chosen mask lies on the item higher up: the hand's z tells
    // which of them it points at.
    static bool OverARoller(glm::vec3 at) { return at.z < -0.6f; }

    const easel::testing::ScopedReset hooks{&easel::StartupHooks::Clear};
    const easel::testing::ScopedReset templates{&easel::Templates::Clear};
    HandManager* hand = nullptr;
};

TEST_F(TurtorialTest, AWaitingHandRoutineNeverShowsTheHandAfterANewerOneOrAfterItWasHidden) {
    ASSERT_NE(hand, nullptr);  // the scene's own hand
    ASSERT_EQ(manager->levelIndex(), 0);
    // Mask 1 tapped before its hand appeared: the hand goes to the roller and stays there (the level's first
    // routine would bring it back over the mask on the item at 0.5 s).
    TapMask(1);
    ASSERT_EQ(level().gameState(), GameState::SelectPaintRoller);
    app->Advance(0.8f);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(OverARoller(HandAt())) << HandAt().z;
    EXPECT_TRUE(hand->_animator->IsInState("Tap"));
    TapRoller(1);
    app->Advance(0.4f);
    Roll();
    ASSERT_EQ(level().collectCount(), 1);
    EXPECT_FALSE(HandShown());

    // Hidden while the peel's end still waits to point at mask 2: it stays hidden.
    ASSERT_TRUE(app->RunUntil([&] { return !level().painting(); }, 3.f));
    app->Advance(0.2f);
    manager->HideHintHand();
    app->Advance(0.8f);
    EXPECT_FALSE(HandShown());

    // Roller 2 picked while its hand still waits (as it comes in): the swipe stays, no tap over the roller.
    TapMask(2);
    app->Advance(0.15f);
    TapRoller(2);
    ASSERT_EQ(level().gameState(), GameState::Paint);
    app->Advance(0.5f);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(hand->_animator->IsInState("Swipe"));
    EXPECT_EQ(HandAt(), Turtorial::kSwipePosition);
}

TEST_F(TurtorialTest, ANextMaskTappedBeforeThePeelEndsKeepsTheHandOnItsRoller) {
    ASSERT_NE(hand, nullptr);
    app->Advance(0.6f);
    EXPECT_EQ(HandAt(), PointFor(MaskNumbered(1)));
    TapMask(1);
    app->Advance(0.4f);
    TapRoller(1);
    app->Advance(0.4f);
    Roll();
    ASSERT_TRUE(level().painting());

    // The masks are back in their places before the peel has ended; mask 2 is tapped then.
    ASSERT_TRUE(app->RunUntil([&] { return MaskNumbered(2)->transform().position().z > -2.f; }, 2.f));
    app->Advance(0.35f);
    ASSERT_TRUE(level().painting());
    TapMask(2);
    ASSERT_EQ(level().gameState(), GameState::SelectPaintRoller);
    ASSERT_TRUE(app->RunUntil([&] { return !level().painting(); }, 2.f));
    app->Advance(0.8f);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(OverARoller(HandAt())) << HandAt().z;
    EXPECT_NEAR(HandAt().x, RollerNumbered(2)->transform().position().x, 1e-4f);
    // And the pair is still the only one that reacts.
    TapRoller(1);
    EXPECT_EQ(level().gameState(), GameState::SelectPaintRoller);
    TapRoller(2);
    EXPECT_EQ(level().gameState(), GameState::Paint);
}

}  // namespace
}  // namespace Corvane
