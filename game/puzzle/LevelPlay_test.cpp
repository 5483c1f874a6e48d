// Index of this file:
// [SECTION] Fixture
// [SECTION] Playing levels
// [SECTION] Undo and reset
// [SECTION] Hint
// [SECTION] HUD, voices and the clear

// Levels played end to end in the main scene, through injected pointer events (taps and drags → event
// system → main button → framework manager → level → raycasts), with the desktop stand-ins of the device
// services: remote configuration from a file, analytics into events.jsonl, the house-ad network.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/Frame.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/PlayTestScene.h"
#include "game/puzzle/StackMask.h"
#include "game/sound/Channel.h"
#include "game/sound/Clip.h"
#include "game/sound/Sound.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/review/FakeReview.h"

namespace Corvane {
namespace {

using easel::testing::TestApp;
using GameState = Level::GameState;

// [SECTION] Fixture

class LevelPlayTest : public testing::PlayTestScene {
protected:
    void TearDown() override { Stop(); }
    void Stop() {
        if (!app) return;
        StopStandIns();
    }

    // A first run whose remote configuration hands out `groups` (a JSON object of "TestGroupN" → option),
    // with `finished` levels already finished. The shipped records play, but for level "2" (three layers in
    // order, one use per mask), level "3" (the same without order) and level "4" (in order, two uses).
    void Start(const std::string& groups, int finished = 0) {
        Stop();
        pellimor::services::HouseAdNetwork::Settings ads;
        ads.latencySeconds = 0.3;
        ASSERT_NO_FATAL_FAILURE(StartStandIns("pellimor-play", groups, ads));
        // The tenth level's review request answers at once.
        review.emplace(std::make_shared<pellimor::services::FakeReview>());

        TestApp::Options o;
        o.buildScene = [this, finished] {
            for (int i = 0; i < finished; ++i) CoreServices::instance()->saveData().IncrementLastLevelIndex();
            BuildMainScene();
            auto records = std::make_shared<LevelInfoData>(*manager->_levelInfoData);
            for (auto& record : records->levelInfos)
                if (record && (record->Name == "2" || record->Name == "3" || record->Name == "4")) {
                    const std::string name = record->Name;
                    record = testing::TestRecord(name, 3);
                    record->IsConsiderOrder = name != "3";
                    record->LimitMaskCount = name == "4" ? 2 : 1;
                }
            manager->_levelInfoData = records;
            // A stand-in hand with the two gestures.
            easel::SceneObject* handObject = easel::CreateObject("Hand");
            hand = handObject->AddComponent<HandManager>();
            auto* animator = handObject->AddComponent<easel::Animator>();
            animator->AddState("Tap", easel::AnimationClip("Tap", 1.f, nullptr));
            animator->AddState("Swipe", easel::AnimationClip("Swipe", 1.f, nullptr));
            hand->_animator = animator;
            manager->_handManager = hand;
        };
        app = std::make_unique<TestApp>(o);
        ASSERT_TRUE(RunUntilPlay());
        startedAt = easel::Time::realtimeSinceStartupAsDouble() - Manager::kSlideInSeconds;
    }

    // Down at the bottom, five short drag events (the slow ones), then one long one past the stroke's end;
    // the pointer stays down. Returns where it is.
    glm::vec2 RollToEndHolding() {
        glm::vec2 p{540.f, 300.f};
        app->Press(p);
        app->Frames(1);
        for (int i = 0; i < 5; ++i) {
            p.y += 20.f;
            app->MoveTo(p);
            app->Frames(1);
        }
        p.y += 1400.f;
        app->MoveTo(p);
        app->Frames(1);
        return p;
    }
    void WatchRewardedAd() { PlayTestScene::WatchRewardedAd(*network); }
    void TapHudButton(const easel::Ref<easel::Button>& button) {
        ASSERT_TRUE(button);
        TapUi(*button);
    }
    UI::UIViewManager& view() const { return *manager->_uiViewManager; }
    bool RewardedReady() { return CoreServices::instance()->adManager()->RewardedReady(); }
    // Voices among the effects playing now.
    static int VoicesPlaying() {
        int voices = 0;
        for (const auto& channel : Varnek::SoundManager::Instance->SeChannels())
            for (int i = static_cast<int>(Sound::Se::Ok); i < Sound::kSeCount; ++i)
                if (channel->Busy() && channel->ClipName() == Sound::FilePath(static_cast<Sound::Se>(i)))
                    ++voices;
        return voices;
    }
    static bool ColliderOn(Mask* mask) { return mask->GetComponent<easel::BoxCollider>()->enabled(); }

