// Index of this file:
// [SECTION] Fixture
// [SECTION] Boot and the end of a level
// [SECTION] Boss levels
// [SECTION] Surprise and review
// [SECTION] Menus, automatic resolution and late rewards

// The game's flow in the main scene, played through injected pointer events with the desktop stand-ins of
// the device services and the house-ad network: the two boot orders, the end-of-level timeline, the three
// paths of a boss level, the surprise cadence, the one review per install, the skin menu's opening and
// closing and automatic resolution on a slow device. Every level here is one layer (mask 1, roller 1), so a
// level is cleared by one stroke.
#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/ads/GdprDialog.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/engagement/ReviewRequester.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/PlayTestScene.h"
#include "game/rewards/BossLevelOverRayManager.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/rewards/SurpriseOverRayManager.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/review/DesktopReview.h"

namespace Corvane {
namespace {

using easel::testing::TestApp;
using Checker = Varnek::HyperCasual::ReviewRequester::Checker;

// The default bundle's first boss entry ("16_Boss") is at index 15.
constexpr int kFirstBossIndex = 15;

// [SECTION] Fixture

class GameFlowTest : public testing::PlayTestScene {
protected:
    struct Setup {
        std::string groups = "{}";
        int finished = 0;
        bool consentSettled = true;
        std::optional<std::string> region;
        bool bossRewardInUse = false;
        bool atLargestIndex = false;
        bool groupsStored = false;

        static Setup Finished(int n) {
            Setup s;
            s.finished = n;
            return s;
        }
    };

    void TearDown() override { Stop(); }
    void Stop() {
        if (!app) return;
        // A failure shows the game's last words.
        if (HasFailure()) {
            const auto& lines = app->log().lines();
            for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
                std::cout << "  log: " << lines[i].text << "\n";
        }
        StopStandIns();
        pellimor::services::ReviewService::SetCurrent(previousReview);
    }

    void Start(const Setup& setup) {
        Stop();
        pellimor::services::HouseAdNetwork::Settings ads;
        ads.latencySeconds = 0.3;
        ASSERT_NO_FATAL_FAILURE(StartStandIns("pellimor-flow", setup.groups, ads));
        review = std::make_shared<pellimor::services::DesktopReview>();
        previousReview = pellimor::services::ReviewService::SetCurrent(review);

        TestApp::Options o;
        o.region = setup.region;
        o.buildScene = [this, setup] {
            SaveData& save = CoreServices::instance()->saveData();
            for (int i = 0; i < setup.finished; ++i) save.IncrementLastLevelIndex();
            if (setup.consentSettled) save.DeferGdpr();
            if (setup.groupsStored) {
                save.SetTestGroupCount(12);
                for (int i = 0; i < 12; ++i) save.SetTestGroup(i, "");
            }
            if (setup.bossRewardInUse) easel::Prefs::SetInt("cq_ShowedBossReward", 1);
            if (setup.atLargestIndex) {
                nlohmann::json j = nlohmann::json::parse(save.ToJson());
                j["_lastLevelIndex"] = std::numeric_limits<std::int32_t>::max();
                save = SaveData::FromJson(j.dump()).value();
            }
            BuildMainScene();
            UseTestRecords(1);
        };
        app = std::make_unique<TestApp>(o);
        app->Frames(1);
    }

    bool RunUntilState(State state, float timeout = 10.f) {
        return app->RunUntil([&] { return manager->state() == state; }, timeout);
    }
    // One stroke clears the level; waits for its end.
    void ClearLevel() {
        ASSERT_TRUE(RunUntilState(State::Game));
        Stroke(1, 1);
        ASSERT_TRUE(RunUntilState(State::GameOver, 3.f));
    }
    BossLevelOverRayManager* Boss() const { return manager->bossOverlay(); }
    void TapBossButton(std::string_view name) {
        ASSERT_NE(Boss(), nullptr);
        easel::Button* button = UiParts::FindButton(Boss()->gameObject(), name);
        ASSERT_NE(button, nullptr) << name;
        TapUi(*button);
    }
    float LerpT() const {
        return manager->_backGroundManager->_backGroundRenderer->material().GetFloat(
            BackGroundManager::_lerpT);
    }

