/*
 * Drives the kicker against a real ad component that sits on a fake mediation SDK, and reads the
 * fake's call log to learn which calls asked for an interstitial. The cases are the default
 * cadence, a cadence set from outside and a component that turns up late.
 */
#include "game/ads/AdKicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/ads/HcAd/AdManager.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/attribution/FakeAttribution.h"

namespace {

constexpr const char* kNoAdManager = "AdManagerが見つかりません";

class AdKickerTest : public ::testing::Test {
protected:
    // The component is created before the initialized event is fired, so it is there to receive
    // it.
    void AddAds() {
        easel::CreateObject("ads")->AddComponent<Varnek::HcAd::AdManager>(nullptr, sdk);
        sdk->FireSdkInitialized(pellimor::services::AdMediationSdk::ConsentDialogState::DoesNotApply);
        sdk->SetReady(config.maxInterstitialAdUnitId(), true);
    }
    int Shown() const {
        const std::string show = "ShowInterstitial " + config.maxInterstitialAdUnitId();
        return static_cast<int>(std::count(sdk->calls().begin(), sdk->calls().end(), show));
    }
    // The calls (1-based) of TryShowInterstitialAd that asked for an ad, out of `calls`.
    std::vector<int> AskingCalls(AdKicker& kicker, int calls) {
        std::vector<int> asking;
        for (int call = 1; call <= calls; ++call) {
            // The kicker returns nothing, so a grown number of show entries in the SDK's log is
            // what marks an asking call.
            const int before = Shown();
            kicker.TryShowInterstitialAd();
            if (Shown() > before) asking.push_back(call);
        }
        return asking;
    }

    easel::testing::TestApp app;
    const Varnek::HcAd::SecretConfig config{};
    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    // Must stay below `app`: members are built in declaration order, and creating an object needs
    // the running app's scene.
    AdKicker* kicker = easel::CreateObject("kicker")->AddComponent<AdKicker>();
    const easel::testing::ScopedCurrent<pellimor::services::AttributionSdk> attributionCurrent{
        std::make_shared<pellimor::services::FakeAttribution>()};
};

TEST_F(AdKickerTest, WithTheDefaultsTheSecondFifthAndEighthCallsAsk) {
    AddAds();
    EXPECT_EQ(AskingCalls(*kicker, 9), (std::vector<int>{2, 5, 8}));
}

TEST_F(AdKickerTest, TheSceneMaySetTheCadence) {
    AddAds();
    kicker->_interval = 2;
    kicker->_tryCount = 0;
    EXPECT_EQ(AskingCalls(*kicker, 6), (std::vector<int>{2, 4, 6}));
    // The sixth call asked and reset the count to 0, so with an interval of 1 each call reaches it
    // at once.
    kicker->_interval = 1;
    EXPECT_EQ(AskingCalls(*kicker, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(AdKickerTest, WithoutAnAdManagerItLogsAndDoesNotCount) {
    kicker->TryShowInterstitialAd();
    kicker->TryShowInterstitialAd();
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error, kNoAdManager), 2);
    EXPECT_EQ(kicker->_tryCount, 1);
    // One that arrives later is found.
    AddAds();
    // The count is still 1: the first call raises it to 2, the second reaches 3 and asks.
    EXPECT_EQ(AskingCalls(*kicker, 2), (std::vector<int>{2}));
}

}  // namespace
