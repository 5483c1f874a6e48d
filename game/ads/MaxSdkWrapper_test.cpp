/*
 * Drives MaxSdkWrapper against a fake ad SDK that records outgoing calls as text and lets a test
 * fire SDK events by hand. Calls to the SDK are compared through `sdk->calls()`, events coming
 * back through the names collected in `fired`, and log lines through the test app. A wrapper
 * passes through fixed stages: construction with a key sends the key and the initialise call, the
 * fired initialisation event makes it ready, and Start then applies consent and opens the
 * interstitial and rewarded units. The banner needs the initialisation event but not Start.
 */
#include "game/ads/MaxSdkWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/TestApp.h"
#include "game/ads/RecordingCallbacks.h"
#include "services/ads/FakeAdMediationSdk.h"

namespace Varnek {
namespace {

using Consent = pellimor::services::AdMediationSdk::ConsentDialogState;
using Events = pellimor::services::AdMediationSdk::Events;
using Strings = std::vector<std::string>;

constexpr const char* kKey = "sdk-key-that-must-stay-secret";

class MaxSdkWrapperTest : public ::testing::Test {
protected:
    // The callbacks keep a reference to `fired`, so they may run only while the fixture lives; the
    // wrappers are locals of the test bodies and are destroyed first.
    MaxSdkWrapperBase::Callbacks Recording() { return RecordingCallbacks(fired); }
    // Uses whatever `sdk` points to at the moment of the call, so a test that wants a fresh fake
    // has to replace `sdk` before calling this.
    std::unique_ptr<MaxSdkWrapper> Make(const std::string& key = kKey, const std::string& banner = "banner") {
        return std::make_unique<MaxSdkWrapper>(Recording(), key, "inter", "reward", banner, sdk);
    }
    Strings Infos() { return app.log().Texts(easel::LogLevel::Info); }

    easel::testing::TestApp app;
    // The fixture keeps its own share, so the fake can still be fired and inspected after a
    // wrapper is destroyed.
    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    Strings fired;
};

TEST_F(MaxSdkWrapperTest, WithoutAKeyTheSdkIsNeverTouched) {
    auto wrapper = Make("");
    EXPECT_TRUE(sdk->calls().empty());
    // Fired although nothing asked for initialisation: even then a wrapper without a key must not
    // become ready.
    sdk->FireSdkInitialized(Consent::Applies);
    EXPECT_FALSE(wrapper->SdkReady());
    wrapper->Start();
    wrapper->LoadInterstitial();
    wrapper->StartBanner();
    EXPECT_TRUE(sdk->calls().empty());
}

TEST_F(MaxSdkWrapperTest, ConsentStateFromInitialisation) {
    struct Case {
        Consent state;
        // Three-valued: an empty optional means the SDK could not tell, which is a different
        // answer from false.
        std::optional<bool> needs;
        const char* name;
        bool consentCall;
    };
    for (const Case& c : {Case{Consent::Applies, true, "Applies", true},
                          Case{Consent::DoesNotApply, false, "DoesNotApply", false},
                          Case{Consent::Unknown, std::nullopt, "Unknown", false}}) {
        // A new fake and an empty log for each case, because the comparisons below are exact and
        // would also see the previous case's entries.
        sdk = std::make_shared<pellimor::services::FakeAdMediationSdk>();
        app.log().Clear();
        auto wrapper = Make();
        EXPECT_EQ(sdk->calls(), (Strings{"SetSdkKey", "InitializeSdk"}));
        EXPECT_EQ(sdk->sdkKey(), kKey);
        EXPECT_FALSE(wrapper->SdkReady());
        sdk->FireSdkInitialized(c.state);
        EXPECT_TRUE(wrapper->SdkReady());
        EXPECT_EQ(wrapper->NeedsGdprConsent(), c.needs) << c.name;
        // Drops the two start-up calls, so the last check of the loop sees only what Start sends.
        sdk->ClearCalls();
        wrapper->Start();
        Strings expectedLog{std::string("MaxSdkBase.ConsentDialogState= ") + c.name};
        // Applies gives two log lines, state first, and one SDK call; the other two states give
        // the state line alone and no call.
        if (c.consentCall) expectedLog.push_back("MaxSdk.SetHasUserConsent(true)");
        EXPECT_EQ(Infos(), expectedLog);
        EXPECT_EQ(sdk->calls(), c.consentCall ? Strings{"SetHasUserConsent true"} : Strings{});
    }
}

TEST_F(MaxSdkWrapperTest, UnitsWorkOnlyAfterStartAndForwardEveryEvent) {
    auto wrapper = Make();
    sdk->FireSdkInitialized(Consent::DoesNotApply);
    wrapper->LoadInterstitial();
    wrapper->LoadRewarded();
    // The fake reports the ad as ready, so the false below can come only from the wrapper not
    // having been started.
    sdk->SetReady("inter", true);
    EXPECT_FALSE(wrapper->InterstitialReady()) << "not initialised before Start";
    sdk->ClearCalls();
    wrapper->Start();

    wrapper->LoadInterstitial();
    wrapper->LoadRewarded();
    EXPECT_TRUE(wrapper->InterstitialReady());
    EXPECT_FALSE(wrapper->RewardedReady());
    wrapper->ShowInterstitial();
    wrapper->ShowRewarded();  // not ready: reported as a load failure
    // The rewarded unit was never made ready, so its show request leaves no entry here.
    EXPECT_EQ(sdk->calls(),
              (Strings{"LoadInterstitial inter", "LoadRewardedAd reward", "ShowInterstitial inter"}));

    sdk->Fire(&Events::onInterstitialLoadFailed, "inter", -1);
    sdk->Fire(&Events::onInterstitialFailedToDisplay, "inter", 3);
    sdk->Fire(&Events::onInterstitialDisplayed, "inter");
    sdk->Fire(&Events::onInterstitialHidden, "inter");
    sdk->Fire(&Events::onRewardedLoadFailed, "reward", 2);
    sdk->Fire(&Events::onRewardedFailedToDisplay, "reward", 2);
    sdk->Fire(&Events::onRewardedDisplayed, "reward");
    // The reward's label and amount stop at the wrapper: the recorded callback takes no arguments.
    sdk->Fire(&Events::onRewardedReceivedReward, "reward", "coins", 5);
    sdk->Fire(&Events::onRewardedHidden, "reward");
    // Ten names for nine fired events: the first OnRewardedLoadFailed comes from the ShowRewarded
    // call above, before any event was fired.
    EXPECT_EQ(fired, (Strings{"OnRewardedLoadFailed", "OnInterstitialLoadFailed",
                              "OnInterstitialFailedToDisplay", "OnInterstitialDisplayed",
                              "OnInterstitialHidden", "OnRewardedLoadFailed", "OnRewardedFailedToDisplay",
                              "OnRewardedDisplayed", "OnRewardedReceivedReward", "OnRewardedHidden"}));
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "OnInterstitialHiddenEvent: inter"), 1);
    // Both loads were requested twice, once before Start; a count of 1 shows that the early
    // request was not even logged.
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "MaxSdk.LoadInterstitial"), 1);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "MaxSdk.LoadRewarded"), 1);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Info, "MaxSdk.ShowInterstitial"), 1);
}