    static Setup FirstRunIn(const char* region) {
        Setup s;
        s.consentSettled = false;
        s.region = region;
        return s;
    }
    static Setup BossRewardInUse() {
        Setup s = Setup::Finished(kFirstBossIndex);
        s.bossRewardInUse = true;
        return s;
    }
    static Setup WithGroups(const char* groups, int finished) {
        Setup s = Setup::Finished(finished);
        s.groups = groups;
        return s;
    }

    std::shared_ptr<pellimor::services::DesktopReview> review;
    std::shared_ptr<pellimor::services::ReviewService> previousReview;
};

// [SECTION] Boot and the end of a level

// [boot] A first run in a region that needs consent: the load screen, the consent dialog over it, then the
// tutorial level with every HUD button hidden.
TEST_F(GameFlowTest, AFirstRunAsksConsentOverTheLoadScreenThenTeaches) {
    ASSERT_NO_FATAL_FAILURE(Start(FirstRunIn("DE")));
    ASSERT_TRUE(manager->_loadScreen->activeSelf());
    ASSERT_TRUE(app->RunUntil([] { return easel::FindObjectOfType<Varnek::GdprDialog>() != nullptr; }, 3.f));
    EXPECT_TRUE(manager->_loadScreen->activeSelf());  // never an empty frame under the dialog
    EXPECT_EQ(manager->level(), nullptr);
    auto* dialog = easel::FindObjectOfType<Varnek::GdprDialog>();
    easel::Button* accept = UiParts::FindButton(dialog->gameObject(), "AcceptButton");
    ASSERT_NE(accept, nullptr);
    app->Advance(0.5f);
    TapUi(*accept);
    ASSERT_TRUE(RunUntilState(State::Game));
    EXPECT_FALSE(manager->_loadScreen->activeSelf());
    EXPECT_EQ(manager->levelIndex(), 0);
    EXPECT_FALSE(manager->hud().undoButton || manager->hud().menuButton || manager->hud().hintButton);
    EXPECT_TRUE(CoreServices::instance()->saveData().canSkipGdprCheck());
    EXPECT_EQ(services.EventLines("gdpr_accept").size(), 1u);
}

// [boot] A returning player's level is prepared on the boot's first step, before the ad SDK is ready.
TEST_F(GameFlowTest, AReturningPlayerPlaysBeforeTheAdSdkIsReady) {
    Setup returning = Setup::Finished(3);
    returning.groupsStored = true;
    ASSERT_NO_FATAL_FAILURE(Start(returning));
    ASSERT_NE(manager->level(), nullptr);
    EXPECT_EQ(manager->level()->LevelInfo()->Name, "4");
    EXPECT_FALSE(CoreServices::instance()->adManager()->sdkReady());
    EXPECT_FALSE(manager->_loadScreen->activeSelf());
    ASSERT_TRUE(RunUntilState(State::Game, 1.f));
    EXPECT_TRUE(manager->hud().undoButton);
    EXPECT_TRUE(manager->hud().menuButton);
}

// [end of level] Saved at once; the label pops at 0.4 s and is grown at 0.75 s; NextLevel near 2.25 s; the
// next level is in play 1.5 s later.
TEST_F(GameFlowTest, TheEndOfALevelFollowsItsTimeline) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(1)));
    ASSERT_NO_FATAL_FAILURE(ClearLevel());
    const float end = easel::Time::time();
    auto at = [&](float t) { app->RunUntil([&] { return easel::Time::time() >= end + t; }, 10.f); };
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 2);
    easel::SceneObject* label = manager->_completeLabel.get();
    at(0.36f);
    EXPECT_FALSE(label->activeSelf());
    at(0.45f);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_LT(label->transform().localScale().x, 1.f);
    at(0.8f);
    EXPECT_NEAR(label->transform().localScale().x, 1.f, 1e-4f);
    at(2.2f);
    EXPECT_EQ(manager->_levelRoot->localPosition(), glm::vec3(0.f));
    at(2.35f);
    EXPECT_LT(manager->_levelRoot->localPosition().x, 0.f);  // sliding out
    EXPECT_EQ(manager->levelIndex(), 1);
    at(3.7f);
    EXPECT_NE(manager->state(), State::Game);
    at(3.85f);
    EXPECT_EQ(manager->state(), State::Game);
    EXPECT_EQ(manager->levelIndex(), 2);
    EXPECT_FALSE(label->activeSelf());
}

