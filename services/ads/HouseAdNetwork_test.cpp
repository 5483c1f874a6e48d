// Index of this file:
// [SECTION] Fixture
// [SECTION] Consent and initialisation
// [SECTION] Loads
// [SECTION] Cards
// [SECTION] Banner, debugger and key

#include "services/ads/HouseAdNetwork.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ads/HouseAdBanner.h"
#include "services/ads/HouseAdDebugger.h"

namespace pellimor::services {

using easel::Button;
using easel::Canvas;
using easel::Component;
using easel::CreateObject;
using easel::CreateUIObject;
using easel::Image;
using easel::Input;
using easel::LogLevel;
using easel::LogLine;
using easel::SceneObject;

namespace {

using easel::testing::TestApp;
using Consent = AdMediationSdk::ConsentDialogState;
using Net = HouseAdNetwork;

// [SECTION] Fixture

// The game underneath: counts its frames, the pointer presses it sees and pauses; a full-screen game button.
class GameProbe : public Component {
public:
    // Tests compare these totals before and after a tap. While a card or the debugger is up,
    // updates must go on rising and the pointer counts must stay at 0.
    int updates = 0, presses = 0, releases = 0, pauses = 0;
    void Update() override {
        ++updates;
        presses += Input::GetMouseButtonDown(0) ? 1 : 0;
        releases += Input::GetMouseButtonUp(0) ? 1 : 0;
    }
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
};

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: a rect from (60, 0) to
// (1020, 150) gives (540, 75). The result goes straight to Tap, which takes the same coordinates.
glm::vec2 CenterOf(const Component& c) {
    const auto corners = c.gameObject().rectTransform()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// Holds one running app and the network under test. A test calls Make first, then Initialize if it
// needs the SDK up, then LoadReady for a unit to show, and compares the recorded event lines in
// order.
class HouseAdNetworkTest : public ::testing::Test {
protected:
    // The options have to come in through the constructor because the app is built with them
    // before any test body runs; HouseAdOfflineTest uses this to start offline.
    explicit HouseAdNetworkTest(TestApp::Options options = {}) : app(std::move(options)) {}

    // May be called again within one test. The new network is built before the old one is
    // destroyed, and old subscriptions stay in the vector, which is fine because a Subscription
    // may outlive its event. The recorded events are not cleared, so a test that calls Make twice
    // has to count or clear them itself.
    void Make(Net::Settings settings = Net::Settings{}) {
        network = std::make_unique<Net>(settings);
        Subscribe();
    }

    // Records every event as one line, in order.
    void Subscribe() {
        // Successful loads have no line here. An empty list after loading therefore means that no
        // load failed, not that no load finished; readiness is checked through the unit state
        // instead.
        auto& e = network->events();
        subscriptions.push_back(e.onSdkInitialized.Subscribe(
            [this](Consent c) { events.push_back(fmt::format("Initialized {}", Net::Name(c))); }));
        subscriptions.push_back(e.onInterstitialLoadFailed.Subscribe([this](const std::string& u, int code) {
            events.push_back(fmt::format("InterstitialLoadFailed {} {}", u, code));
        }));
        subscriptions.push_back(
            e.onInterstitialFailedToDisplay.Subscribe([this](const std::string& u, int code) {
                events.push_back(fmt::format("InterstitialFailedToDisplay {} {}", u, code));
            }));
        subscriptions.push_back(e.onInterstitialDisplayed.Subscribe(
            [this](const std::string& u) { events.push_back("InterstitialDisplayed " + u); }));
        subscriptions.push_back(e.onInterstitialHidden.Subscribe(
            [this](const std::string& u) { events.push_back("InterstitialHidden " + u); }));
        subscriptions.push_back(e.onRewardedLoadFailed.Subscribe([this](const std::string& u, int code) {
            events.push_back(fmt::format("RewardedLoadFailed {} {}", u, code));
        }));
        subscriptions.push_back(e.onRewardedFailedToDisplay.Subscribe([this](const std::string& u, int code) {
            events.push_back(fmt::format("RewardedFailedToDisplay {} {}", u, code));
        }));
        subscriptions.push_back(e.onRewardedDisplayed.Subscribe(
            [this](const std::string& u) { events.push_back("RewardedDisplayed " + u); }));
        subscriptions.push_back(e.onRewardedReceivedReward.Subscribe(
            [this](const std::string& u, const std::string& label, int amount) {
                events.push_back(fmt::format("RewardedReceivedReward {} {} {}", u, label, amount));
            }));
        subscriptions.push_back(e.onRewardedHidden.Subscribe(
            [this](const std::string& u) { events.push_back("RewardedHidden " + u); }));
    }

    // Needs Make first. An ASSERT in a helper returns from the helper only, so after a failure
    // here the calling test still runs on.
    void Initialize() {
        network->SetSdkKey("dev-key");
        network->InitializeSdk();
        ASSERT_TRUE(app.RunUntil([&] { return network->sdkState() == Net::SdkState::Initialized; }, 2.f));
        // One more frame gives the initialisation event time to arrive before the clear, so the
        // tests can compare their event lists from an empty start.
        app.Frames(1);
        events.clear();
    }

    // A ready unit of this type.
    void LoadReady(Net::AdType type, const std::string& unit) {
        // Anything but Rewarded takes the interstitial path, so a Banner passed here would load
        // the wrong type and wait in vain.
        if (type == Net::AdType::Rewarded)
            network->LoadRewardedAd(unit);
        else
            network->LoadInterstitial(unit);
        // The settings must let the load fill. Two seconds is ample for the latencies used here:
        // the longest, 0.5 s, ends by 0.5 × 1.2 = 0.6 s.
        ASSERT_TRUE(
            app.RunUntil([&] { return network->unitState(type, unit) == Net::UnitState::Ready; }, 2.f));
    }

    // A game canvas with a full-screen button under everything the network draws.
    Button* GameButton(int& clicks) {
        SceneObject* canvas = CreateUIObject("GameCanvas");
        canvas->AddComponent<Canvas>();
        SceneObject* o = CreateUIObject("GameButton", &canvas->transform());
        // Covering the whole canvas means a tap at any point would click this button unless
        // something above it catches the tap.
        o->rectTransform()->StretchToParent();
        auto* image = o->AddComponent<Image>();
        auto* button = o->AddComponent<Button>();
        button->targetGraphic = image;
        // The counter is captured by reference, so the caller's variable has to live as long as
        // the button can be clicked.
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Members are destroyed in reverse order: the subscriptions go first, so no handler can write
    // into a dead event list, then the network, and the app it runs in last. Keep this order when
    // adding members.
    TestApp app;
    std::unique_ptr<Net> network;
    std::vector<std::string> events;
    std::vector<pellimor::services::Subscription> subscriptions;
};

// [SECTION] Consent and initialisation

TEST(HouseAdConsent, ByRegionUnknownOfflineOrWithoutARegion) {
    // The last row pairs a region inside the consent area with no connection, which shows that
    // being offline outweighs the region.
    const struct {
        std::optional<std::string> region;
        bool offline;
        Consent expected;
    } cases[] = {
        {"DE", false, Consent::Applies},      {"FR", false, Consent::Applies},
        {"GB", false, Consent::Applies},      {"NO", false, Consent::Applies},
        {"US", false, Consent::DoesNotApply}, {"JP", false, Consent::DoesNotApply},
        {"CN", false, Consent::DoesNotApply}, {std::nullopt, false, Consent::Unknown},
        {"DE", true, Consent::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.region.value_or("none"), c.offline ? "offline" : "online"));
        // Each case needs its own app because region and connection are start options. That is why
        // this test does not use the fixture, whose app is built once per test.
        TestApp::Options options;
        options.locale = std::nullopt;
        options.region = c.region;
        options.offline = c.offline;
        TestApp app(options);
        Net network;
        std::vector<Consent> reported;
        // Declared after the vector it writes to, so the handler is removed before that vector is
        // destroyed.
        const auto subscription =
            network.events().onSdkInitialized.Subscribe([&](Consent s) { reported.push_back(s); });
        network.SetSdkKey("k");
        network.InitializeSdk();
        EXPECT_TRUE(reported.empty());  // never inside the call
        app.Frames(2);
        EXPECT_TRUE(reported.empty());  // a short delay
        // The two frames above have already passed, so a full kInitSeconds more is certain to go
        // beyond the delay.
        app.Advance(static_cast<float>(Net::kInitSeconds));
        // Comparing with a one-element list also checks that the event came exactly once.
        EXPECT_EQ(reported, std::vector<Consent>{c.expected});
        EXPECT_EQ(network.consentState(), c.expected);
    }
}

TEST_F(HouseAdNetworkTest, InitialisingWithoutAKeyIsAnErrorAndNothingIsReported) {
    Make();
    network->InitializeSdk();
    // A full second passes so that a late report would be caught too, not just one made inside the
    // call.
    app.Advance(1.f);
    EXPECT_EQ(network->sdkState(), Net::SdkState::NotInitialized);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(app.log().Count(LogLevel::Error, "HouseAds: InitializeSdk without an SDK key"), 1);
}

// [SECTION] Loads

// Loads `count` interstitial units at once; returns which of them filled once every load has finished.
std::vector<bool> FillOutcomes(TestApp& app, Net& network, int count) {
    // All loads start before any time passes, so entry i of the result belongs to the load started
    // as number i. This makes the outcomes of two networks comparable one by one.
    for (int i = 0; i < count; ++i) network.LoadInterstitial(fmt::format("u{}", i));
    // Goes just past the longest jittered latency: for 0.2 s that is 0.2 × 1.2 + 0.05 = 0.29 s.
    app.Advance(static_cast<float>(network.settings().latencySeconds * 1.2) + 0.05f);
    std::vector<bool> filled;
    for (int i = 0; i < count; ++i) {
        const auto state = network.unitState(Net::AdType::Interstitial, fmt::format("u{}", i));
        // Catches a load still running, which would otherwise be counted below as not filled.
        EXPECT_TRUE(state == Net::UnitState::Ready || state == Net::UnitState::Failed);
        filled.push_back(state == Net::UnitState::Ready);
    }
    return filled;
}

TEST_F(HouseAdNetworkTest, LoadsFinishWithinTheJitteredLatencyAndFillAsSeeded) {
    // The settings are the latency in seconds, the share of loads that fill and the random seed. A
    // latency of 0.5 s gives finish times from 0.4 to 0.6 s, so nothing may be done at 0.39 s and
    // everything must be at 0.39 + 0.22 = 0.61 s.
    Make({0.5, 1.0, 7});
    for (int i = 0; i < 50; ++i) network->LoadInterstitial(fmt::format("u{}", i));
    app.Advance(0.39f);  // below latency × 0.8
    for (const auto& u : network->units()) EXPECT_EQ(u.state, Net::UnitState::Loading) << u.id;
    app.Advance(0.22f);  // past latency × 1.2
    for (const auto& u : network->units()) EXPECT_EQ(u.state, Net::UnitState::Ready) << u.id;
    EXPECT_TRUE(events.empty());

    // With a fill share of 0 each load fails. The first part left the event list empty, so the 50
    // lines expected below all come from this network.
    Make({0.2, 0.0, 7});
    for (const bool filled : FillOutcomes(app, *network, 50)) EXPECT_FALSE(filled);
    ASSERT_EQ(events.size(), 50u);
    EXPECT_NE(std::find(events.begin(), events.end(), "InterstitialLoadFailed u0 204"), events.end());

    // Half the loads fill, and the same seed gives the same outcomes.
    Make({0.1, 0.5, 42});
    // The tolerance of 0.04 lets between 920 and 1080 of the 2000 loads fill. The seed is fixed,
    // so the count does not vary from run to run.
    const std::vector<bool> first = FillOutcomes(app, *network, 2000);
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_NEAR(static_cast<double>(filled) / 2000.0, 0.5, 0.04);
    Make({0.1, 0.5, 42});
    EXPECT_EQ(FillOutcomes(app, *network, 2000), first);
    Make({0.1, 0.5, 43});
    // A different seed must change at least one outcome; otherwise the equality above would prove
    // nothing about seeding.
    EXPECT_NE(FillOutcomes(app, *network, 2000), first);
}

TEST_F(HouseAdNetworkTest, LoadingABusyUnitDoesNothingAndAFailedOneRetries) {
    Make({0.5, 1.0, 1});
    network->LoadRewardedAd("r");
    app.Advance(0.3f);
    network->LoadRewardedAd("r");  // loading: the running load keeps its time
    // The check falls at 0.65 s. The first load ends by 0.6 s, but one restarted at 0.3 s could
    // not end before 0.3 + 0.4 = 0.7 s, so being ready now proves that the second call was
    // ignored.
    app.Advance(0.35f);
    EXPECT_TRUE(network->IsRewardedAdReady("r"));
    network->LoadRewardedAd("r");  // ready: stays ready
    // A restarted load would be in the Loading state after this frame, since it needs at least 0.4
    // s.
    app.Frames(1);
    EXPECT_TRUE(network->IsRewardedAdReady("r"));
    EXPECT_FALSE(network->IsInterstitialReady("r"));  // units are per type
    EXPECT_TRUE(events.empty());
}

class HouseAdOfflineTest : public HouseAdNetworkTest {
protected:
    // Offline is static because it runs before the base class, and with it the app, has been
    // built.
    HouseAdOfflineTest() : HouseAdNetworkTest(Offline()) {}
    static TestApp::Options Offline() {
        TestApp::Options o;
        o.offline = true;
        return o;
    }
};

TEST_F(HouseAdOfflineTest, LoadsFailWithoutANetwork) {
    // The fill share is 1, so the failures below can only come from the missing connection. They
    // carry -1009, while an unfilled load carries 204.
    Make({0.1, 1.0, 1});
    network->LoadInterstitial("i");
    network->LoadRewardedAd("r");
    app.Advance(0.2f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"InterstitialLoadFailed i -1009", "RewardedLoadFailed r -1009"}));
    EXPECT_FALSE(network->IsInterstitialReady("i"));
}

// [SECTION] Cards

TEST_F(HouseAdNetworkTest, ShowingAUnitThatIsNotReadyFailsToDisplay) {
    Make({0.5, 1.0, 1});
    Initialize();
    network->ShowInterstitial("never-loaded");
    // The load takes at least 0.4 s, so the unit is still loading when it is shown. Both an
    // unknown unit and a loading one are reported with -24.
    network->LoadRewardedAd("r");
    network->ShowRewardedAd("r");  // still loading
    EXPECT_TRUE(events.empty());   // reported from the next tick
    app.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"InterstitialFailedToDisplay never-loaded -24",
                                                "RewardedFailedToDisplay r -24"}));
    EXPECT_EQ(network->currentCard(), Net::CardKind::None);
    EXPECT_FALSE(Input::gameInputBlocked());
}