    std::optional<easel::testing::ScopedCurrent<pellimor::services::ReviewService>> review;
    HandManager* hand = nullptr;
    double startedAt = 0.0;  // about when the level's Init ran
};

// [SECTION] Playing levels

TEST_F(LevelPlayTest, TheTutorialLevelThenAThreeLayerLevelWithOrderUnderAUseLimit) {
    Start(R"({"TestGroup1":"UsageLimitType_1","TestGroup9":"FlyTextType_1"})");
    ASSERT_EQ(manager->levelIndex(), 0);
    ASSERT_EQ(level().LevelInfo()->Name, "1");
    ASSERT_EQ(level().usedNum(), 1);
    EXPECT_FALSE(manager->hud().undoButton);  // every HUD button hidden on the first level

    // The hand points at mask 1 half a second after the start; only mask 1 reacts.
    app->Advance(0.6f);
    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_EQ(hand->transform().localPosition(),
              MaskNumbered(1)->transform().position() + Level::kHandOffset);
    EXPECT_TRUE(hand->_animator->IsInState("Tap"));
    TapMask(2);
    EXPECT_EQ(level().gameState(), GameState::SelectMask);
    TapMask(1);
    EXPECT_EQ(level().gameState(), GameState::SelectPaintRoller);
    app->Advance(0.4f);
    EXPECT_EQ(hand->transform().localPosition().x, RollerNumbered(1)->transform().position().x);
    TapRoller(2);
    EXPECT_EQ(level().gameState(), GameState::SelectPaintRoller);
    TapRoller(1);
    EXPECT_EQ(level().gameState(), GameState::Paint);
    EXPECT_TRUE(hand->_animator->IsInState("Swipe"));
    EXPECT_EQ(hand->transform().localPosition(), glm::vec3(0.f, 0.f, -1.f));
    app->Advance(0.4f);
    Roll();
    EXPECT_EQ(level().gameState(), GameState::SelectMask);
    EXPECT_EQ(level().selectedList(), (std::vector<std::vector<std::int32_t>>{{1, 1}}));
    EXPECT_EQ(level().collectCount(), 1);
    EXPECT_EQ(manager->hud().progress, 1);
    EXPECT_EQ(manager->hud().flyTexts, 1);
    EXPECT_EQ(VoicesPlaying(), 1);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_FALSE(manager->hud().undoButton);
    // While the peel ends, the tutorial's next mask stays the only one that reacts.
    for (float t = 0.f; t < 1.6f; t += 0.1f) {
        app->Advance(0.1f);
        EXPECT_FALSE(ColliderOn(MaskNumbered(1))) << t;
        EXPECT_TRUE(ColliderOn(MaskNumbered(2))) << t;
    }
    EXPECT_FALSE(level().painting());
    app->Advance(0.4f);  // the peel ended at 1.4 s; the hand follows half a second later
    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_EQ(hand->transform().localPosition(),
              MaskNumbered(2)->transform().position() + Level::kHandOffset);

    Stroke(2, 2);
    EXPECT_TRUE(level().gameOver());
    EXPECT_EQ(level().steps(), 2);
    app->Advance(0.95f);
    EXPECT_EQ(manager->state(), State::GameOver);
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 1);
    app->Advance(1.7f);
    const auto ends = services.LevelEndLines();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["params"]["steps"], 2);
    EXPECT_GE(ends[0]["params"]["time_ms"].get<int>(), 2500);

