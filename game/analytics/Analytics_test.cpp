/*
 * Sends game events through a real FirebaseWrapper into fake analytics and remote-config services,
 * then compares the recorded calls exactly. Ready takes the wrapper through its start-up:
 * Initialize, the dependency answer, the end of the remote fetch, then the user properties. Tests
 * that need the stages before that run these steps themselves, to check queueing and the region
 * rule. The parameterised suite covers the time conversion both directly and as sent.
 */
#include "game/analytics/Analytics.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/testing/TestApp.h"
#include "game/analytics/FirebaseWrapper.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace Corvane {
namespace {

using pellimor::services::FakeAnalytics;
using Call = FakeAnalytics::Call;
using Kind = FakeAnalytics::Call::Kind;
using Status = pellimor::services::AnalyticsService::DependencyStatus;
using FetchStatus = pellimor::services::RemoteConfigService::LastFetchStatus;
using Parameter = pellimor::services::AnalyticsService::Parameter;

constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();

class AnalyticsTest : public ::testing::Test {
protected:
    // Sets a region where events are delivered, in contrast to the China test. The body runs after
    // `firebase` is constructed, which is early enough because the tests call Initialize later.
    AnalyticsTest() {
        easel::Application::SetLocale("ja_JP");
        easel::Application::SetRegion("JP");
    }

    // Brings the wrapper to the point where events go straight to the service, and forgets the start-up
    // calls so a test sees only its own events.
    void Ready() {
        // The wrapper is asked for readiness only after all four steps; an empty property set is
        // enough for the last one. A failing ASSERT leaves only this helper, not the test that
        // called it.
        firebase->Initialize(false);
        analytics->AnswerDependencies(Status::Available);
        remote->Complete(FetchStatus::Success);
        firebase->SetUserProperty({});
        ASSERT_TRUE(firebase->AnalyticsReady());
        analytics->Clear();
    }
    std::vector<Call> Events() const { return analytics->calls(Kind::Event); }
    // The closing `true` marks a call made with a parameter list; gdpr_accept and app_open are
    // expected with `false` and are therefore written out by hand.
    static Call EventCall(std::string name, std::vector<Parameter> parameters) {
        return {Kind::Event, std::move(name), {}, std::move(parameters), true};
    }
    // The expected numbers are 64-bit, as the fake records them, although the game passes 32-bit
    // values.
    static Call LevelEnd(std::int64_t index, std::int64_t ms, std::int64_t steps) {
        return EventCall("level_end", {{"index", index}, {"time_ms", ms}, {"steps", steps}});
    }