TEST_F(HouseAdNetworkTest, InterstitialBlocksTheGameUntilItsCloseButtonIsTapped) {
    auto* probe = CreateObject("Game")->AddComponent<GameProbe>();
    int gameClicks = 0;
    GameButton(gameClicks);
    Make({0.2, 1.0, 1});
    Initialize();
    LoadReady(Net::AdType::Interstitial, "inter");
    // The rewarded unit is made ready on purpose: its refusal below is then due to the open card,
    // with code -23, and not to a missing ad, which would give -24.
    LoadReady(Net::AdType::Rewarded, "rew");

    // The card opens and the unit stops being ready inside the call itself; only the events wait
    // for the next frame.
    network->ShowInterstitial("inter");
    EXPECT_EQ(network->currentCard(), Net::CardKind::Interstitial);
    EXPECT_FALSE(network->IsInterstitialReady("inter"));
    network->ShowRewardedAd("rew");  // one full-screen ad at a time
    app.Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"InterstitialDisplayed inter", "RewardedFailedToDisplay rew -23"}));

    // Taps anywhere reach neither the game's UI nor its pointer; the game keeps running.
    const int updatesBefore = probe->updates;
    // Both points lie on the full-screen game button, so each tap would count as a click if the
    // card let it through.
    app.Tap({540.f, 200.f});
    app.Tap({100.f, 1700.f});
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(probe->presses + probe->releases, 0);
    EXPECT_GT(probe->updates, updatesBefore);
    ASSERT_NE(network->ctaButton(), nullptr);
    // Tapping the card's own button is logged but leaves the card open.
    app.Tap(CenterOf(*network->ctaButton()));
    EXPECT_EQ(app.log().Count(LogLevel::Info, "\"Play free\" tapped"), 1);
    EXPECT_EQ(network->currentCard(), Net::CardKind::Interstitial);

    EXPECT_EQ(network->closeButton(), nullptr);  // after a short delay
    app.Advance(static_cast<float>(Net::kCloseDelaySeconds));
    ASSERT_NE(network->closeButton(), nullptr);
    // The layout is 1080 × 1920 with y pointing up, so its centre is (540, 960) and larger values
    // on both axes mean the top right.
    const glm::vec2 close = CenterOf(*network->closeButton());
    EXPECT_GT(close.x, 540.f);  // top right
    EXPECT_GT(close.y, 960.f);
    app.Tap(close);
    EXPECT_EQ(events,
              (std::vector<std::string>{"InterstitialDisplayed inter", "RewardedFailedToDisplay rew -23",
                                        "InterstitialHidden inter"}));
    EXPECT_EQ(network->currentCard(), Net::CardKind::None);
    EXPECT_EQ(network->unitState(Net::AdType::Interstitial, "inter"), Net::UnitState::Hidden);
    EXPECT_FALSE(Input::gameInputBlocked());
    EXPECT_EQ(probe->presses + probe->releases, 0);  // the closing tap stays with the card

    // The same point was swallowed earlier. One click and one press now show that both the UI and
    // the raw pointer are back, and that no earlier tap was delivered late.
    app.Tap({540.f, 200.f});  // the game has its input back
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->pauses, 0);
}

