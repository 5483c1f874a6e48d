/*
 * Tests the ad component against fakes of the mediation and attribution SDKs that record calls as
 * strings. Make starts an app of a chosen screen size and adds the component, whose Awake runs
 * straight away; the test then plays the SDK's part by firing events, or the player's part by
 * putting fingers down, and advances time. Assertions compare the recorded calls, whole and in
 * order where sequence matters, or count one exact entry. Two parameterized suites cover the
 * reload events and the limits of the gesture's corner zones.
 */
#include "game/ads/HcAd/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/attribution/FakeAttribution.h"

namespace Varnek::HcAd {
namespace {

using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;

// Build settings with an empty SDK key: the component must leave the SDK alone.
class NoSdkKeyConfig : public SecretConfig {
public:
    // The unit ids are inherited unchanged, so in a test with these settings only the missing key
    // can explain why nothing loads.
    std::string maxSdkKey() const override { return {}; }
};

class HcAdManagerTest : public ::testing::Test {
protected:
    // The scene and its component go first, while the fakes and the current attribution SDK are
    // still in place.
    ~HcAdManagerTest() override { app.reset(); }

    // The app, and the component on an object of its scene.
    void Make(int width = 1080, int height = 1920,
              std::shared_ptr<const Secret::SecretConfig> settings = nullptr) {
        // Called by each test rather than by the constructor, so a test can choose the screen and
        // settings and subscribe to the fake before the component wakes. Null settings make the
        // component build its own SecretConfig, the same type as `config`, so the expected ids
        // agree.
        easel::testing::TestApp::Options o;
        o.width = width;
        o.height = height;
        app = std::make_unique<easel::testing::TestApp>(o);
        ads = easel::CreateObject("ads")->AddComponent<AdManager>(std::move(settings), sdk);
    }
    // Matches the whole entry, so a call made for a unit must be given with its id, as in
    // "LoadInterstitial " plus the id; the bare operation name would count 0.
    int Calls(const std::string& call) const {
        return static_cast<int>(std::count(sdk->calls().begin(), sdk->calls().end(), call));
    }
    void SdkInitialized() { sdk->FireSdkInitialized(AdMediationSdk::ConsentDialogState::DoesNotApply); }

    // Puts four fingers down (ids 0..3) and runs a frame.
    void Touch(const std::vector<glm::vec2>& points) {
        for (std::size_t i = 0; i < points.size(); ++i)
            easel::Input::TouchBegan(static_cast<int>(i), points[i]);
        app->Frames(1);
    }
    // Needs the same points in the same order as Touch, since the index serves as the finger's id.
    void LiftAll(const std::vector<glm::vec2>& points) {
        for (std::size_t i = 0; i < points.size(); ++i)
            easel::Input::TouchEnded(static_cast<int>(i), points[i]);
        app->Frames(2);
    }

    const SecretConfig config{};
    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    std::shared_ptr<pellimor::services::FakeAttribution> attribution =
        std::make_shared<pellimor::services::FakeAttribution>();
    // The component finds the attribution SDK through current(), so the fake is installed there;
    // it is declared after `attribution`, which it is built from.
    const easel::testing::ScopedCurrent<pellimor::services::AttributionSdk> attributionCurrent{attribution};
    std::unique_ptr<easel::testing::TestApp> app;
    AdManager* ads = nullptr;
};

TEST_F(HcAdManagerTest, CreationStartsTheSdkAndItsInitialisationSetsUpEveryUnit) {
    Make();
    // Comparing the full list also rules out a load or banner call before the SDK has reported
    // itself initialised.
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(sdk->sdkKey(), config.maxSdkKey());
    EXPECT_TRUE(ads->isMaxInit());
    EXPECT_EQ(attribution->calls(), (std::vector<std::string>{"GetInstance", "Connect"}));
    EXPECT_EQ(attribution->lastKey(), config.tenjinApiKey());

    sdk->ClearCalls();
    SdkInitialized();
    const std::string banner = config.maxBannerAdUnitId();
    EXPECT_EQ(sdk->calls(),
              (std::vector<std::string>{"LoadInterstitial " + config.maxInterstitialAdUnitId(),
                                        "LoadRewardedAd " + config.maxRewardedAdUnitId(),
                                        "CreateBanner " + banner + " BottomCenter", "ShowBanner " + banner}));
    sdk->ClearCalls();
    ads->HideBanner();
    ads->ShowBanner();
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"HideBanner " + banner, "ShowBanner " + banner}));
}