    // The order of these members matters: `firebase` is built from the app's data folder and both
    // fakes, and `events` refers to `*firebase`. Members are built from top to bottom and
    // destroyed in reverse, so each one outlives its users.
    easel::testing::TestApp app;
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<pellimor::services::FakeRemoteConfig> remote =
        std::make_shared<pellimor::services::FakeRemoteConfig>();
    std::unique_ptr<Varnek::FirebaseWrapper> firebase =
        std::make_unique<Varnek::FirebaseWrapper>((app.dataDir() / "cache.json").string(), analytics, remote);
    Analytics events{*firebase};
};

TEST_F(AnalyticsTest, LevelEndSendsIndexTimeInMillisecondsAndStepsInOrderAndLogsThem) {
    Ready();
    events.OnLevelEnd(3, 12.25f, 7);
    EXPECT_EQ(Events(), std::vector<Call>{LevelEnd(3, 12250, 7)});
    EXPECT_TRUE(app.log().Contains("FirebaseEvent levelEnd: index=3 time_ms=12250 steps=7"));
}

struct TimeCase {
    float seconds;
    std::int32_t ms;
    // GoogleTest finds this function by argument type and prints a failing case as, for example,
    // "0.0625 s -> 62 ms".
    friend void PrintTo(const TimeCase& c, std::ostream* out) {
        *out << c.seconds << " s -> " << c.ms << " ms";
    }
};

class AnalyticsTimeTest : public AnalyticsTest, public ::testing::WithParamInterface<TimeCase> {};

// Checks each value twice, so a conversion that is right by itself but bypassed when sending or
// logging would still fail.
TEST_P(AnalyticsTimeTest, PlayTimeIsRoundedHalfToEvenAndClampedIntoTheIntegerRange) {
    const auto& c = GetParam();
    EXPECT_EQ(Analytics::ToMilliseconds(c.seconds), c.ms);
    Ready();
    events.OnLevelEnd(1, c.seconds, 2);
    EXPECT_EQ(Events(), std::vector<Call>{LevelEnd(1, c.ms, 2)});
    EXPECT_TRUE(
        app.log().Contains("FirebaseEvent levelEnd: index=1 time_ms=" + std::to_string(c.ms) + " steps=2"));
}

// The sixteenths are exact in a float, so their ties are real: 0.3125 s is 312.5 ms and gives 312,
// 0.4375 s is 437.5 ms and gives 438. Near 2147483 floats lie 0.25 apart; 2147483.75 s would be
// 2147483750 ms, above the maximum 2147483647, and is clamped, while 2147483 s still fits.
INSTANTIATE_TEST_SUITE_P(Times, AnalyticsTimeTest,
                         ::testing::Values(TimeCase{12.25f, 12250}, TimeCase{0.0625f, 62},
                                           TimeCase{0.1875f, 188}, TimeCase{0.0f, 0}, TimeCase{0.3125f, 312},
                                           TimeCase{0.4375f, 438}, TimeCase{0.0006f, 1},
                                           TimeCase{-0.0625f, -62}, TimeCase{-0.1875f, -188},
                                           TimeCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           TimeCase{-std::numeric_limits<float>::quiet_NaN(), 0},
                                           TimeCase{std::numeric_limits<float>::infinity(), kIntMax},
                                           TimeCase{-std::numeric_limits<float>::infinity(), kIntMin},
                                           TimeCase{std::numeric_limits<float>::max(), kIntMax},
                                           TimeCase{-std::numeric_limits<float>::max(), kIntMin},
                                           TimeCase{2147483.75f, kIntMax},  // just past the top after × 1000
                                           TimeCase{-2147484.0f, kIntMin}, TimeCase{2147483.0f, 2147483000}));

// Placements pass through unchanged: Analytics holds no list of valid names, so a new one needs no
// change there.
TEST_F(AnalyticsTest, AdCompleteCarriesEachPlacementAsText) {
    Ready();
    const std::vector<std::string> placements = {"Interstitial", "MaskChargeReward",       "HintReward",
                                                 "BossReward",   "SkinPageClothingReward", "SurpriseReward"};
    std::vector<Call> expected;
    for (const auto& placement : placements) {
        events.OnAdComplete(placement);
        expected.push_back(EventCall("ad_complete", {{"placement", placement}}));
    }
    EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, GdprAcceptIsSentWithoutParameters) {
    Ready();
    events.OnAcceptGdpr();
    const std::vector<Call> expected = {{Kind::Event, "gdpr_accept", {}, {}, false}};
    EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, EventsBeforeAnalyticsIsReadyArriveLaterInTheSameOrder) {
    // Ready is not used here, because the events must arrive while start-up is still unfinished.
    firebase->Initialize(false);
    events.OnAdComplete("HintReward");
    events.OnLevelEnd(5, 1.5f, 3);
    events.OnAcceptGdpr();
    EXPECT_TRUE(Events().empty());
    // Initialize queues app_open itself, and the three events above follow it.
    EXPECT_EQ(firebase->queuedEvents(), 4u);  // app open first

    analytics->AnswerDependencies(Status::Available);
    remote->Complete(FetchStatus::Success);
    // Completes the start-up, after which the whole queue must have gone out in its original
    // order.
    firebase->SetUserProperty({{"test_group_0", "A"}});
    const std::vector<Call> expected = {
        {Kind::Event, "app_open", {}, {}, false},
        EventCall("ad_complete", {{"placement", std::string("HintReward")}}),
        LevelEnd(5, 1500, 3),
        {Kind::Event, "gdpr_accept", {}, {}, false},
    };
    EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, InChinaNothingIsEverDelivered) {
    // Set before Initialize, so the wrapper starts up with the region already changed.
    easel::Application::SetRegion("CN");
    firebase->Initialize(false);
    events.OnLevelEnd(1, 2.0f, 3);
    events.OnAdComplete("Interstitial");
    events.OnAcceptGdpr();
    // The remaining start-up steps are completed as usual, to show that they do not release
    // anything late.
    analytics->AnswerDependencies(Status::Available);
    remote->Complete(FetchStatus::Success);
    firebase->SetUserProperty({{"test_group_0", "A"}});
    // Looks at calls of every kind, not only events. The empty queue below shows that the events
    // were dropped, not held back for later.
    EXPECT_TRUE(analytics->calls().empty());
    EXPECT_EQ(firebase->queuedEvents(), 0u);
}

}  // namespace
}  // namespace Corvane
