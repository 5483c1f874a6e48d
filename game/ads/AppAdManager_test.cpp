/*
 * Drives the ad facade and its real state machine over fake SDK, attribution, analytics and remote
 * config services. A test fires the SDK's events by hand, then reads the outcome from the fake's
 * call list, the facade's timer and state, the log and the recorded analytics events. Most tests
 * begin with Started, which brings the machine to a started state with both full-screen units
 * ready and an empty call list, so later call counts cover only the test's own requests. Tick
 * supplies frames of a chosen length, which lets timer values be compared exactly.
 */
#include "game/ads/AppAdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/ads/SecretConfig.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/FirebaseWrapper.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/attribution/FakeAttribution.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace Varnek::HcAd {
namespace {

using pellimor::services::AdMediationSdk;
using pellimor::services::FakeAnalytics;
using Events = AdMediationSdk::Events;
using State = Varnek::AdManager::StateType;
using Kind = FakeAnalytics::Call::Kind;

// The facade over the real wrapper on a fake SDK, with analytics ready so events arrive at once.
class AppAdManagerTest : public ::testing::Test {
protected:
    // ads is built in the body, not in an initialiser, because by then all members exist,
    // including the guards that make the fake SDKs current. Analytics and remote config are
    // answered first, and Clear then drops whatever this set-up recorded.
    AppAdManagerTest() {
        firebase->Initialize(false);
        analytics->AnswerDependencies(pellimor::services::AnalyticsService::DependencyStatus::Available);
        remote->Complete(pellimor::services::RemoteConfigService::LastFetchStatus::Success);
        firebase->SetUserProperty({});
        analytics->Clear();
        ads = std::make_unique<AppAdManager>(nullptr, events, *firebase);
    }
    // Members are destroyed in reverse order, which would end the SDK guards before ads. Resetting
    // it here lets the facade go while the fakes are still current.
    ~AppAdManagerTest() override { ads.reset(); }

    // The SDK reports itself initialised; the next tick moves the state machine on.
    void SdkReady(
        AdMediationSdk::ConsentDialogState consent = AdMediationSdk::ConsentDialogState::DoesNotApply) {
        sdk->FireSdkInitialized(consent);
        ads->Update();
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The calls are
    // cleared last, so the loads and the banner made by Start do not show up in a test's counts.
    void Started() {
        SdkReady();
        ASSERT_TRUE(ads->Start());
        sdk->SetReady(config.maxInterstitialAdUnitId(), true);
        sdk->SetReady(config.maxRewardedAdUnitId(), true);
        sdk->ClearCalls();
    }
    // One frame of `seconds` outside the loop, so the timer gets exact values.
    void Tick(float seconds) {
        // The cap is raised to the step itself before the frame begins, so that a step as long as
        // the 1e6 seconds of the pacing cases is not cut short.
        easel::Time::setMaximumDeltaTime(seconds);
        easel::Time::BeginFrame(seconds);
        ads->Update();
    }
    int SdkCalls(const std::string& call) const {
        // Matches the whole recorded string, so the call name, the unit id and any further
        // arguments must all agree for a call to be counted.
        return static_cast<int>(std::count(sdk->calls().begin(), sdk->calls().end(), call));
    }
    // The placements of the "ad_complete" events sent so far.
    std::vector<std::string> Completed() const {
        std::vector<std::string> placements;
        for (const auto& call : analytics->calls(Kind::Event)) {
            if (call.name != "ad_complete") continue;
            // Each completed ad must carry exactly one parameter, its placement. EXPECT_EQ does
            // not stop the loop, so the access below uses at, which checks the index.
            EXPECT_EQ(call.parameters.size(), 1u);
            EXPECT_EQ(call.parameters.at(0).name, "placement");
            placements.push_back(std::get<std::string>(call.parameters.at(0).value));
        }
        return placements;
    }
    std::string ShowInterstitialCall() const {
        return "ShowInterstitial " + config.maxInterstitialAdUnitId();
    }
    std::string ShowRewardedCall() const { return "ShowRewardedAd " + config.maxRewardedAdUnitId(); }
    std::string Interstitial() const { return config.maxInterstitialAdUnitId(); }
    std::string Rewarded() const { return config.maxRewardedAdUnitId(); }

    // Declaration order matters from here on: firebase is built from the app's data directory and
    // the analytics and remote fakes, events refers to firebase, and each guard needs its fake.
    // The app comes first and so is destroyed last.
    easel::testing::TestApp app;
    const SecretConfig config;
    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    std::shared_ptr<pellimor::services::FakeAttribution> attribution =
        std::make_shared<pellimor::services::FakeAttribution>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<pellimor::services::FakeRemoteConfig> remote =
        std::make_shared<pellimor::services::FakeRemoteConfig>();
    std::unique_ptr<FirebaseWrapper> firebase =
        std::make_unique<FirebaseWrapper>((app.dataDir() / "cache.json").string(), analytics, remote);
    Corvane::Analytics events{*firebase};
    std::unique_ptr<AppAdManager> ads;
    const easel::testing::ScopedCurrent<AdMediationSdk> sdkCurrent{sdk};
    const easel::testing::ScopedCurrent<pellimor::services::AttributionSdk> attributionCurrent{attribution};
};

// Consent is read on both sides of the SDK's answer: no value while the machine is initialising,
// then true once a tick has taken in an event that says the rules apply.
TEST_F(AppAdManagerTest, ConstructionFeedsTheBuildSettingsToTheStateMachine) {
    EXPECT_EQ(ads->adManager().State(), State::Initializing);
    EXPECT_EQ(sdk->sdkKey(), config.maxSdkKey());
    EXPECT_FALSE(ads->sdkReady());
    EXPECT_EQ(ads->needsGdprConsent(), std::nullopt);
    SdkReady(AdMediationSdk::ConsentDialogState::Applies);
    EXPECT_TRUE(ads->sdkReady());
    EXPECT_EQ(ads->needsGdprConsent(), true);
    ASSERT_TRUE(ads->Start());
    // The units are the configured ones, the banner included; the attribution key reached its SDK.
    EXPECT_EQ(SdkCalls("LoadInterstitial " + Interstitial()), 1);
    EXPECT_EQ(SdkCalls("LoadRewardedAd " + Rewarded()), 1);
    EXPECT_EQ(SdkCalls("ShowBanner " + config.maxBannerAdUnitId()), 1);
    EXPECT_EQ(attribution->lastKey(), config.tenjinApiKey());
}

TEST_F(AppAdManagerTest, StartWhileInitializingReturnsFalseAndStartsNothing) {
    // Drops whatever construction asked of the SDK, so the empty list expected below speaks only
    // for the two refused starts.
    sdk->ClearCalls();
    EXPECT_FALSE(ads->Start());
    // Initialised but not yet ticked: the state machine is still Initializing.
    sdk->FireSdkInitialized(AdMediationSdk::ConsentDialogState::DoesNotApply);
    EXPECT_FALSE(ads->Start());
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_EQ(ads->adManager().State(), State::Initializing);
    // A refused start logs nothing, since the state check returns before either start call is
    // made.
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error), 0);
}