// [SECTION] Boss levels

// [boss] A player who resumes at a boss level meets its offer; the level waits, unstarted, under it.
TEST_F(GameFlowTest, ABossLevelIsHeldForItsOfferAndDeclineSkipsIt) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(kFirstBossIndex)));
    ASSERT_TRUE(app->RunUntil([&] { return manager->bossOfferOpen(); }, 2.f));
    EXPECT_FALSE(manager->_uiViewManager->gameObject().activeSelf());
    app->Advance(1.f);
    EXPECT_EQ(manager->state(), State::PreGame);  // never slid in under the overlay
    EXPECT_GT(manager->_levelRoot->localPosition().x, 10.f);
    app->Advance(2.f);  // the decline button fades in from 2 s after the paint button
    ASSERT_NO_FATAL_FAILURE(TapBossButton("DeclineButton"));
    ASSERT_TRUE(RunUntilState(State::Game, 3.f));
    EXPECT_EQ(manager->levelIndex(), kFirstBossIndex + 1);
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), kFirstBossIndex + 1);
    EXPECT_FALSE(Boss()->gameObject().activeSelf());
    EXPECT_TRUE(manager->_uiViewManager->gameObject().activeSelf());
}

// [index overflow] A boss level at the largest index cannot be skipped by a decline (the index stays): it is
// played as an ordinary level instead of being offered again for ever.
TEST_F(GameFlowTest, ABossDeclinedAtTheLargestIndexIsPlayed) {
    Setup setup;
    setup.atLargestIndex = true;
    ASSERT_NO_FATAL_FAILURE(Start(setup));
    ASSERT_TRUE(app->RunUntil([&] { return manager->bossOfferOpen(); }, 2.f));
    app->Advance(3.f);
    ASSERT_NO_FATAL_FAILURE(TapBossButton("DeclineButton"));
    ASSERT_TRUE(RunUntilState(State::Game, 3.f));
    EXPECT_FALSE(manager->bossOfferOpen());
    EXPECT_EQ(manager->levelIndex(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(app->log().Count(easel::LogLevel::Warning, "declined at the largest level index"), 1);
}

// [boss] Paint: the rewarded ad watched to its end starts the boss level in its boss look; its end uses the
// reward up.
TEST_F(GameFlowTest, PaintingABossLevelAfterItsRewardedAd) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(kFirstBossIndex)));
    ASSERT_TRUE(app->RunUntil([&] { return manager->bossOfferOpen(); }, 2.f));
    ASSERT_TRUE(app->RunUntil([&] { return CoreServices::instance()->adManager()->RewardedReady(); }, 3.f));
    app->Advance(1.f);  // the paint button has popped
    ASSERT_NO_FATAL_FAILURE(TapBossButton("PaintButton"));
    ASSERT_NO_FATAL_FAILURE(WatchRewardedAd(*network));
    ASSERT_TRUE(RunUntilState(State::Game, 2.f));
    EXPECT_EQ(easel::Prefs::GetInt("cq_ShowedBossReward"), 1);
    EXPECT_EQ(manager->levelIndex(), kFirstBossIndex);
    EXPECT_FALSE(Boss()->gameObject().activeSelf());
    app->Advance(1.1f);
    EXPECT_NEAR(LerpT(), 1.f, 1e-3f);
    ASSERT_NO_FATAL_FAILURE(ClearLevel());
    EXPECT_EQ(easel::Prefs::GetInt("cq_ShowedBossReward"), 0);
}