    // Level 2 slides in: three layers, paint order, one use per mask under rule 1.
    ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::Game; }, 5.f));
    ASSERT_EQ(manager->levelIndex(), 1);
    ASSERT_EQ(level().LevelInfo()->Name, "2");
    EXPECT_TRUE(manager->hud().undoButton);
    EXPECT_EQ(manager->hud().progress, 0);

    // A wrong first stroke: mask 1 with roller 2. Nothing rises; mask 1 has no use left and offers a refill.
    Stroke(1, 2);
    app->Advance(1.6f);
    EXPECT_EQ(level().collectCount(), 0);
    EXPECT_EQ(manager->hud().flyTexts, 2);
    Mask* first = MaskNumbered(1);
    EXPECT_EQ(first->GetStackCount(), 0);
    EXPECT_FALSE(ColliderOn(first));
    ASSERT_TRUE(first->_stackMask->_rewardObject->activeInHierarchy());

    // The refill through the house network's rewarded ad.
    ASSERT_TRUE(app->RunUntil([&] { return RewardedReady(); }, 5.f));
    app->Tap(ScreenOf(first->_stackMask->_rewardObject->transform().position()));
    WatchRewardedAd();
    EXPECT_EQ(first->GetStackCount(), 1);
    EXPECT_TRUE(ColliderOn(first));

    // Undo tapped on the HUD wipes the wrong layer in twenty steps and gives its use back (up to the limit).
    easel::Material& layer = level().paintedAreaObjects().back()->GetComponent<easel::Renderer>()->material();
    ASSERT_NO_FATAL_FAILURE(TapHudButton(view()._undoButton));
    EXPECT_TRUE(level().deleting());
    EXPECT_TRUE(level().selectedList().empty());
    app->Frames(10);
    EXPECT_NEAR(layer.GetFloat(Mask::kUpper), 0.5f, 0.051f);
    app->Frames(11);
    EXPECT_FALSE(level().deleting());
    EXPECT_TRUE(level().paintedAreaObjects().empty());
    EXPECT_EQ(first->GetStackCount(), 1);

    // The hint: only mask 1 stays, the hand points beyond it, then only roller 1 is offered.
    ASSERT_TRUE(app->RunUntil([&] { return RewardedReady(); }, 5.f));
    // The hint button shows 8 s into a level once a rewarded ad is ready: wait for it before tapping it.
    ASSERT_TRUE(app->RunUntil([&] { return view()._hintRoot->activeSelf(); }, Manager::SHOW_HINT_TIME + 1.f));
    EXPECT_TRUE(manager->hud().hintButton);
    ASSERT_NO_FATAL_FAILURE(TapHudButton(view()._hintButton));
    WatchRewardedAd();
    EXPECT_TRUE(level().isHintMode());
    EXPECT_FALSE(manager->hud().undoButton);
    app->Advance(0.5f);
    EXPECT_TRUE(manager->hud().hintHandVisible);
    EXPECT_EQ(manager->hud().hintHandPosition, first->transform().position() + Level::kHandOffset);
    EXPECT_LT(MaskNumbered(2)->transform().position().z, -4.f);
    TapMask(1);
    app->Advance(0.4f);
    EXPECT_EQ(manager->hud().hintHandPosition,
              RollerNumbered(1)->transform().position() + Level::kHandOffset);
    EXPECT_GT(RollerNumbered(1)->transform().position().z, -2.f);
    EXPECT_LT(RollerNumbered(2)->transform().position().z, -4.f);
    EXPECT_LT(RollerNumbered(3)->transform().position().z, -4.f);
    TapRoller(1);
    app->Advance(0.4f);
    Roll();
    EXPECT_FALSE(level().isHintMode());
    EXPECT_TRUE(manager->hud().hintButton);
    EXPECT_EQ(level().collectCount(), 1);
    app->Advance(1.6f);

    Stroke(2, 2);
    app->Advance(1.6f);
    Stroke(3, 3);
    EXPECT_TRUE(level().gameOver());
    EXPECT_EQ(manager->hud().progress, 3);
    app->Advance(2.7f);
    const auto both = services.LevelEndLines();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]["params"]["steps"], 4);  // the undone stroke counts
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 2);
    ASSERT_TRUE(app->RunUntil([&] { return manager->state() == State::Game; }, 5.f));
    EXPECT_EQ(manager->levelIndex(), 2);
}

using Record = std::vector<std::vector<std::int32_t>>;
constexpr float kZ0 = -0.72f, kZ1 = 0.48f;  // the main scene's stroke