TEST_F(HouseAdNetworkTest, RewardedGrantsOnlyWhenTheCountdownEnds) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        Make({0.2, 1.0, 1});
        Initialize();
        LoadReady(Net::AdType::Rewarded, "rew");
        network->ShowRewardedAd("rew");
        // Read before any frame has run, so the countdown text is already in place when the show
        // call returns.
        EXPECT_EQ(network->countdownText(), "Reward in 5");
        EXPECT_TRUE(Input::gameInputBlocked());
        app.Advance(2.5f);
        // With 2.5 s left the text says 3, not 2: a part second is not cut off.
        EXPECT_EQ(network->countdownText(), "Reward in 3");
        EXPECT_NEAR(network->rewardSecondsLeft(), 2.5, 0.02);
        if (watched) {
            // Brings the total to the full 5 s, where the reward is granted with the card still
            // open.
            app.Advance(2.5f);
            EXPECT_EQ(network->countdownText(), "Reward granted");
            EXPECT_EQ(network->rewardSecondsLeft(), 0.0);
        }
        ASSERT_NE(network->closeButton(), nullptr);  // there from the start
        app.Tap(CenterOf(*network->closeButton()));
        // Longer than the whole countdown, so a timer still running behind a closed card would add
        // a reward line and fail the comparison.
        app.Advance(6.f);  // nothing comes after the close
        const std::vector<std::string> expected =
            watched ? std::vector<std::string>{"RewardedDisplayed rew", "RewardedReceivedReward rew coins 1",
                                               "RewardedHidden rew"}
                    : std::vector<std::string>{"RewardedDisplayed rew", "RewardedHidden rew"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(network->IsRewardedAdReady("rew"));
        EXPECT_FALSE(Input::gameInputBlocked());
        // The second pass makes a new network but shares this list, so its lines must not mix with
        // those of the first.
        events.clear();
    }
}