// [boss] A restart during a rewarded boss level: no second offer, the level starts in its boss look.
TEST_F(GameFlowTest, ARestartInARewardedBossLevelPlaysItAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(BossRewardInUse()));
    ASSERT_TRUE(RunUntilState(State::Game, 1.f));
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_EQ(manager->levelIndex(), kFirstBossIndex);
    app->Advance(1.1f);
    EXPECT_NEAR(LerpT(), 1.f, 1e-3f);
}

// [boss] A reward that arrives after the offer was declined is dropped: one level start, no second Prepare.
TEST_F(GameFlowTest, ABossRewardAfterTheDeclineIsDropped) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(kFirstBossIndex)));
    ASSERT_TRUE(app->RunUntil([&] { return manager->bossOfferOpen(); }, 2.f));
    ASSERT_TRUE(app->RunUntil([&] { return CoreServices::instance()->adManager()->RewardedReady(); }, 3.f));
    Boss()->OnClickClaim();    // the rewarded ad opens …
    Boss()->OnClickDecline();  // … and the decline has already been taken
    ASSERT_NO_FATAL_FAILURE(WatchRewardedAd(*network));
    ASSERT_TRUE(RunUntilState(State::Game, 3.f));
    app->Advance(1.f);
    EXPECT_EQ(manager->levelIndex(), kFirstBossIndex + 1);
    EXPECT_EQ(easel::Prefs::GetInt("cq_ShowedBossReward"), 0);
    EXPECT_EQ(app->log().Count(easel::LogLevel::Info, "BossReward: the reward came after its offer closed"),
              1);
}

// [SECTION] Surprise and review

// [surprise] The surprise follows the levels whose play position is a multiple of 5 (pattern 1, the
// default), 6 (pattern 2) or 4 (patterns 0 and 3).
TEST_F(GameFlowTest, TheSurpriseFollowsItsPattern) {
    struct Case {
        const char* groups;
        int index;  // of the level cleared
        bool offered;
    };
    const Case cases[] = {
        {"{}", 4, true},
        {"{}", 5, false},
        {R"({"TestGroup4":"SurpriseRewardPattern_2"})", 5, true},
        {R"({"TestGroup4":"SurpriseRewardPattern_2"})", 4, false},
        {R"({"TestGroup4":"SurpriseRewardPattern_0"})", 3, true},
        {R"({"TestGroup4":"SurpriseRewardPattern_3"})", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groups) + " at " + std::to_string(c.index));
        ASSERT_NO_FATAL_FAILURE(Start(WithGroups(c.groups, c.index)));
        ASSERT_NO_FATAL_FAILURE(ClearLevel());
        const bool offered = app->RunUntil(
            [&] {
                return manager->surpriseOverlay() && manager->surpriseOverlay()->surpriseState() ==
                                                         SurpriseOverRayManager::SurpriseState::Display;
            },
            2.6f);
        EXPECT_EQ(offered, c.offered);
    }
}

// [review] The tenth finished level asks for a review, once per install; no interstitial follows it.
TEST_F(GameFlowTest, TheTenthLevelAsksForAReviewOnce) {
    // Pattern 2 has no surprise after the levels with index 9 and 10.
    ASSERT_NO_FATAL_FAILURE(Start(WithGroups(R"({"TestGroup4":"SurpriseRewardPattern_2"})", 9)));
    EXPECT_EQ(Checker::GetReviewCount(), 0);
    ASSERT_NO_FATAL_FAILURE(ClearLevel());
    ASSERT_TRUE(app->RunUntil([&] { return review->showing(); }, 3.f));
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    app->Advance(1.f);
    EXPECT_EQ(manager->state(), State::GameOver);  // the level end waits for the answer
    EXPECT_EQ(network->currentCard(), pellimor::services::HouseAdNetwork::CardKind::None);
    app->Tap(review->notNowRect()->center());
    ASSERT_TRUE(RunUntilState(State::Game, 3.f));
    EXPECT_EQ(network->currentCard(), pellimor::services::HouseAdNetwork::CardKind::None);  // no interstitial
    ASSERT_NO_FATAL_FAILURE(ClearLevel());
    ASSERT_TRUE(RunUntilState(State::Game, 8.f));
    EXPECT_EQ(Checker::GetReviewCount(), 1);
    EXPECT_EQ(app->log().Count(easel::LogLevel::Info, "CoTryRequestReview skip."), 0);  // not asked again
}