TEST_F(MaxSdkWrapperTest, MissingCallbacksAndUnitIdsAreSkipped) {
    auto wrapper =
        std::make_unique<MaxSdkWrapper>(MaxSdkWrapperBase::Callbacks{}, kKey, "", "reward", "", sdk);
    sdk->FireSdkInitialized(Consent::DoesNotApply);
    wrapper->Start();
    sdk->ClearCalls();
    wrapper->LoadInterstitial();
    wrapper->ShowInterstitial();  // reports a load failure to a missing callback: nothing happens
    EXPECT_FALSE(wrapper->StartBanner());
    wrapper->HideBanner();
    // The rewarded unit is the only one with an id here, so this event exercises the missing
    // callback and not a missing unit.
    sdk->Fire(&Events::onRewardedHidden, "reward");
    EXPECT_TRUE(sdk->calls().empty());
}

TEST_F(MaxSdkWrapperTest, BannerAtTheBottomCentreOnWhiteAndDebugger) {
    auto wrapper = Make();
    EXPECT_FALSE(wrapper->StartBanner());
    // The two calls are SetSdkKey and InitializeSdk from the constructor.
    EXPECT_EQ(sdk->calls().size(), 2u) << "nothing before initialisation";
    sdk->FireSdkInitialized(Consent::DoesNotApply);
    sdk->ClearCalls();
    // The result is false here, where three banner calls go out, just as before initialisation,
    // where none do; the call list is what tells the two apart.
    EXPECT_FALSE(wrapper->StartBanner());
    wrapper->HideBanner();
    wrapper->ShowMediationDebugger();
    // 4294967295 is 0xFFFFFFFF, 255 in each of four 8-bit channels, hence opaque white.
    EXPECT_EQ(sdk->calls(),
              (Strings{"CreateBanner banner BottomCenter", "SetBannerBackgroundColor banner 4294967295",
                       "ShowBanner banner", "HideBanner banner", "ShowMediationDebugger"}));
}

TEST_F(MaxSdkWrapperTest, TheKeyNeverReachesTheLog) {
    {
        // The inner block ends the wrapper's life before the log is read, so anything logged
        // during destruction is searched too.
        auto wrapper = Make();
        sdk->FireSdkInitialized(Consent::Applies);
        wrapper->Start();
        wrapper->LoadInterstitial();
        wrapper->ShowInterstitial();
    }
    for (const auto& line : app.log().lines())
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    // The wrapper is gone: its handlers are too.
    fired.clear();
    // ShowInterstitial ran without a ready ad and left a load failure in `fired`, hence the clear
    // before these events.
    sdk->FireSdkInitialized(Consent::Applies);
    sdk->Fire(&Events::onInterstitialHidden, "inter");
    EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace Varnek
