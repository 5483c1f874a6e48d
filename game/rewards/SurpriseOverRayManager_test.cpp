// The surprise reward end to end, headless: the real overlay template, the ad facade over a fake ad SDK,
// the save data of the service container; the player's taps go through pointer events to the overlay's
// camera canvas.
#include "game/rewards/SurpriseOverRayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestApp.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SurpriseOverRay.h"
#include "game/scene/SurpriseOverlayTemplate.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;
using SkinState = Skin::state;
using SurpriseState = SurpriseOverRayManager::SurpriseState;
using OverlayState = SurpriseOverRay::State;

class SurpriseOverRayManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        SurpriseOverlayTemplate::Register();
        app = std::make_unique<easel::testing::TestApp>();
        core = CoreServices::instance();
        ASSERT_NE(core, nullptr);
        // As the game manager and the first level leave it: every skin registered, skin 0 worn.
        core->saveData().SetSkinIds(Skin().GetIds());
        core->saveData().SetSkinState(0, SkinState::Select);
        ads.Start(*core, true);
        if (HasFatalFailure()) return;
        manager = easel::CreateObject("GameManager")->AddComponent<SurpriseOverRayManager>();
    }
    void TearDown() override {
        CoreServices::ResetForTests();
        app.reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    static std::string Rewarded() { return testing::FakeAdServices::Rewarded(); }
    int RewardedShows() const {
        int n = 0;
        for (const std::string& call : ads.sdk->calls()) n += call == "ShowRewardedAd " + Rewarded();
        return n;
    }
    SkinState StateOf(int id) const { return core->saveData().SkinStates().at(static_cast<std::size_t>(id)); }
    SurpriseOverRay& overlay() const { return *manager->surpriseOverRay(); }

    // Offers the surprise and runs until its buttons are up.
    void Offer() {
        manager->PlaySurprisedReward(core);
        ASSERT_EQ(manager->surpriseState(), SurpriseState::Display);
        ASSERT_TRUE(
            app->RunUntil([&] { return overlay().state() == OverlayState::WaitClaimOrDecline; }, 3.f));
        app->Advance(0.4f);  // the claim button has popped
    }
    void TapClaim() { app->Tap(SurpriseOverlayTemplate::ScreenCentre(*overlay()._claimButton)); }
    // The decline button takes taps once its fade has begun, two seconds after the buttons came up.
    void TapDecline() { app->Tap(SurpriseOverlayTemplate::ScreenCentre(*overlay()._declineButton)); }
    void WatchAd(bool toTheReward) {
        ads.sdk->Fire(&Events::onRewardedDisplayed, Rewarded());
        if (toTheReward) ads.sdk->Fire(&Events::onRewardedReceivedReward, Rewarded(), std::string("coin"), 1);
        ads.sdk->Fire(&Events::onRewardedHidden, Rewarded());
    }
    bool RunUntilClosed() {
        return app->RunUntil([&] { return !overlay().gameObject().activeSelf(); }, 5.f);
    }

    testing::FakeAdServices ads;
    std::unique_ptr<easel::testing::TestApp> app;
    CoreServices* core = nullptr;
    SurpriseOverRayManager* manager = nullptr;
};

TEST_F(SurpriseOverRayManagerTest, AClaimedAdSelectsTheOfferedSkinAndCompletesTwoSecondsLater) {
    Offer();
    EXPECT_EQ(manager->offeredId(), 1) << "the lowest unseen skin";
    EXPECT_EQ(StateOf(1), SkinState::Lock) << "seen as soon as it is offered";
    EXPECT_EQ(SaveData::Load().SkinStates().at(1), SkinState::Lock) << "and saved at once";
    EXPECT_EQ(overlay()._headers.front()->text(), "サプライズプレゼント！");
    ASSERT_NE(overlay().item(), nullptr);
    EXPECT_EQ(overlay().item()->name(), Skin().GetPreviewObject(1)->name());
    EXPECT_EQ(overlay().item()->layer(), SurpriseOverlayTemplate::kLayer);

    TapClaim();
    EXPECT_EQ(RewardedShows(), 1);
    EXPECT_FALSE(manager->shownReward()) << "a tap alone grants nothing";
    WatchAd(true);
    EXPECT_TRUE(manager->shownReward());
    EXPECT_EQ(StateOf(1), SkinState::Select);
    EXPECT_EQ(StateOf(0), SkinState::NotSelect);
    EXPECT_EQ(SaveData::Load().SkinStates().at(1), SkinState::Select);
    EXPECT_EQ(overlay().state(), OverlayState::PlayClaim);

    app->Advance(1.9f);
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Display);
    app->Advance(0.2f);
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Complete);
    ASSERT_TRUE(RunUntilClosed());
    // The endless spin, bob and shine turn end with the showing.
    EXPECT_EQ(easel::tween::Kill(overlay()._rewardRoot.get()), 0);
    EXPECT_EQ(easel::tween::Kill(&overlay()._shine->transform()), 0);
}

TEST_F(SurpriseOverRayManagerTest, DeclineCompletesAtOnceAndLeavesTheSkinLocked) {
    Offer();
    app->Advance(SurpriseOverRay::kDeclineDelay);
    TapDecline();
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Complete);
    EXPECT_EQ(StateOf(1), SkinState::Lock);
    EXPECT_EQ(StateOf(0), SkinState::Select);
    EXPECT_FALSE(manager->shownReward());
    EXPECT_EQ(RewardedShows(), 0);
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(easel::tween::Kill(overlay()._rewardRoot.get()), 0) << "the endless spin and bob end too";
}