TEST_F(HcAdManagerTest, WithoutAutomaticBannerTheBannerIsOnlyCreated) {
    Make();
    // Takes effect after creation because the flag is read only when the SDK reports itself
    // initialised.
    ads->_automaticShowBanner = false;
    SdkInitialized();
    EXPECT_EQ(Calls("CreateBanner " + config.maxBannerAdUnitId() + " BottomCenter"), 1);
    EXPECT_EQ(Calls("ShowBanner " + config.maxBannerAdUnitId()), 0);
}

TEST_F(HcAdManagerTest, AnEmptySdkKeyLeavesTheSdkAlone) {
    Make(1080, 1920, std::make_shared<NoSdkKeyConfig>());
    SdkInitialized();  // even if the SDK reports in, nothing loads or shows
    // Marks the ad ready, so that a false answer below comes from the component's own gate and not
    // from the SDK.
    sdk->SetReady(config.maxInterstitialAdUnitId(), true);
    EXPECT_FALSE(ads->isMaxInit());
    EXPECT_FALSE(ads->TryShowMaxInterstitial());
    ads->ShowBanner();
    EXPECT_EQ(Calls("SetSdkKey") + Calls("InitializeSdk") +
                  Calls("ShowBanner " + config.maxBannerAdUnitId()) +
                  Calls("LoadInterstitial " + config.maxInterstitialAdUnitId()),
              0);
}

TEST_F(HcAdManagerTest, ShowsOnlyAReadyAd) {
    Make();
    SdkInitialized();
    // No ad is ready yet: the counts of 1 at the end also show that these attempts sent nothing.
    EXPECT_FALSE(ads->TryShowMaxInterstitial());
    EXPECT_FALSE(ads->TryShowMaxRewardedAd());
    sdk->SetReady(config.maxInterstitialAdUnitId(), true);
    sdk->SetReady(config.maxRewardedAdUnitId(), true);
    EXPECT_TRUE(ads->TryShowMaxInterstitial());
    EXPECT_TRUE(ads->TryShowMaxRewardedAd());
    EXPECT_EQ(Calls("ShowInterstitial " + config.maxInterstitialAdUnitId()), 1);
    EXPECT_EQ(Calls("ShowRewardedAd " + config.maxRewardedAdUnitId()), 1);
}

struct ReloadCase {
    const char* name;
    void (*fire)(pellimor::services::FakeAdMediationSdk&, const std::string& unit);
    bool rewarded;
    bool delayed;  // 3 s later (a failed load) rather than at once
};

class HcAdManagerReloadTest : public HcAdManagerTest, public ::testing::WithParamInterface<ReloadCase> {};

// Time is traced around the 3 s delay: at 2.9 s nothing is loaded, and 0.2 s more makes 3.1 s,
// past the limit. The immediate cases are checked without running a frame, since their handlers
// load inside the event itself. Another 4 s, longer than a whole delay, shows that the timer was
// cleared.
TEST_P(HcAdManagerReloadTest, LoadsAgainAtOnceOrThreeSecondsAfterAFailedLoad) {
    const ReloadCase& c = GetParam();
    Make();
    SdkInitialized();
    SdkInitialized();  // reported again (another wrapper initialised the SDK): still one handler per event
    const std::string unit = c.rewarded ? config.maxRewardedAdUnitId() : config.maxInterstitialAdUnitId();
    const std::string load = (c.rewarded ? "LoadRewardedAd " : "LoadInterstitial ") + unit;
    // Drops the loads made by the two initialisations, so the counts cover only the event fired
    // next.
    sdk->ClearCalls();
    c.fire(*sdk, unit);
    if (c.delayed) {
        EXPECT_EQ(Calls(load), 0);
        app->Advance(2.9f);
        EXPECT_EQ(Calls(load), 0);
        app->Advance(0.2f);
    }
    EXPECT_EQ(Calls(load), 1);
    app->Advance(4.f);
    EXPECT_EQ(Calls(load), 1) << "one reload per event";
}