// [review] Asked at the first level end from the tenth finished level on while nobody was asked: a boss
// declined at the tenth, or a run killed before the ask, still gets it.
TEST_F(GameFlowTest, AReviewMissedAtTheTenthIsAskedAtTheNextLevelEnd) {
    ASSERT_NO_FATAL_FAILURE(Start(WithGroups(R"({"TestGroup4":"SurpriseRewardPattern_2"})", 10)));
    ASSERT_NO_FATAL_FAILURE(ClearLevel());
    ASSERT_TRUE(app->RunUntil([&] { return review->showing(); }, 3.f));
    EXPECT_EQ(Checker::GetReviewCount(), 1);
}

// [SECTION] Menus, automatic resolution and late rewards

// The menu button opens the skin menu; a second tap while it is open makes no second menu and does not
// re-open it; the level's end closes it.
TEST_F(GameFlowTest, TheMenuOpensOneSkinMenuThatTheLevelEndCloses) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(2)));
    ASSERT_TRUE(RunUntilState(State::Game));
    ASSERT_TRUE(manager->_uiViewManager->_menuButton);
    TapUi(*manager->_uiViewManager->_menuButton);
    app->Frames(2);
    SkinMenuOverRayManager* menu = manager->skinMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isOpen());
    manager->OnClickMenu();
    app->Frames(2);
    EXPECT_EQ(easel::FindObjectsOfType<SkinMenuOverRayManager>().size(), 1u);
    EXPECT_EQ(manager->skinMenu(), menu);
    manager->GameOver();
    app->Frames(2);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

// Automatic resolution in the game: on a device that plays at 30 frames a second each level start lowers the
// render resolution, until the short side reaches its bound of 720 pixels.
TEST_F(GameFlowTest, SlowLevelStartsLowerTheResolutionDownToItsBound) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(2)));
    std::vector<int> widths;
    using Card = pellimor::services::HouseAdNetwork::CardKind;
    for (int level = 0; level < 3; ++level) {
        // An interstitial between levels is closed as a player would.
        ASSERT_TRUE(app->RunUntil(
            [&] { return manager->state() == State::Game || network->currentCard() != Card::None; }, 10.f));
        if (network->currentCard() != Card::None) {
            ASSERT_TRUE(app->RunUntil([&] { return network->closeButton() != nullptr; }, 10.f));
            TapUi(*network->closeButton());
        }
        ASSERT_TRUE(RunUntilState(State::Game));
        app->SetFrameSeconds(1.0 / 30.0);
        app->Frames(130);
        widths.push_back(easel::Screen::width());
        EXPECT_GE(std::min(easel::Screen::width(), easel::Screen::height()), 720);
        Stroke(1, 1);
        ASSERT_TRUE(RunUntilState(State::GameOver, 5.f));
        app->SetFrameSeconds(1.0 / 60.0);
    }
    EXPECT_LT(widths[0], 1080);
    EXPECT_LT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[1]);
    EXPECT_EQ(app->log().Count(easel::LogLevel::Info, "PrepareSetResolution: 120"), 3);
}

// [late rewards] A hint whose rewarded ad ends after the level has ended is dropped.
TEST_F(GameFlowTest, AHintRewardAfterTheLevelEndedIsDropped) {
    ASSERT_NO_FATAL_FAILURE(Start(Setup::Finished(2)));
    ASSERT_TRUE(RunUntilState(State::Game));
    ASSERT_TRUE(app->RunUntil([&] { return manager->hud().hintButton; }, 10.f));
    TapUi(*manager->_uiViewManager->_hintButton);
    manager->GameOver();  // the level ends while the ad plays
    ASSERT_NO_FATAL_FAILURE(WatchRewardedAd(*network));
    EXPECT_EQ(app->log().Count(easel::LogLevel::Info, "HintReward: the reward came after its offer closed"),
              1);
}

}  // namespace
}  // namespace Corvane