TEST_F(LevelPlayTest, AStrokeRollsSlowThenFastCoastsTenFramesAndCompletesOnlyOnRelease) {
    Start("{}", 1);
    TapMask(1);
    app->Advance(0.4f);
    TapRoller(1);
    app->Advance(0.4f);
    PaintRoller* roller = level().selectedRoller();
    Mask* mask = level().selectedMask();
    ASSERT_TRUE(roller && mask);
    ASSERT_NEAR(roller->transform().position().z, kZ0, 1e-5f);

    // Ten drag events of 20 px up: "Mouse Y" 0.75 each (a third of the screen rolls 1.2 / 0.05).
    glm::vec2 p{540.f, 400.f};
    app->Press(p);
    app->Frames(1);
    std::vector<float> steps;
    for (int i = 0; i < 10; ++i) {
        const float before = roller->transform().position().z;
        p.y += 20.f;
        app->MoveTo(p);
        app->Frames(1);
        steps.push_back(roller->transform().position().z - before);
    }
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(steps[i], i < 5 ? 0.00375f : 0.0375f, 1e-5f) << "event " << i;
    EXPECT_EQ(level().rollerDirection(), Level::RollerDirection::Up);
    EXPECT_EQ(roller->transform().position().x, 0.f);
    EXPECT_EQ(roller->transform().position().y, Level::kRollerY);

    // Released part-way: the stroke stays open, and the roller coasts 0.01 a frame for ten frames.
    app->Release(p);
    std::vector<float> coast;
    for (int i = 0; i < 12; ++i) {
        const float before = roller->transform().position().z;
        app->Frames(1);
        coast.push_back(roller->transform().position().z - before);
    }
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(coast[i], i < 10 ? 0.01f : 0.f, 1e-6f) << "frame " << i;
    EXPECT_EQ(level().gameState(), GameState::Paint);
    const float reached = mask->_mask->material().GetFloat(Mask::kUpper);
    EXPECT_NEAR(reached, (roller->transform().position().z - kZ0) / (kZ1 - kZ0), 1e-5f);

    // Back down: the paint keeps its furthest point; a huge swipe up never leaves the stroke.
    app->Drag(p, p - glm::vec2(0.f, 300.f), 5);
    EXPECT_EQ(mask->_mask->material().GetFloat(Mask::kUpper), reached);
    EXPECT_GE(roller->transform().position().z, kZ0);
    p = RollToEndHolding();
    EXPECT_EQ(roller->transform().position().z, kZ1);
    EXPECT_TRUE(level().paintComplete());
    EXPECT_EQ(level().gameState(), GameState::Paint);  // only the release completes
    EXPECT_EQ(level().steps(), 0);
    app->Release(p);
    app->Frames(1);
    EXPECT_EQ(level().gameState(), GameState::SelectMask);
    EXPECT_EQ(level().steps(), 1);
    EXPECT_EQ(level().setMaskCount(), 2.f);
    EXPECT_EQ(level().selectedList(), (Record{{1, 1}}));
    EXPECT_EQ(level().paintedAreaObjects().size(), 1u);
    EXPECT_EQ(level().selectedRoller(), nullptr);
}

TEST_F(LevelPlayTest, ACanceledTouchNeverCompletesAStrokeAndTheNextLiftDoes) {
    Start("{}", 1);
    TapMask(1);
    app->Advance(0.4f);
    TapRoller(1);
    app->Advance(0.4f);
    ASSERT_TRUE(level().selectedRoller() && level().selectedMask());

    // A finger rolls the stroke to its end, then the system takes the touch away.
    constexpr int kFinger = 3;
    glm::vec2 p{540.f, 300.f};
    easel::Input::TouchBegan(kFinger, p);
    app->Frames(1);
    for (const float dy : {20.f, 20.f, 20.f, 20.f, 20.f, 1400.f}) {
        p.y += dy;
        easel::Input::TouchMoved(kFinger, p);
        app->Frames(1);
    }
    ASSERT_TRUE(level().paintComplete());
    easel::Input::TouchCanceled(kFinger, p);
    app->Frames(2);
    EXPECT_EQ(level().gameState(), GameState::Paint);
    EXPECT_EQ(level().steps(), 0);
    EXPECT_TRUE(level().paintedAreaObjects().empty());

    // The stroke is kept: a real lift completes it.
    easel::Input::TouchBegan(kFinger, p);
    app->Frames(1);
    easel::Input::TouchEnded(kFinger, p);
    app->Frames(1);
    EXPECT_EQ(level().gameState(), GameState::SelectMask);
    EXPECT_EQ(level().steps(), 1);
}

