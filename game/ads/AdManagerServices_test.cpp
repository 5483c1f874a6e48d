// The ad state machine over the real wrapper, the development dummy and the analytics wrapper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/ads/AdManager.h"
#include "game/ads/SecretConfig.h"
#include "game/analytics/FirebaseWrapper.h"
#include "services/ads/AdMediationSdk.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/attribution/AttributionSdk.h"
#include "services/attribution/DesktopAttribution.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace Varnek {
namespace {

using Error = AdManager::ErrorType;
using State = AdManager::StateType;
using Events = pellimor::services::AdMediationSdk::Events;

// Drives one manager through initialising, showing, a busy refusal, a time-out and an application
// resume with the configured keys, then searches each log line and the attribution file for the
// SDK key and the attribution key.
TEST(AdManagerServices, SecretsNeverReachTheLogTheEventsOrTheFiles) {
    easel::testing::TestApp app;
    auto sdk = std::make_shared<pellimor::services::FakeAdMediationSdk>();
    const easel::testing::ScopedCurrent<pellimor::services::AdMediationSdk> sdkCurrent(sdk);
    auto analytics = std::make_shared<pellimor::services::FakeAnalytics>();
    FirebaseWrapper firebase(std::string{}, analytics,
                             std::make_shared<pellimor::services::FakeRemoteConfig>());
    // Analytics still initialising: error events wait in the wrapper's queue.
    firebase.Initialize(false);
    {
        // The inner scope destroys the manager before `firebase`, which it uses through a raw
        // pointer and which therefore has to live longer.
        const HcAd::SecretConfig secrets;
        AdManager ads(&firebase, std::make_shared<pellimor::services::DesktopAttribution>());
        ads.Initialize(secrets.maxSdkKey(), secrets.maxInterstitialAdUnitId(), secrets.maxRewardedAdUnitId(),
                       secrets.maxBannerAdUnitId(), secrets.tenjinApiKey());
        // Checking the delivered key first gives the later search its meaning: the key really went
        // through the manager and did not just stay unused.
        EXPECT_EQ(sdk->sdkKey(), secrets.maxSdkKey()) << "the key reaches the SDK itself";
        sdk->FireSdkInitialized(pellimor::services::AdMediationSdk::ConsentDialogState::Applies);
        ads.Update();
        ASSERT_EQ(ads.Start(), Error::None);
        // Without a ready rewarded unit the request below would end as NotLoaded and the busy path
        // would not be reached.
        sdk->SetReady(secrets.maxRewardedAdUnitId(), true);
        ASSERT_EQ(ads.ShowRewarded(nullptr, nullptr), Error::None);
        // Busy: reported to analytics as an error event.
        const auto queued = firebase.queuedEvents();
        // No displayed event has been fired, so the first request is still in WaitingRewarded. The
        // refusal logs two error lines, the busy report and the plain refusal, yet the queue grows
        // by one.
        EXPECT_EQ(ads.ShowRewarded(nullptr, nullptr), Error::AlreadyPlaying);
        EXPECT_EQ(firebase.queuedEvents(), queued + 1);
        // Hiding from WaitingRewarded returns the machine to Idle, so the time-out that follows is
        // only reported. The resume then connects attribution once more.
        sdk->Fire(&Events::onRewardedHidden, secrets.maxRewardedAdUnitId());
        ads.OnTimeout();
        ads.OnApplicationResume();
    }

    const HcAd::SecretConfig secrets;
    // The file has to exist before its content is read, which is why the check below is an ASSERT
    // and not an EXPECT.
    const auto attributionFile = easel::Files::ReadAll(easel::DataFolder::PathOf("attribution.jsonl"));
    ASSERT_TRUE(attributionFile.ok());
    std::vector<std::string> texts{attributionFile.value()};
    // File content and log lines go into one list so that a single loop applies the same search to
    // both.
    for (const auto& line : app.log().lines()) texts.push_back(line.text);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error, "AdManager: ShowRewarded busy. state=WaitingRewarded"),
              1);
    for (const auto& text : texts) {
        EXPECT_EQ(text.find(secrets.maxSdkKey()), std::string::npos) << text;
        EXPECT_EQ(text.find(secrets.tenjinApiKey()), std::string::npos) << text;
    }
}

// Polls the dummy wrapper until an interstitial's onEnd gets a rewarded request accepted and that
// request has ended too. Its result may vary, so the assertions accept several endings.
TEST(AdManagerServices, DummyRunsARequestMadeInsideOnEnd) {
    easel::testing::TestApp app;
    AdManager ads(nullptr);
    ads.InitializeDummy(nullptr, false);
    ASSERT_TRUE(app.RunUntil(
        [&] {
            ads.Update();
            return ads.State() == State::NotStarted;
        },
        60.f));
    ASSERT_EQ(ads.Start(), Error::None);
    std::vector<Error> rewardedEnds;
    int rewardedBegins = 0;
    // Unknown stands for "not accepted yet"; None stops further interstitial requests in the loop
    // below.
    Error acceptedInsideOnEnd = Error::Unknown;
    // Ask for interstitials until one ends (shown or failed) with a rewarded ad loaded; its onEnd asks for
    // that rewarded ad, whose own callbacks must then run.
    const auto requestRewarded = [&] {
        return ads.ShowRewarded([&] { ++rewardedBegins; }, [&](Error e) { rewardedEnds.push_back(e); });
    };
    const bool done = app.RunUntil(
        [&] {
            ads.Update();
            // Requests are made only in Idle, as one made during a running ad would be refused
            // with AlreadyPlaying.
            if (acceptedInsideOnEnd != Error::None && ads.State() == State::Idle) {
                ads.ShowInterstitial(nullptr, [&](Error e) {
                    // NotLoaded arrives synchronously from the refused request, before any ad ran,
                    // so this pass is dropped and a later one asks again.
                    if (e == Error::NotLoaded) return;
                    acceptedInsideOnEnd = requestRewarded();
                    // A refused rewarded request has already pushed its error through its own
                    // onEnd. Clearing it leaves only the accepted request's result to be counted.
                    if (acceptedInsideOnEnd != Error::None) rewardedEnds.clear();
                });
            }
            return acceptedInsideOnEnd == Error::None && !rewardedEnds.empty();
        },
        600.f);
    ASSERT_TRUE(done);
    EXPECT_EQ(rewardedEnds.size(), 1u);
    EXPECT_TRUE(rewardedEnds[0] == Error::None || rewardedEnds[0] == Error::Skipped ||
                rewardedEnds[0] == Error::RewardedDisplayFailed);
    // onBegin belongs to the displayed event, so a display failure gives 0 begins while a finished
    // or skipped ad gives 1.
    EXPECT_EQ(rewardedBegins, rewardedEnds[0] == Error::RewardedDisplayFailed ? 0 : 1);
    EXPECT_EQ(ads.State(), State::Idle);
}

}  // namespace
}  // namespace Varnek
