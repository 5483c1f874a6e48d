// The skin menu over a level in play, in the main scene with the real game manager: the menu takes every tap
// while it is open, and closing it re-dresses the garment without touching the paint, the tape or the
// progress.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/PlayTestScene.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/scene/SkinMenuTemplate.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/HouseAdNetwork.h"

namespace Corvane {
namespace {

using easel::testing::TestApp;
using SkinState = Skin::state;

// Plays the menu against a running level, so the effects on the garment, the masks and the stored
// file can be checked together. SetUp ends with the first level waiting for a tap.
class SkinMenuInPlayTest : public testing::PlayTestScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartStandIns("pellimor-skin", "{}", {}));
        // Registered before the app is built, so the template is known by the time the menu button
        // needs it.
        SkinMenuTemplate::Register();
        TestApp::Options o;
        o.buildScene = [this] {
            SaveData& save = CoreServices::instance()->saveData();
            for (int i = 0; i < 2; ++i) save.IncrementLastLevelIndex();
            save.DeferGdpr();
            BuildMainScene();
            UseTestRecords(2);  // a level stays in play after its first stroke
        };
        app = std::make_unique<TestApp>(o);
        app->Frames(1);
        // The first level is reached through the manager's own states, so the test waits for Game
        // rather than counting frames; the extra half second lets the level settle.
        ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::Game; }, 10.f));
        app->Advance(0.5f);
    }
    void TearDown() override { StopStandIns(); }

    // Through the HUD's menu button, as a player opens it.
    void OpenMenu() {
        // The HUD does not offer the button at every moment, so the tap waits until it does, for 3
        // seconds at most.
        ASSERT_TRUE(app->RunUntil([&] { return manager->hud().menuButton; }, 3.f));
        TapUi(*manager->_uiViewManager->_menuButton);
        app->Frames(2);
        // Looked up again at each opening, which lets a test compare the object found with an
        // earlier one.
        menu = easel::FindObjectOfType<SkinMenuOverRayManager>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isOpen());
    }
    void TapMenuButton(const easel::Button* button) {
        ASSERT_NE(button, nullptr);
        app->Tap(UiParts::ScreenCentre(button->gameObject()));
        app->Frames(2);
    }
    // The level and its builder sit on the same scene object. The lookup is repeated at every
    // call, so it follows level() when another level takes over.
    LevelBuilder& builder() const { return *level().gameObject().GetComponent<LevelBuilder>(); }

    easel::Ref<SkinMenuOverRayManager> menu;
};

TEST_F(SkinMenuInPlayTest, TapsOnTheOpenMenuNeverReachTheLevel) {
    // A failed ASSERT inside a helper returns from the helper only; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    for (int k : {1, 2}) {
        TapMask(k);
        app->Advance(0.3f);
    }
    // Three separate signs that the taps were swallowed: no mask chosen, no change of the level's
    // step, and no paint after a roll.
    EXPECT_EQ(level().selectedMask(), nullptr);
    EXPECT_EQ(level().gameState(), Level::GameState::SelectMask);
    Roll();
    EXPECT_TRUE(level().paintedAreaObjects().empty());

    TapMenuButton(SkinMenuTemplate::CloseButton(menu->gameObject()));
    EXPECT_FALSE(menu->gameObject().activeSelf());
    // The same tap as before, now with the menu closed. Without this half the test would also pass
    // if TapMask missed the masks altogether.
    TapMask(1);
    app->Advance(0.3f);
    EXPECT_NE(level().selectedMask(), nullptr) << "once closed, the level takes taps again";
}

// A level that ends while the menu is open closes it (its choice saved), and the next level opens it again.
TEST_F(SkinMenuInPlayTest, ALevelEndClosesTheOpenMenu) {
    // An owned skin can be worn by one tap, so no ad is needed here.
    CoreServices::instance()->saveData().SetSkinState(3, SkinState::NotSelect);
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    TapMenuButton(SkinMenuTemplate::SlotButton(menu->gameObject(), 3));
    // Ends the level from outside the menu, while the choice of skin 3 exists only in memory.
    manager->GameOver();
    app->Frames(2);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->gameObject().activeSelf());
    // Load reads the stored file, so this passes only if the close has saved the choice.
    EXPECT_EQ(SaveData::Load().GetSkinIds(SkinState::Select), std::vector<std::int32_t>{3});
    EXPECT_EQ(builder().skinId(), 3);
    // The wait spans the end of one level and the start of the next.
    ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::Game; }, 15.f));
    const SkinMenuOverRayManager* first = menu.get();
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_EQ(menu.get(), first) << "one menu, reused";
}

TEST_F(SkinMenuInPlayTest, ClosingReDressesTheGarmentAndKeepsPaintTapeAndProgress) {
    CoreServices::instance()->saveData().SetSkinState(4, SkinState::NotSelect);
    // The first of the level's two strokes. The second is left for the end of the test, so there
    // is both finished paint and an unfinished level to preserve.
    Stroke(1, 1);
    ASSERT_TRUE(app->RunUntil([&] { return !level().painting(); }, 5.f));
    app->Advance(0.5f);
    // Leaves the second tape on the garment with its stroke not yet rolled.
    TapMask(2);
    app->Advance(0.5f);
    ASSERT_NE(level().selectedMask(), nullptr);
    // The Refs turn false once their object is destroyed, which is how the checks below tell a
    // kept layer from a replaced garment.
    const easel::Ref<easel::SceneObject> paint = level().paintedAreaObjects().at(0);
    const easel::Ref<easel::Renderer> oldGarment = builder().shirtRenderer();
    const auto progress = manager->hud().progress;
    const auto record = level().selectedList();
    const easel::Ref<Mask> tape = level().selectedMask();
    ASSERT_TRUE(paint && oldGarment);
    // The level starts in skin 0, so finding 4 later proves a change.
    ASSERT_EQ(builder().skinId(), 0);

    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    TapMenuButton(SkinMenuTemplate::SlotButton(menu->gameObject(), 4));
    TapMenuButton(SkinMenuTemplate::CloseButton(menu->gameObject()));

    EXPECT_EQ(builder().skinId(), 4) << "the chosen skin at once";
    EXPECT_FALSE(oldGarment);
    ASSERT_NE(builder().shirtRenderer(), nullptr);
    // The new garment has to take the level's colour again, not just the shape of the chosen skin.
    EXPECT_EQ(builder().shirtRenderer()->material().color(), level().LevelInfo()->TshirtColor);
    EXPECT_EQ(SaveData::Load().GetSkinIds(SkinState::Select), std::vector<std::int32_t>{4});
    ASSERT_EQ(level().paintedAreaObjects().size(), 1u);
    EXPECT_TRUE(paint) << "the painted layer stays";
    EXPECT_EQ(level().selectedMask(), tape.get()) << "the tape on the garment stays";
    EXPECT_EQ(level().selectedList(), record);
    EXPECT_EQ(manager->hud().progress, progress);

    // The level plays on to its clear in the new garment.
    app->Advance(0.4f);
    // The tape chosen before the menu opened is still in place, so the roller can be picked
    // without tapping a mask again.
    TapRoller(2);
    app->Advance(0.4f);
    Roll();
    EXPECT_TRUE(app->RunUntil([&] { return manager->state() == State::GameOver; }, 5.f));
}

}  // namespace
}  // namespace Corvane