// [SECTION] Undo and reset

TEST_F(LevelPlayTest, UndoStepsBackAndAnUndoneFinishedStrokeCompletesNothing) {
    Start(R"({"TestGroup1":"UsageLimitType_1"})", 1);
    TapMask(2);
    app->Advance(0.4f);
    TapRoller(3);
    app->Advance(0.4f);
    // Rolled to its end with the pointer still down, then undone: the release completes nothing.
    const glm::vec2 p = RollToEndHolding();
    ASSERT_TRUE(level().paintComplete());
    manager->OnClickUndo();
    EXPECT_EQ(level().gameState(), GameState::SelectPaintRoller);
    EXPECT_FALSE(level().paintComplete());
    EXPECT_EQ(MaskNumbered(2)->_mask->material().GetFloat(Mask::kUpper), 0.f);
    app->Release(p);
    app->Advance(0.4f);
    EXPECT_EQ(level().steps(), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_GT(RollerNumbered(k)->transform().position().z, -2.f) << k;

    manager->OnClickUndo();
    EXPECT_EQ(level().gameState(), GameState::SelectMask);
    app->Advance(0.4f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(MaskNumbered(k)->transform().position(), MaskNumbered(k)->startPosition()) << k;
        EXPECT_LT(RollerNumbered(k)->transform().position().z, -4.f) << k;
    }

    // Two layers, then undo in the mask state: the second layer shrinks away in twenty steps, its mask gets
    // its use back, and the count and the gauge fall to 1.
    Stroke(1, 1);
    app->Advance(1.6f);
    Stroke(2, 2);
    app->Advance(1.6f);
    ASSERT_EQ(level().collectCount(), 2);
    ASSERT_EQ(MaskNumbered(2)->GetStackCount(), 0);
    const easel::Ref<easel::SceneObject> second = level().paintedAreaObjects().back();
    easel::Material& material = second->GetComponent<easel::Renderer>()->material();
    manager->OnClickUndo();
    EXPECT_EQ(level().selectedList(), (Record{{1, 1}}));
    EXPECT_EQ(level().collectCount(), 1);
    EXPECT_EQ(manager->hud().progress, 1);
    EXPECT_EQ(MaskNumbered(2)->GetStackCount(), 1);
    std::vector<float> uppers{material.GetFloat(Mask::kUpper)};
    manager->OnClickUndo();  // refused while the wipe runs
    while (level().deleting()) {
        app->Frames(1);
        if (second) uppers.push_back(material.GetFloat(Mask::kUpper));
    }
    ASSERT_EQ(uppers.size(), 20u);
    for (std::size_t i = 0; i < uppers.size(); ++i)
        EXPECT_NEAR(uppers[i], 1.f - 0.05f * static_cast<float>(i), 1e-5f) << i;
    app->Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(level().selectedList(), (Record{{1, 1}}));
    EXPECT_EQ(MaskNumbered(1)->GetStackCount(), 0);  // the refused undo gave nothing back
}

TEST_F(LevelPlayTest, WithoutTheOptionUndoPaintAnUndoInTheMaskStateChangesNothing) {
    Start(R"({"TestGroup5":"UndoPaint_off"})", 1);
    Stroke(1, 1);
    app->Advance(1.6f);
    manager->OnClickUndo();
    app->Advance(0.5f);
    EXPECT_EQ(level().selectedList(), (Record{{1, 1}}));
    EXPECT_EQ(level().paintedAreaObjects().size(), 1u);
    EXPECT_FALSE(level().deleting());
}

TEST_F(LevelPlayTest, AStrokeCompletedDuringAWipeKeepsUndoRefusedUntilItsPeelEnds) {
    Start(R"({"TestGroup7":"APG_on"})", 1);  // no ads: no banner over the bottom of the screen
    Stroke(1, 1);
    app->Advance(1.6f);
    manager->OnClickUndo();  // the wipe: twenty frames
    ASSERT_TRUE(level().deleting());
    TapMask(1);
    app->Frames(6);  // roller 1 comes onto the screen
    TapRoller(1);
    ASSERT_EQ(level().gameState(), GameState::Paint);
    app->Release(RollToEndHolding());
    app->Frames(1);
    ASSERT_EQ(level().steps(), 2);
    ASSERT_TRUE(level().deleting());  // the stroke came in before the wipe's end
    ASSERT_TRUE(app->RunUntil([&] { return !level().deleting(); }, 1.f));
    EXPECT_TRUE(level().painting());  // the peel still runs
    manager->OnClickUndo();
    EXPECT_EQ(level().selectedList(), (Record{{1, 1}}));
    ASSERT_TRUE(app->RunUntil([&] { return !level().painting(); }, 2.f));
}

TEST_F(LevelPlayTest, ResetEmptiesTheItemRefillsTheCountersAndReturnsTheCountToZero) {
    Start(R"({"TestGroup1":"UsageLimitType_1"})", 1);
    Stroke(1, 1);
    app->Advance(1.6f);
    Stroke(2, 2);
    const auto layers = level().paintedAreaObjects();
    manager->OnClickReset();  // waits for the peel
    EXPECT_EQ(level().selectedList().size(), 2u);
    app->Advance(1.6f);
    EXPECT_TRUE(level().selectedList().empty());
    EXPECT_TRUE(level().paintedAreaObjects().empty());
    for (const auto& layer : layers) EXPECT_FALSE(layer);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(MaskNumbered(k)->GetStackCount(), 1) << k;
    EXPECT_EQ(level().collectCount(), 0);
    EXPECT_EQ(manager->hud().progress, 0);
    EXPECT_EQ(level().steps(), 2);
    EXPECT_EQ(level().setMaskCount(), 3.f);
    // The hint now names layer 1 again.
    level().OnCompleteShowHintRewardAd();
    app->Advance(0.5f);
    EXPECT_EQ(manager->hud().hintHandPosition, MaskNumbered(1)->transform().position() + Level::kHandOffset);
}

// [SECTION] Hint

TEST_F(LevelPlayTest, AHintDuringAPeelWaitsForItAndAfterTheClearDoesNothing) {
    Start("{}", 1);
    // A set without a roller for the next layer: the hint logs and changes nothing.
    PaintRoller* roller1 = RollerNumbered(1);
    roller1->_rollerNumber = 0;
    level().OnCompleteShowHintRewardAd();
    EXPECT_EQ(app->log().Count(easel::LogLevel::Error, "no mask or roller numbered 1"), 1);
    EXPECT_FALSE(level().isHintMode());
    EXPECT_TRUE(manager->hud().hintButton);  // what the paid hint hid comes back
    roller1->_rollerNumber = 1;

    Stroke(1, 1);
    level().OnCompleteShowHintRewardAd();  // granted while the peel runs
    EXPECT_FALSE(level().isHintMode());
    ASSERT_TRUE(app->RunUntil([&] { return level().isHintMode(); }, 2.f));
    EXPECT_FALSE(level().painting());
    app->Advance(0.5f);
    EXPECT_GT(MaskNumbered(2)->transform().position().z, -2.5f);  // the hinted mask stays
    EXPECT_LT(MaskNumbered(1)->transform().position().z, -4.f);
    EXPECT_LT(MaskNumbered(3)->transform().position().z, -4.f);
    EXPECT_EQ(manager->hud().hintHandPosition, MaskNumbered(2)->transform().position() + Level::kHandOffset);

    Stroke(2, 2);
    app->Advance(1.6f);
    Stroke(3, 3);
    ASSERT_TRUE(level().gameOver());
    app->log().Clear();
    level().OnCompleteShowHintRewardAd();
    EXPECT_EQ(app->log().Count(easel::LogLevel::Warning, "the level is cleared; no hint"), 1);
    EXPECT_FALSE(level().isHintMode());
    ASSERT_TRUE(
        app->RunUntil([&] { return manager->levelIndex() == 2 && manager->state() == State::Game; }, 6.f));
    EXPECT_FALSE(level().isHintMode());
}

TEST_F(LevelPlayTest, WithoutOrderTheHintNamesTheLowestLayerNotYetRightAndOnlyThoseCanDeadEnd) {
    Start(R"({"TestGroup1":"UsageLimitType_2"})", 2);  // level "3": three layers without order, one use each
    ASSERT_FALSE(level().LevelInfo()->IsConsiderOrder);
    Stroke(2, 2);
    app->Advance(1.6f);
    EXPECT_EQ(level().collectCount(), 1);
    EXPECT_EQ(level().NextLayerNumber(), 1);     // not count + 1 = 2, which is already right
    EXPECT_FALSE(manager->hud().undoAttention);  // mask 2 is spent, but its layer is right
    Stroke(1, 3);
    app->Advance(1.6f);
    EXPECT_TRUE(manager->hud().undoAttention);  // layer 1 is wrong and mask 1 is spent
    manager->OnClickUndo();
    EXPECT_FALSE(manager->hud().undoAttention);  // its use came back
    app->Advance(0.5f);
    level().OnCompleteShowHintRewardAd();
    app->Advance(0.5f);
    EXPECT_EQ(manager->hud().hintHandPosition, MaskNumbered(1)->transform().position() + Level::kHandOffset);
    EXPECT_LT(MaskNumbered(2)->transform().position().z, -4.f);
}

// [SECTION] HUD, voices and the clear

TEST_F(LevelPlayTest, TheUndoAttentionShowsOnlyUnderRuleTwo) {
    for (const char* rule : {"0", "1", "2"}) {
        SCOPED_TRACE(rule);
        Start(fmt::format(R"({{"TestGroup1":"UsageLimitType_{}"}})", rule), 1);
        Stroke(1, 2);  // mask 1 spent on a wrong layer (under rules 1 and 2)
        app->Advance(1.6f);
        EXPECT_EQ(manager->hud().undoAttention, std::string(rule) == "2");
    }
}

TEST_F(LevelPlayTest, VoicesFollowTheFlyTextType) {
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        Start(fmt::format(R"({{"TestGroup9":"FlyTextType_{}"}})", type), 1);
        Stroke(1, 1);
        EXPECT_EQ(manager->hud().flyTexts, 1);
        EXPECT_EQ(manager->hud().edgeEffects, 1);
        EXPECT_EQ(VoicesPlaying(), type == 1 || type == 3 ? 1 : 0);
        // The fresh layer flashes white (0.1 s) and back.
        easel::Material& fresh =
            level().paintedAreaObjects().back()->GetComponent<easel::Renderer>()->material();
        float whitest = 0.f;
        for (int i = 0; i < 12; ++i) {
            app->Frames(1);
            const easel::Color c = fresh.GetColor(Mask::kPaintColor);
            whitest = std::max(whitest, std::min({c.r, c.g, c.b}));
        }
        EXPECT_GT(whitest, 0.99f);
        app->Advance(1.6f);
        EXPECT_NE(fresh.GetColor(Mask::kPaintColor), easel::Color::white());
        Stroke(1, 1);  // the count stays at 1: no praise, the gauge is set again
        EXPECT_EQ(manager->hud().flyTexts, 1);
        EXPECT_EQ(manager->hud().edgeEffects, 1);
        EXPECT_EQ(manager->hud().progress, 1);
    }
}