TEST_F(AppAdManagerTest, StartSucceedsOnceAndStartsTheWrapperAndBannerOnce) {
    SdkReady();
    sdk->ClearCalls();
    EXPECT_TRUE(ads->Start());
    // The machine has left NotStarted, so this call is turned away. The counts below span both
    // calls, and a count of 1 shows that the second one loaded nothing and created no banner.
    EXPECT_FALSE(ads->Start());
    EXPECT_EQ(ads->adManager().State(), State::Idle);
    EXPECT_EQ(SdkCalls("LoadInterstitial " + Interstitial()), 1);
    EXPECT_EQ(SdkCalls("CreateBanner " + config.maxBannerAdUnitId() + " BottomCenter"), 1);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error), 0);
}

struct PacingCase {
    const char* name;
    float timer;
    float interval;
    bool asks;
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }
};

class AppAdManagerPacingTest : public AppAdManagerTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AppAdManagerPacingTest, AsksOnlyOnceTheIntervalOfEnabledPlayTimeHasPassed) {
    const PacingCase& c = GetParam();
    Started();
    ads->SetInterstitialInterval(c.interval);
    ads->isInterstitialTimerEnabled = true;
    // The timer starts at 0, so a single tick leaves it at exactly c.timer and no rounding from
    // repeated additions can blur a case near the limit.
    Tick(c.timer);
    ASSERT_EQ(ads->interstitialTimer(), c.timer);

    int ends = 0;
    ads->ShowInterstitial([&] { ++ends; });
    EXPECT_EQ(SdkCalls(ShowInterstitialCall()), c.asks ? 1 : 0);
    // When an ad was asked for, it is still open at this point, so onEnd must not have run yet. It
    // follows with the hidden event below.
    EXPECT_EQ(ends, c.asks ? 0 : 1) << "no ad due: onEnd at once";
    if (c.asks) {
        sdk->Fire(&Events::onInterstitialDisplayed, Interstitial());
        sdk->Fire(&Events::onInterstitialHidden, Interstitial());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ads->interstitialTimer(), 0.f);
        EXPECT_EQ(Completed(), std::vector<std::string>{"Interstitial"});
    } else {
        // A request that is not due must not restart the wait: after 4.9 of 5 seconds, only 0.1 is
        // still to go.
        EXPECT_EQ(ads->interstitialTimer(), c.timer);
        EXPECT_TRUE(Completed().empty());
    }
}