// [SECTION] Banner, debugger and key

TEST_F(HouseAdNetworkTest, BannerSitsAtTheBottomCentreAndLeavesTheRestOfTheScreenToTheGame) {
    auto* probe = CreateObject("Game")->AddComponent<GameProbe>();
    Make();
    Initialize();
    network->CreateBanner("ban", AdMediationSdk::BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor("ban", 0x336699FFu);
    // Creating a banner does not show it; that takes ShowBanner.
    EXPECT_FALSE(network->bannerVisible());
    network->ShowBanner("ban");
    app.Frames(1);
    ASSERT_TRUE(network->bannerVisible());
    const auto corners = network->banner()->gameObject().rectTransform()->GetWorldCorners();
    // The banner is 1020 - 60 = 960 wide on the 1080 layout, which leaves 60 on each side, and it
    // is 150 high from the bottom edge.
    EXPECT_NEAR(corners[0].x, 60.f, 0.5f);
    EXPECT_NEAR(corners[0].y, 0.f, 0.5f);
    EXPECT_NEAR(corners[2].x, 1020.f, 0.5f);
    EXPECT_NEAR(corners[2].y, 150.f, 0.5f);
    EXPECT_EQ(network->banner()->background()->color().ToHex(), "#336699FF");
    EXPECT_FALSE(Input::gameInputBlocked());
    // The middle of the screen is well above the banner's 150, so this tap belongs to the game.
    app.Tap({540.f, 960.f});
    EXPECT_EQ(probe->presses, 1);
    network->HideBanner("ban");
    EXPECT_FALSE(network->bannerVisible());
    EXPECT_EQ(network->unitState(Net::AdType::Banner, "ban"), Net::UnitState::Hidden);
}

TEST_F(HouseAdNetworkTest, DebuggerListsEveryUnitAndBlocksTheGameUntilClosed) {
    auto* probe = CreateObject("Game")->AddComponent<GameProbe>();
    Make({0.2, 1.0, 1});
    Initialize();
    LoadReady(Net::AdType::Interstitial, "aaaa1111");
    // Not waited for, so the list has a loading unit beside the ready one and the banner that was
    // never shown.
    network->LoadRewardedAd("bbbb2222");
    network->CreateBanner("cccc3333", AdMediationSdk::BannerPosition::BottomCenter);
    network->ShowMediationDebugger();
    app.Frames(1);
    ASSERT_NE(network->debugger(), nullptr);
    const std::string text = network->debugger()->text();
    for (const char* expected :
         {"SDK: Initialised", "Consent: DoesNotApply", "Interstitial", "aaaa1111  ·  Ready", "Rewarded",
          "bbbb2222  ·  Loading", "Banner", "cccc3333  ·  Hidden"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // The load ends by 0.2 × 1.2 = 0.24 s. The text is read again from the open debugger, which
    // must have refreshed it by itself.
    app.Advance(0.3f);
    EXPECT_NE(network->debugger()->text().find("bbbb2222  ·  Ready"), std::string::npos);  // kept up to date

    EXPECT_TRUE(Input::gameInputBlocked());
    app.Tap({540.f, 960.f});
    EXPECT_EQ(probe->presses, 0);
    app.Tap(CenterOf(*network->debugger()->closeButton()));
    EXPECT_EQ(network->debugger(), nullptr);
    EXPECT_FALSE(Input::gameInputBlocked());
}

TEST_F(HouseAdNetworkTest, TheSdkKeyIsNeverLoggedNorShown) {
    const std::string key =
        "Zq8_kX2-mP4vN7rT1yW9bC3dF6gH0jL5sA8eR2uI4oY7tQ1wE3zX6cV9bN2mK5lJ8hG1fD4sA7qW0eR3tY6uI9oP2";
    // Cleared before the key is set, so the lines searched below cover everything logged while it
    // was in use.
    app.log().Clear();
    Make({0.1, 1.0, 1});
    network->SetSdkKey(key);
    network->InitializeSdk();
    app.Advance(0.5f);
    LoadReady(Net::AdType::Rewarded, "r");
    network->ShowRewardedAd("r");
    network->ShowMediationDebugger();
    // Runs past the 5 s countdown, so the lines logged when the reward is granted are searched as
    // well.
    app.Advance(6.f);
    // Without a stored key the searches below would find nothing and prove nothing.
    ASSERT_TRUE(network->hasSdkKey());
    EXPECT_EQ(network->debugger()->text().find(key), std::string::npos);
    // Searching for the first 12 characters also catches a key that was logged in shortened form.
    for (const LogLine& line : app.log().lines())
        EXPECT_EQ(line.text.find(key.substr(0, 12)), std::string::npos);
    // Makes sure the network did write to the log, so the search did not pass on an empty one.
    EXPECT_GT(app.log().Count(LogLevel::Info, "HouseAds: "), 5);
}

}  // namespace
}  // namespace pellimor::services