TEST_F(LevelPlayTest, TheClearSequenceKeepsItsTimingsAndMeasuresPlayOnTheMonotonicClock) {
    Start("{}", 1);
    Stroke(1, 1);
    app->Advance(1.6f);
    Stroke(2, 2);
    app->Advance(1.6f);
    app->SetNow(easel::DateTime::FromCivil(2027, 3, 28, 3, 0, 0));  // a clock change mid-level
    // The last layer's tape has no animation: the peel must still know it is the last one.
    Mask* last = MaskNumbered(3);
    easel::Destroy(last->_mask->GetComponent<easel::Animator>());
    app->Frames(1);
    Stroke(3, 3);
    const double cleared = easel::Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(level().gameOver());
    EXPECT_EQ(easel::FindObjectOfType<Frame>()->_frameRenderer->material().GetFloat("Alpha"), -1.f);
    EXPECT_EQ(manager->state(), State::Game);
    app->Advance(0.85f);
    EXPECT_EQ(manager->state(), State::Game);
    app->Advance(0.1f);
    EXPECT_EQ(manager->state(), State::GameOver);
    EXPECT_TRUE(level().painting());  // the last peel reports no end
    EXPECT_NE(last->transform().position(), last->startPosition());
    app->Advance(0.6f);
    EXPECT_FALSE(MaskNumbered(1)->gameObject().activeSelf());  // the set has left
    EXPECT_EQ(manager->hud().completeParticles, 1);
    EXPECT_TRUE(services.LevelEndLines().empty());
    app->Advance(1.0f);
    const auto ends = services.LevelEndLines();
    ASSERT_EQ(ends.size(), 1u);
    const int ms = ends[0]["params"]["time_ms"].get<int>();
    const double expected = (cleared - startedAt + 2.5) * 1000.0;
    EXPECT_NEAR(ms, expected, 100.0);
    EXPECT_EQ(ends[0]["params"]["steps"], 3);
}

