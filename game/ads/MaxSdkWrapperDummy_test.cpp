/*
 * Checks the simulated ads by driving frame time by hand and comparing the callback names
 * collected in fired. Since outcomes are random, the tests either accept each possible result, fix
 * the seed and compare a whole run, or measure rates over many trials. Most begin with MakeReady,
 * because Update does nothing until SdkReady has returned true.
 */
#include "game/ads/MaxSdkWrapperDummy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "game/ads/RecordingCallbacks.h"

namespace Varnek {
namespace {

using Strings = std::vector<std::string>;
using LoadState = MaxSdkWrapperDummy::LoadState;

class MaxSdkWrapperDummyTest : public ::testing::Test {
protected:
    // The callbacks write into this fixture's fired, so a dummy must not outlive the fixture; the
    // tests keep theirs as locals.
    MaxSdkWrapperBase::Callbacks Recording() { return RecordingCallbacks(fired); }
    // A started dummy whose SDK is ready.
    std::unique_ptr<MaxSdkWrapperDummy> MakeReady() {
        auto dummy = std::make_unique<MaxSdkWrapperDummy>(Recording(), nullptr, true);
        // Ends after a random number of calls, each making one draw, and lets no frame time pass.
        while (!dummy->SdkReady()) {
        }
        dummy->Start();
        return dummy;
    }
    // BeginFrame comes first, because Update reads the frame's length from Time.
    static void Step(MaxSdkWrapperDummy& dummy, double seconds) {
        easel::Time::BeginFrame(seconds);
        dummy.Update();
    }
    // Loads the rewarded unit until it is ready; returns the number of failed loads on the way.
    int LoadUntilReady(MaxSdkWrapperDummy& dummy, bool rewarded) {
        int failures = 0;
        while ((rewarded ? dummy.rewardedState() : dummy.interstitialState()) != LoadState::Ready) {
            if ((rewarded ? dummy.rewardedState() : dummy.interstitialState()) == LoadState::None) {
                rewarded ? dummy.LoadRewarded() : dummy.LoadInterstitial();
                // Starting a load takes no time; the loop checks the state again before it steps.
                continue;
            }
            const auto before = fired.size();
            Step(dummy, 0.25);
            // Counts any new callback as a failed load. This holds only while no ad is being shown
            // and the other unit is not loading, since a successful load fires nothing.
            if (fired.size() > before) ++failures;
        }
        return failures;
    }