// The decline button fades in from alpha 0 after two seconds; before that a tap on it does nothing.
TEST_F(SurpriseOverRayManagerTest, TheDeclineButtonTakesNoTapsBeforeItsFadeBegins) {
    Offer();
    EXPECT_FLOAT_EQ(overlay()._declineButton->color().a, 0.f);
    TapDecline();
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Display);
    EXPECT_EQ(overlay().state(), OverlayState::WaitClaimOrDecline);
    app->Advance(SurpriseOverRay::kDeclineDelay - 0.4f);
    TapDecline();
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Complete);
}

TEST_F(SurpriseOverRayManagerTest, AnAdThatEndsWithoutItsRewardKeepsTheOfferOpen) {
    Offer();
    TapClaim();
    WatchAd(false);
    app->Advance(3.f);
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Display);
    EXPECT_EQ(overlay().state(), OverlayState::WaitClaimOrDecline);
    EXPECT_TRUE(overlay()._claimButton->gameObject().activeSelf());
    EXPECT_TRUE(overlay()._declineButton->gameObject().activeSelf());
    EXPECT_EQ(StateOf(1), SkinState::Lock);
    app->Advance(1.1f);  // past the facade's readiness cache
    TapClaim();
    EXPECT_EQ(RewardedShows(), 2) << "the player can try again";
}

TEST_F(SurpriseOverRayManagerTest, WithNoUnseenSkinNothingIsShownAndItCompletesAtOnce) {
    const int count = static_cast<int>(core->saveData().SkinStates().size());
    for (int id = 1; id < count; ++id) core->saveData().SetSkinState(id, SkinState::Lock);
    manager->PlaySurprisedReward(core);
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Complete);
    EXPECT_FALSE(overlay().gameObject().activeSelf());
    app->Frames(2);
    EXPECT_FALSE(overlay().gameObject().activeSelf());
}

TEST_F(SurpriseOverRayManagerTest, TwoSurprisesReuseTheOverlayAndReplaceTheItem) {
    Offer();
    SurpriseOverRay* first = &overlay();
    const easel::Ref<easel::SceneObject> firstItem = overlay().item();
    app->Advance(SurpriseOverRay::kDeclineDelay);
    TapDecline();
    ASSERT_TRUE(RunUntilClosed());

    Offer();
    EXPECT_EQ(&overlay(), first);
    EXPECT_FALSE(firstItem) << "the previous item model is destroyed";
    EXPECT_EQ(manager->offeredId(), 2);
    ASSERT_NE(overlay().item(), nullptr);
    EXPECT_EQ(overlay().item()->name(), Skin().GetPreviewObject(2)->name());
    EXPECT_EQ(overlay()._itemRoot->children().size(), 1u);
    EXPECT_EQ(StateOf(1), SkinState::Lock);
    EXPECT_EQ(StateOf(2), SkinState::Lock);
}

// A skin without a preview model (more item models than previews) is never handed to the overlay: it stays
// unseen, and with nothing else to offer the surprise completes without showing anything.
TEST_F(SurpriseOverRayManagerTest, ASkinWithoutAPreviewIsNotOfferedAndStaysUnseen) {
    easel::Templates::Register("Skins/99_Extra", [] { return easel::CreateObject("99_Extra"); });
    SaveData& save = core->saveData();
    save.SetSkinIds(Skin().GetIds());
    const int extra = static_cast<int>(save.SkinStates().size()) - 1;
    ASSERT_EQ(Skin().GetSkinObject(extra)->name(), "99_Extra");
    for (int id = 1; id < extra; ++id) save.SetSkinState(id, SkinState::Lock);

    manager->PlaySurprisedReward(core);
    EXPECT_EQ(manager->surpriseState(), SurpriseState::Complete);
    EXPECT_EQ(StateOf(extra), SkinState::NotShow);
    EXPECT_FALSE(overlay().gameObject().activeSelf());
    EXPECT_EQ(overlay().item(), nullptr);
}

// A reward acts only for the offer that asked for it while that offer is open: one arriving after the
// player declined is dropped, whether the next surprise has begun by then or not.
TEST_F(SurpriseOverRayManagerTest, ALateRewardIsDropped) {
    for (const bool nextShowing : {false, true}) {
        SCOPED_TRACE(nextShowing ? "during the next surprise" : "before the next surprise");
        Offer();
        const int offered = manager->offeredId();
        TapClaim();  // the ad's reward is still to come
        app->Advance(SurpriseOverRay::kDeclineDelay);
        TapDecline();
        ASSERT_EQ(manager->surpriseState(), SurpriseState::Complete);
        ASSERT_TRUE(RunUntilClosed());
        if (nextShowing) Offer();
        const std::size_t warnings = app->log().Texts(LogLevel::Warning).size();
        WatchAd(true);
        EXPECT_FALSE(manager->shownReward());
        EXPECT_EQ(StateOf(offered), SkinState::Lock);
        EXPECT_EQ(StateOf(0), SkinState::Select);
        EXPECT_GT(app->log().Texts(LogLevel::Warning).size(), warnings);
        if (nextShowing) {
            EXPECT_EQ(StateOf(manager->offeredId()), SkinState::Lock);
            EXPECT_EQ(overlay().state(), OverlayState::WaitClaimOrDecline);
        }
    }
}

// The facade's callback outlives the manager that asked: it must find it gone, not touch freed memory.
TEST_F(SurpriseOverRayManagerTest, ARewardAfterTheManagerIsDestroyedChangesNothing) {
    Offer();
    TapClaim();
    easel::Destroy(&manager->gameObject());
    app->Frames(1);
    WatchAd(true);
    app->Frames(2);
    EXPECT_EQ(StateOf(1), SkinState::Lock);
    EXPECT_EQ(StateOf(0), SkinState::Select);
}

}  // namespace
}  // namespace Corvane