// The pair around the limit fixes it as inclusive: 4.9 >= 5 is false and 5 >= 5 is true. With an
// interval of 0 an ad is due before any play time, as 0 >= 0. The infinite and NaN cases use a
// timer of 1e6 to show that even a very long wait does not make an ad due.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppAdManagerPacingTest,
    ::testing::Values(PacingCase{"just_short", 4.9f, 5.f, false}, PacingCase{"due", 5.f, 5.f, true},
                      PacingCase{"zero_interval", 0.f, 0.f, true},
                      PacingCase{"infinite", 1e6f, std::numeric_limits<float>::infinity(), false},
                      PacingCase{"nan", 1e6f, std::numeric_limits<float>::quiet_NaN(), false},
                      // A negative interval counts as 0: nothing to wait for.
                      PacingCase{"negative", 0.f, -3.f, true},
                      PacingCase{"minus_infinity", 0.f, -std::numeric_limits<float>::infinity(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppAdManagerTest, IntervalsThatAreNoIntervalAreSettledAndLogged) {
    struct Case {
        float given;
        float kept;
        const char* line;  // the log line, empty for none
        easel::LogLevel level;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {30.f, 30.f, "", easel::LogLevel::Info},
        {0.f, 0.f, "", easel::LogLevel::Info},
        {inf, inf, "AppAdManager.SetInterstitialInterval(Infinity): no interstitial is shown",
         easel::LogLevel::Info},
        {std::numeric_limits<float>::quiet_NaN(), inf,
         "AppAdManager.SetInterstitialInterval(NaN): no interstitial is shown", easel::LogLevel::Info},
        {-2.5f, 0.f, "AppAdManager.SetInterstitialInterval(-2.5): below 0, 0 is used",
         easel::LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Cleared for each case, so a count of 1 belongs to this interval and not to an earlier
        // one.
        app.log().Clear();
        ads->SetInterstitialInterval(c.given);
        // Plain equality also works for infinity, which equals itself. A stored NaN would fail
        // here, because NaN equals nothing.
        EXPECT_EQ(ads->interstitialFrequency(), c.kept);
        if (*c.line) {
            EXPECT_EQ(app.log().Count(c.level, c.line), 1);
        } else {
            EXPECT_FALSE(app.log().Contains("SetInterstitialInterval"));
        }
    }
}

TEST_F(AppAdManagerTest, TheTimerAddsScaledTimeOnlyWhileEnabled) {
    Started();
    Tick(0.5f);
    EXPECT_EQ(ads->interstitialTimer(), 0.f);
    ads->isInterstitialTimerEnabled = true;
    // A frame of 0.25 at scale 2 adds 0.5 to the timer. These values are exact in binary floating
    // point, so the check needs no tolerance.
    easel::Time::setTimeScale(2.f);
    Tick(0.25f);
    // The scale belongs to easel::Time and not to the facade, so it is put back before the next
    // frame.
    easel::Time::setTimeScale(1.f);
    EXPECT_EQ(ads->interstitialTimer(), 0.5f);
    ads->isInterstitialTimerEnabled = false;
    Tick(1.f);
    EXPECT_EQ(ads->interstitialTimer(), 0.5f) << "kept while disabled";
    ads->ResetInterstitialTimer();
    EXPECT_EQ(ads->interstitialTimer(), 0.f);
}

TEST_F(AppAdManagerTest, ARefusedOrFailedInterstitialCallsOnEndOnceAndLeavesTheTimer) {
    Started();
    // An interval of 1 against a timer of 2 keeps every request below due. Each onEnd therefore
    // comes from the state machine's refusal or failure and not from the pacing check, and the
    // timer staying at 2 is what keeps the next attempt due.
    ads->SetInterstitialInterval(1.f);
    ads->isInterstitialTimerEnabled = true;
    Tick(2.f);

    // Busy with a rewarded ad: refused synchronously.
    ads->ShowRewarded(nullptr, "HintReward");
    int ends = 0;
    ads->ShowInterstitial([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ads->interstitialTimer(), 2.f);
    // Closes the rewarded ad without a reward, which frees the machine for the next interstitial.
    sdk->Fire(&Events::onRewardedHidden, Rewarded());

    // Shown but failed to display: onEnd from the handler, once.
    ads->ShowInterstitial([&] { ++ends; });
    // Still 1 from the refusal above: this request was accepted, and its end is pending until the
    // SDK reports the failure.
    EXPECT_EQ(ends, 1);
    sdk->Fire(&Events::onInterstitialFailedToDisplay, Interstitial(), -1);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(ads->interstitialTimer(), 2.f);

    // Not loaded.
    sdk->SetReady(Interstitial(), false);
    ads->ShowInterstitial([&] { ++ends; });
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(ads->interstitialTimer(), 2.f);
    EXPECT_TRUE(Completed().empty());
}

// A null Action is an empty std::function, and calling one throws std::bad_function_call, so every
// path has to test it first. The test walks through not due, completed, failed, refused and
// rewarded.
TEST_F(AppAdManagerTest, AMissingOnEndIsAcceptedOnEveryPath) {
    Started();
    ads->SetInterstitialInterval(10.f);
    ads->ShowInterstitial(nullptr);  // not due
    // The timer is disabled and stays at 0, so only an interval of 0 makes the following requests
    // due.
    ads->SetInterstitialInterval(0.f);
    ads->ShowInterstitial(nullptr);
    sdk->Fire(&Events::onInterstitialDisplayed, Interstitial());
    sdk->Fire(&Events::onInterstitialHidden, Interstitial());
    // This request opens an ad that the failure event further down ends. The one after it meets a
    // busy machine.
    ads->ShowInterstitial(nullptr);
    ads->ShowInterstitial(nullptr);  // busy: refused
    sdk->Fire(&Events::onInterstitialFailedToDisplay, Interstitial(), -1);
    ads->ShowRewarded(nullptr, "BossReward");
    sdk->Fire(&Events::onRewardedDisplayed, Rewarded());
    sdk->Fire(&Events::onRewardedReceivedReward, Rewarded(), "coin", 1);
    sdk->Fire(&Events::onRewardedHidden, Rewarded());
    // Only the interstitial that was shown and closed and the rewarded ad that paid out are
    // reported. The failed and refused requests leave no event.
    EXPECT_EQ(Completed(), (std::vector<std::string>{"Interstitial", "BossReward"}));
    EXPECT_EQ(ads->adManager().State(), State::Idle);
}

struct RewardedCase {
    const char* name;
    bool rewarded;  // the reward event arrives before the ad closes
    bool completes;
};

class AppAdManagerRewardedTest : public AppAdManagerTest,
                                 public ::testing::WithParamInterface<RewardedCase> {};

// Both cases display and close the ad, and the reward event in between is the only difference.
// Without it the machine reports an error other than None, and the facade then drops both onEnd
// and the analytics event.
TEST_P(AppAdManagerRewardedTest, OnEndAndTheEventOnlyAfterTheReward) {
    const RewardedCase& c = GetParam();
    Started();
    int ends = 0;
    ads->ShowRewarded([&] { ++ends; }, "MaskChargeReward");
    // Shows that the request reached the SDK, so a count of 0 ends in the skipped case means a
    // dropped callback and not an ad that was never asked for.
    ASSERT_EQ(SdkCalls(ShowRewardedCall()), 1);
    sdk->Fire(&Events::onRewardedDisplayed, Rewarded());
    if (c.rewarded) sdk->Fire(&Events::onRewardedReceivedReward, Rewarded(), "coin", 1);
    sdk->Fire(&Events::onRewardedHidden, Rewarded());
    EXPECT_EQ(ends, c.completes ? 1 : 0);
    EXPECT_EQ(Completed(),
              c.completes ? std::vector<std::string>{"MaskChargeReward"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, AppAdManagerRewardedTest,
                         ::testing::Values(RewardedCase{"watched", true, true},
                                           RewardedCase{"skipped", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a failure after the request was accepted and a request for a unit that is not loaded.
// Unlike an interstitial, which calls onEnd on any result, neither may call it here, as that would
// hand out an unearned reward.
TEST_F(AppAdManagerTest, ARewardedAdThatNeverShowsDropsOnEnd) {
    Started();
    int ends = 0;
    ads->ShowRewarded([&] { ++ends; }, "HintReward");
    sdk->Fire(&Events::onRewardedFailedToDisplay, Rewarded(), -1);
    sdk->SetReady(Rewarded(), false);
    ads->ShowRewarded([&] { ++ends; }, "HintReward");  // not loaded
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(Completed().empty());
}

TEST_F(AppAdManagerTest, RewardedReadyAndTheDebuggerGoThroughTheStateMachine) {
    EXPECT_FALSE(ads->RewardedReady());
    Started();
    EXPECT_TRUE(ads->RewardedReady());
    // The SDK's answer changes while the earlier true is still held, so the next check sees the
    // old value. After a tick of one second the SDK is asked again and the answer turns false.
    sdk->SetReady(Rewarded(), false);
    EXPECT_TRUE(ads->RewardedReady()) << "the answer is cached for a second";
    Tick(1.f);
    EXPECT_FALSE(ads->RewardedReady());
    ads->ShowMediationDebugger();
    EXPECT_EQ(SdkCalls("ShowMediationDebugger"), 1);
}

}  // namespace
}  // namespace Varnek::HcAd