    easel::testing::TestApp app;
    Strings fired;
};

TEST_F(MaxSdkWrapperDummyTest, ConsentIsUnknownOffline) {
    EXPECT_EQ(MaxSdkWrapperDummy(Recording(), nullptr, true).NeedsGdprConsent(), true);
    EXPECT_EQ(MaxSdkWrapperDummy(Recording(), nullptr, false).NeedsGdprConsent(), false);
    easel::Application::setInternetReachability(easel::NetworkReachability::NotReachable);
    // Expects an empty optional, not false: offline, the true passed in is withheld.
    EXPECT_EQ(MaxSdkWrapperDummy(Recording(), nullptr, true).NeedsGdprConsent(), std::nullopt);
    // Reachability is set through a static call and does not belong to the dummy, so it is put
    // back here.
    easel::Application::setInternetReachability(easel::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(MaxSdkWrapperDummyTest, StartBuildsTheOverlayWithDisabledPanels) {
    auto dummy = MakeReady();
    easel::SceneObject* canvas = dummy->canvasObject();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name(), "dummyAdCanvas");
    EXPECT_EQ(canvas->GetComponent<easel::Canvas>()->sortingOrder(), 32767);
    ASSERT_NE(dummy->adPanel(), nullptr);
    EXPECT_EQ(dummy->adPanel()->gameObject().name(), "dummyAdImage");
    EXPECT_EQ(dummy->bannerPanel()->gameObject().name(), "dummyBannerImage");
    EXPECT_FALSE(dummy->adPanel()->enabled());
    EXPECT_FALSE(dummy->bannerPanel()->enabled());
    const auto* banner = dummy->bannerPanel()->gameObject().rectTransform();
    // Together with the zero lower anchors this makes the banner the bottom tenth of the screen,
    // with its pivot on the lower edge.
    EXPECT_EQ(banner->anchorMax(), glm::vec2(1.f, 0.1f));
    EXPECT_EQ(banner->pivot(), glm::vec2(0.5f, 0.f));
    EXPECT_EQ(dummy->adPanel()->color().a, 0.5f);

    EXPECT_TRUE(dummy->StartBanner());
    EXPECT_TRUE(dummy->bannerPanel()->enabled());
    dummy->HideBanner();
    EXPECT_FALSE(dummy->bannerPanel()->enabled());
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "Disable banner"), 1);
}

TEST_F(MaxSdkWrapperDummyTest, BusyLoadKeepsTheRunningOneAndShowWithoutAdDoesNothing) {
    auto dummy = MakeReady();
    // Nothing is loaded yet, so this request must be forgotten. If it were kept, the ad loaded
    // below would go on to display and add callbacks.
    dummy->ShowRewarded();
    dummy->LoadRewarded();
    dummy->LoadRewarded();
    EXPECT_EQ(app.log().Texts(easel::LogLevel::Error),
              Strings{"MaxSdkWrapperDummy.LoadRewarded : busy! Loading"});
    // 20 steps of 0.25 s make 5 s, longer than the longest load of 2 s plus the 1 s delay before a
    // rewarded ad, so a kept request would show up in fired.
    for (int i = 0; i < 20; ++i) Step(*dummy, 0.25);
    EXPECT_TRUE(fired.empty() || fired == Strings{"OnRewardedLoadFailed"}) << "no display without a request";
}

TEST_F(MaxSdkWrapperDummyTest, NothingRunsBeforeTheSdkIsReady) {
    // Built directly, not through MakeReady: SdkReady is never called, so the dummy stays unready.
    MaxSdkWrapperDummy dummy(Recording(), nullptr, false);
    dummy.LoadInterstitial();
    for (int i = 0; i < 20; ++i) Step(dummy, 0.25);
    // After 5 s even the longest load would be over, so Loading proves that the timer never ran.
    EXPECT_EQ(dummy.interstitialState(), LoadState::Loading);
    EXPECT_TRUE(fired.empty());
}

// 0.5 and 0.25 are exact in binary, so the countdown reaches 0 without rounding. If 0 did not
// count as elapsed, the next Update would skip the start phase and find the ad already used up,
// and the request would hang.
TEST_F(MaxSdkWrapperDummyTest, AStartTimerLandingExactlyOnZeroHasElapsed) {
    auto dummy = MakeReady();
    LoadUntilReady(*dummy, false);
    // Drops the load failures recorded on the way, so that what follows comes from the display
    // alone.
    fired.clear();
    dummy->ShowInterstitial();
    Step(*dummy, 0.25);  // the request starts: 0.5 s
    Step(*dummy, 0.25);  // 0.25 s left
    EXPECT_TRUE(fired.empty());
    Step(*dummy, 0.25);  // exactly 0
    // Whether the display succeeds is random, but exactly one of the two events must have fired.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_TRUE(fired[0] == "OnInterstitialDisplayed" || fired[0] == "OnInterstitialFailedToDisplay")
        << fired[0];
}

TEST_F(MaxSdkWrapperDummyTest, FixedSeedGivesAFixedEventSequence) {
    // Seeded before MakeReady, because the SdkReady calls in it draw from the same generator.
    easel::Random::InitState(20261223);
    auto dummy = MakeReady();
    Strings events;
    dummy->LoadInterstitial();
    dummy->LoadRewarded();
    bool interstitialShown = false;
    // 600 frames of 1/60 s cover 10 s.
    for (int frame = 0; frame < 600; ++frame) {
        // Both records are emptied each frame, so every entry gets the number of the frame that
        // produced it.
        fired.clear();
        app.log().Clear();
        Step(*dummy, 1.0 / 60.0);
        // Log lines are added ahead of the callbacks of the same frame, whichever came first
        // inside Update.
        for (const auto& line : app.log().lines()) events.push_back(std::to_string(frame) + " " + line.text);
        for (const auto& name : fired) {
            events.push_back(std::to_string(frame) + " " + name);
            // Reloading inside this loop is possible because the load methods run no callback
            // themselves, so fired does not change while it is walked.
            if (name == "OnInterstitialLoadFailed" || name == "OnInterstitialHidden" ||
                name == "OnInterstitialFailedToDisplay")
                dummy->LoadInterstitial();
            if (name == "OnRewardedLoadFailed" || name == "OnRewardedHidden" ||
                name == "OnRewardedFailedToDisplay")
                dummy->LoadRewarded();
        }
        // The interstitial is requested once, and rewarded ads only after it. Ready in frame 278,
        // it is requested after that step, picked up in 279, and its 0.5 s delay ends 30 frames
        // later, in 309.
        if (!interstitialShown && dummy->InterstitialReady()) {
            dummy->ShowInterstitial();
            interstitialShown = true;
        } else if (interstitialShown && dummy->RewardedReady()) {
            dummy->ShowRewarded();
        }
    }
    // Frame, then callback or log line. Load latency, failures, display failures and rewards all come from
    // the one seeded generator, in the order the dummy draws them.
    EXPECT_EQ(events, (Strings{"69 OnInterstitialLoadFailed", "71 Dummy Rewarded Loaded.",
                               "130 OnInterstitialLoadFailed", "219 OnInterstitialLoadFailed",
                               "278 Dummy Interstitial Loaded.", "309 OnInterstitialFailedToDisplay",
                               "366 Dummy Interstitial Loaded.", "371 OnRewardedDisplayed",
                               "492 OnRewardedReceivedReward", "492 OnRewardedHidden",
                               "583 Dummy Rewarded Loaded."}));
    // The panel was shown only while the rewarded ad ran and is off again.
    EXPECT_FALSE(dummy->adPanel()->enabled());
}

TEST_F(MaxSdkWrapperDummyTest, OutcomeRatesOverManyTrials) {
    auto dummy = MakeReady();
    constexpr int kTrials = 10000;
    int loads = 0, loadFailures = 0, shows = 0, displayFailures = 0, displayed = 0, rewards = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        // One load attempt.
        fired.clear();
        // Each trial starts in state None: a failed load resets it, and a shown ad was used up
        // when its delay began.
        dummy->LoadRewarded();
        while (dummy->rewardedState() == LoadState::Loading) Step(*dummy, 0.25);
        ++loads;
        if (dummy->rewardedState() != LoadState::Ready) {
            ++loadFailures;
            continue;
        }
        // One show.
        fired.clear();
        dummy->ShowRewarded();
        ++shows;
        // Hidden and FailedToDisplay are the two ways a show can end, so the loop finishes with
        // either outcome.
        while (std::find(fired.begin(), fired.end(), "OnRewardedHidden") == fired.end() &&
               std::find(fired.begin(), fired.end(), "OnRewardedFailedToDisplay") == fired.end())
            Step(*dummy, 0.25);
        // The closing event is the last one recorded, because the loop stops after the step that
        // fired it.
        if (fired.back() == "OnRewardedFailedToDisplay") {
            ++displayFailures;
            continue;
        }
        ++displayed;
        if (std::find(fired.begin(), fired.end(), "OnRewardedReceivedReward") != fired.end()) ++rewards;
        EXPECT_EQ(fired.back(), "OnRewardedHidden");
    }
    // Each rate is taken over the trials that got that far: 10000 loads, about 8000 shows and
    // about 6400 displayed ads. The standard errors are about 0.004, 0.0045 and 0.005, so a margin
    // of 0.02 is at least four of them and a chance failure is rare.
    EXPECT_NEAR(static_cast<double>(loadFailures) / loads, 0.2, 0.02);
    EXPECT_NEAR(static_cast<double>(displayFailures) / shows, 0.2, 0.02);
    EXPECT_NEAR(static_cast<double>(rewards) / displayed, 0.8, 0.02);
}

}  // namespace
}  // namespace Varnek