TEST_F(LevelPlayTest, AHandRoutineStillWaitingNeverShowsTheHandOnceANewerOneOrTheHidingCame) {
    Start(R"({"TestGroup7":"APG_on"})", 1);  // no banner over the rollers coming in
    level().OnCompleteShowHintRewardAd();    // the hand would point at mask 1 after 0.4 s
    TapMask(1);                              // … but the roller's routine replaces it
    app->Frames(6);
    TapRoller(1);  // the pick hides the hand before the roller's routine shows it
    ASSERT_EQ(level().gameState(), GameState::Paint);
    app->Advance(1.f);
    EXPECT_FALSE(manager->hud().hintHandVisible);
    EXPECT_FALSE(hand->gameObject().activeSelf());
}

TEST_F(LevelPlayTest, TheHintButtonAppearsEightSecondsIntoALevelOnceAndNeverOnTheFirst) {
    for (int finished : {0, 1}) {
        SCOPED_TRACE(finished);
        Start("{}", finished);
        app->Advance(7.5f - 0.25f);  // the level was prepared about a slide-in before play began
        EXPECT_FALSE(manager->hud().hintButton);
        app->Advance(1.f);
        EXPECT_EQ(manager->hud().hintButton, finished == 1);
        manager->SetHintButton(false);
        app->Advance(1.f);
        EXPECT_FALSE(manager->hud().hintButton);  // once per level
    }
}