INSTANTIATE_TEST_SUITE_P(
    Events, HcAdManagerReloadTest,
    ::testing::Values(ReloadCase{"InterstitialLoadFailed",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     // The handlers ignore the int, so -1 just fills the place
                                     // here and in the other failure cases.
                                     s.Fire(&Events::onInterstitialLoadFailed, u, -1);
                                 },
                                 false, true},
                      ReloadCase{"InterstitialFailedToDisplay",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     s.Fire(&Events::onInterstitialFailedToDisplay, u, -1);
                                 },
                                 false, false},
                      ReloadCase{"InterstitialHidden",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     s.Fire(&Events::onInterstitialHidden, u);
                                 },
                                 false, false},
                      ReloadCase{"RewardedLoadFailed",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     s.Fire(&Events::onRewardedLoadFailed, u, -1);
                                 },
                                 true, true},
                      ReloadCase{"RewardedFailedToDisplay",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     s.Fire(&Events::onRewardedFailedToDisplay, u, -1);
                                 },
                                 true, false},
                      ReloadCase{"RewardedHidden",
                                 [](pellimor::services::FakeAdMediationSdk& s, const std::string& u) {
                                     s.Fire(&Events::onRewardedHidden, u);
                                 },
                                 true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HcAdManagerTest, EveryResumeReconnectsAttribution) {
    Make();
    app->Frames(2);
    // Forgets the connection made on creation, leaving only what pausing and resuming cause.
    attribution->Clear();
    app->app().SetPaused(true);
    EXPECT_TRUE(attribution->calls().empty());
    app->app().SetPaused(false);
    EXPECT_EQ(attribution->calls(), (std::vector<std::string>{"GetInstance", "Connect"}));
}

// The game's own ad wrapper listens to the same SDK: the component neither takes its events nor, when
// destroyed, removes its handlers.
TEST_F(HcAdManagerTest, OnDestroyRemovesOnlyItsOwnHandlersFromTheSdk) {
    std::vector<std::string> other;
    // Kept in a named variable because dropping the Subscription would end it.
    const pellimor::services::Subscription initialised = sdk->events().onSdkInitialized.Subscribe(
        [&](AdMediationSdk::ConsentDialogState) { other.push_back("initialised"); });
    const pellimor::services::Subscription hidden = sdk->events().onInterstitialHidden.Subscribe(
        [&](const std::string& unit) { other.push_back("hidden " + unit); });
    Make();
    SdkInitialized();
    EXPECT_EQ(other, (std::vector<std::string>{"initialised"}));
    EXPECT_EQ(Calls("LoadInterstitial " + config.maxInterstitialAdUnitId()), 1);

    // Immediate destruction runs OnDestroy before the next line, so the counts below show just the
    // test's own two handlers, one per event.
    easel::DestroyImmediate(&ads->gameObject());
    EXPECT_EQ(sdk->events().onSdkInitialized.subscriberCount(), 1u);
    EXPECT_EQ(sdk->events().onInterstitialHidden.subscriberCount(), 1u);
    sdk->ClearCalls();
    SdkInitialized();  // must not reach the destroyed component
    sdk->Fire(&Events::onInterstitialHidden, config.maxInterstitialAdUnitId());
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_EQ(other, (std::vector<std::string>{"initialised", "initialised",
                                               "hidden " + config.maxInterstitialAdUnitId()}));
}

// --- the mediation-debugger gesture ---------------------------------------------------------------------

// On 1080 × 1920 the zones reach 270 in from the sides and 480 from the top and bottom.
const std::vector<glm::vec2> kCorners{{10.f, 1900.f}, {1070.f, 1900.f}, {10.f, 10.f}, {1070.f, 10.f}};

TEST_F(HcAdManagerTest, FourCornersHeldForTenAndAHalfSecondsOpenTheDebuggerOnce) {
    Make();
    Touch(kCorners);
    // Half a second over the 10 s hold: the debugger opens once, and the count that restarts there
    // is still below 1 s.
    app->Advance(10.5f);
    EXPECT_EQ(Calls("ShowMediationDebugger"), 1);
    EXPECT_LT(ads->debuggerTime(), 1.f) << "counted from 0 again";
    LiftAll(kCorners);
    EXPECT_EQ(ads->debuggerTime(), 0.f);
}

TEST_F(HcAdManagerTest, LiftingOneFingerStartsTheCountAgain) {
    Make();
    Touch(kCorners);
    app->Advance(6.f);
    // Finger 3 is the one in the bottom-right corner; with it gone there are three touches, and
    // one such frame is enough to clear the count.
    easel::Input::TouchEnded(3, kCorners[3]);
    app->Frames(2);
    EXPECT_EQ(ads->debuggerTime(), 0.f);
    easel::Input::TouchBegan(3, kCorners[3]);
    app->Advance(6.f);
    // The two holds add up to 12 s, but only the 6 s since the finger came back count. The 4.5 s
    // that follow make 10.5 s, over the limit.
    EXPECT_EQ(Calls("ShowMediationDebugger"), 0);
    app->Advance(4.5f);
    EXPECT_EQ(Calls("ShowMediationDebugger"), 1);
}

TEST_F(HcAdManagerTest, TheGestureIsOffWhenTheSceneSaysSo) {
    Make();
    ads->_openMediationDebugger = false;
    Touch(kCorners);
    // Long enough for the gesture to open the debugger if the flag were ignored.
    app->Advance(11.f);
    EXPECT_EQ(Calls("ShowMediationDebugger"), 0);
}

struct GestureCase {
    const char* name;
    int width, height;
    std::vector<glm::vec2> touches;
    bool opens;
    // GoogleTest prints a parameter through PrintTo when it finds one, so output shows the case's
    // name instead of raw bytes.
    friend void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.name; }
};

class HcAdManagerGestureTest : public HcAdManagerTest, public ::testing::WithParamInterface<GestureCase> {};

// The near misses lie between the integer quarter and the true one. For example, 1081 / 4 is
// 270.25, and a touch at x 270.25 would pass that, but the limit is 270, so the left zone rejects
// it. Likewise 810.9 is short of 811 and 1442.5 of 1443. The five-finger case covers all four
// corners and fails on the number of touches alone.
TEST_P(HcAdManagerGestureTest, OpensOnlyWithOneTouchInEachCornerZone) {
    const GestureCase& c = GetParam();
    Make(c.width, c.height);
    Touch(c.touches);
    app->Advance(10.5f);
    EXPECT_EQ(Calls("ShowMediationDebugger"), c.opens ? 1 : 0);
}

// 1081 × 1923: the quarter sizes are 270 and 480 by integer division, so the right zone starts at 811 and
// the top zone at 1443 (not at 810.75 and 1442.25).
INSTANTIATE_TEST_SUITE_P(
    Zones, HcAdManagerGestureTest,
    ::testing::Values(
        GestureCase{"on_the_edges",
                    1081,
                    1923,
                    {{270.f, 1443.f}, {811.f, 1443.f}, {270.f, 480.f}, {811.f, 480.f}},
                    true},
        GestureCase{"left_past_the_integer_quarter",
                    1081,
                    1923,
                    {{270.25f, 1443.f}, {811.f, 1443.f}, {270.f, 480.f}, {811.f, 480.f}},
                    false},
        GestureCase{"right_short_of_the_integer_quarter",
                    1081,
                    1923,
                    {{270.f, 1443.f}, {811.f, 1443.f}, {270.f, 480.f}, {810.9f, 480.f}},
                    false},
        GestureCase{"top_short_of_the_integer_quarter",
                    1081,
                    1923,
                    {{270.f, 1442.5f}, {811.f, 1443.f}, {270.f, 480.f}, {811.f, 480.f}},
                    false},
        GestureCase{"bottom_past_the_quarter",
                    1081,
                    1923,
                    {{270.f, 1443.f}, {811.f, 1443.f}, {270.f, 480.5f}, {811.f, 480.f}},
                    false},
        // y counts upwards: the top zones are at high y.
        GestureCase{"two_in_one_corner",
                    1080,
                    1920,
                    {{10.f, 1900.f}, {20.f, 1890.f}, {10.f, 10.f}, {1070.f, 10.f}},
                    false},
        GestureCase{"three_fingers", 1080, 1920, {{10.f, 1900.f}, {1070.f, 1900.f}, {10.f, 10.f}}, false},
        GestureCase{"five_fingers",
                    1080,
                    1920,
                    {{10.f, 1900.f}, {1070.f, 1900.f}, {10.f, 10.f}, {1070.f, 10.f}, {540.f, 960.f}},
                    false},
        GestureCase{"one_in_the_middle",
                    1080,
                    1920,
                    {{10.f, 1900.f}, {1070.f, 1900.f}, {10.f, 10.f}, {540.f, 960.f}},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Varnek::HcAd