TEST_F(LevelPlayTest, AnUndoThatLiftsTheCountAlsoLiftsTheDeadEndLook) {
    Start(R"({"TestGroup1":"UsageLimitType_2"})", 3);  // level "4": in order, two uses per mask
    for (const auto& [mask, roller] : {std::pair{1, 1}, {2, 2}, {2, 2}, {1, 1}}) {
        Stroke(mask, roller);
        app->Advance(1.6f);
    }
    ASSERT_EQ(level().collectCount(), 1);  // the last layer 1 spoilt layer 2, whose mask is spent
    EXPECT_TRUE(manager->hud().undoAttention);
    manager->OnClickUndo();
    app->Advance(0.5f);
    EXPECT_EQ(level().collectCount(), 2);
    EXPECT_FALSE(manager->hud().undoAttention);
}

// The slide-out's Prepare holds a boss entry for its offer: the level waits, unstarted, under the overlay.
TEST_F(LevelPlayTest, ABossEntryAfterAClearedLevelIsHeldForItsOffer) {
    // Level 15 (no surprise after it in pattern 2); the default bundle's next entry is "16_Boss".
    Start(R"({"TestGroup4":"SurpriseRewardPattern_2"})", 14);
    const int layers = static_cast<int>(level().MaskTextures().size());
    for (int k = 1; k <= layers; ++k) {
        Stroke(k, k);
        app->Advance(1.6f);
    }
    ASSERT_TRUE(level().gameOver());
    ASSERT_TRUE(app->RunUntil([&] { return manager->levelIndex() == 15; }, 5.f));
    EXPECT_TRUE(manager->isBossLevel());
    EXPECT_EQ(level().LevelInfo()->Name, "16");
    EXPECT_TRUE(app->RunUntil([&] { return manager->bossOfferOpen(); }, 2.f));
    app->Advance(1.f);
    EXPECT_EQ(manager->state(), State::PreGame);
}

}  // namespace
}  // namespace Corvane
