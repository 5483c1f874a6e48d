/*
 * Checks DesktopRemoteConfig against real files in the test app's data folder, with time moved by
 * hand through TestApp. The tests follow values from fetch to activation, measure when a fetch
 * answers for good and bad latencies, and run the failing sources through one parameterized test.
 * The shared Fetch helper does one fetch and one pump, without advancing the clock.
 */
#include "services/remoteconfig/DesktopRemoteConfig.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"

namespace pellimor::services {

using easel::Application;
using easel::Files;
using easel::LogLevel;
using easel::NetworkReachability;

namespace {

using Status = RemoteConfigService::LastFetchStatus;

// Fetch() suits just a config with latency 0: it pumps without advancing time, so a longer latency
// would leave the callback waiting and fail the count. Tests of waiting drive FetchAsync and Pump
// themselves.
class DesktopRemoteConfigTest : public ::testing::Test {
protected:
    std::filesystem::path source() const { return app.dataDir() / "remote.json"; }
    // Fetches and pumps once; whether `done` ran before the pump is checked too.
    Status Fetch(DesktopRemoteConfig& config) {
        int done = 0;
        config.FetchAsync(std::chrono::hours(12), [&] { ++done; });
        // Even at latency 0 the callback must not run inside FetchAsync.
        EXPECT_EQ(done, 0);
        EXPECT_EQ(config.lastFetchStatus(), Status::Pending);
        config.Pump();
        EXPECT_EQ(done, 1);
        return config.lastFetchStatus();
    }

    easel::testing::TestApp app;
};

TEST_F(DesktopRemoteConfigTest, FetchBringsTheFilesValuesInItsOrderAfterActivation) {
    // WriteAll's result converts to true on failure, hence ASSERT_FALSE. The keys are deliberately
    // out of alphabetical order, so a reader that sorted them would fail the Keys() check below.
    ASSERT_FALSE(Files::WriteAll(source(), R"({"TestGroup1":"b","TestGroup0":"a","bad":"x\u00e9"})"));
    DesktopRemoteConfig config(source(), 0);
    ASSERT_EQ(Fetch(config), Status::Success);
    EXPECT_TRUE(config.Keys().empty());  // fetched, not yet active
    EXPECT_TRUE(config.Activate());
    EXPECT_EQ(config.Keys(), (std::vector<std::string>{"TestGroup1", "TestGroup0", "bad"}));
    EXPECT_EQ(config.GetValue("TestGroup0").value_or(""), "a");
    EXPECT_EQ(config.GetValue("bad").value_or(""), "x\xC3\xA9");
    EXPECT_FALSE(config.GetValue("absent").ok());
    EXPECT_FALSE(config.Activate());  // nothing new
}

struct LatencyCase {
    const char* name;
    bool withFile;                // else no source: the fetch fails, after the same wait
    std::optional<double> given;  // none: the default
    double expected;              // the latency in force
};

// Fetches wait for the latency in unscaled game time, succeeding or failing; bad latencies are replaced.
TEST_F(DesktopRemoteConfigTest, FetchAnswersOnlyOnceItsLatencyHasPassed) {
    ASSERT_FALSE(Files::WriteAll(source(), R"({"k":"v"})"));
    // The cases without a file expect the same wait as those with one, which shows that failure is
    // not reported early. NaN and infinity fall back to 0.5, while -1 becomes 0.
    const std::vector<LatencyCase> cases = {
        {"Default", true, std::nullopt, 0.5},
        {"DefaultWithoutAFile", false, std::nullopt, 0.5},
        {"Given", true, 1.25, 1.25},
        {"Negative", true, -1.0, 0.0},
        {"NaN", false, std::numeric_limits<double>::quiet_NaN(), 0.5},
        {"Infinite", true, std::numeric_limits<double>::infinity(), 0.5},
    };
    for (const LatencyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = c.withFile ? source() : std::filesystem::path{};
        DesktopRemoteConfig config =
            c.given ? DesktopRemoteConfig(file, *c.given) : DesktopRemoteConfig(file);
        EXPECT_EQ(config.latencySeconds(), c.expected);
        int done = 0;
        config.FetchAsync(std::chrono::hours(12), [&] { ++done; });
        // With a latency of 0 there is no moment before the answer falls due, so the early check
        // is skipped.
        if (c.expected > 0) {
            // The two steps straddle the due time with a margin for float rounding: for 0.5 s the
            // pumps come at about 0.4 s and 0.55 s, for 1.25 s at about 1.15 s and 1.3 s.
            app.Advance(static_cast<float>(c.expected) - 0.1f);
            config.Pump();
            EXPECT_EQ(done, 0);
            EXPECT_EQ(config.lastFetchStatus(), Status::Pending);
        }
        app.Advance(0.15f);
        config.Pump();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(config.lastFetchStatus(), c.withFile ? Status::Success : Status::Failure);
        // A further pump must not run the callback again: an answered fetch leaves the queue.
        config.Pump();
        EXPECT_EQ(done, 1);
    }
}

struct FailingSource {
    const char* name;
    const char* text;  // nullptr: no file given
    bool offline;
};

// Deriving from the plain fixture gives the parameterized test the same source() and Fetch()
// helpers.
class DesktopRemoteConfigFailTest : public DesktopRemoteConfigTest,
                                    public ::testing::WithParamInterface<FailingSource> {};

TEST_P(DesktopRemoteConfigFailTest, FetchFails) {
    const auto& c = GetParam();
    if (c.text) {
        ASSERT_FALSE(Files::WriteAll(source(), c.text));
    }
    Application::setInternetReachability(c.offline ? NetworkReachability::NotReachable
                                                   : NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopRemoteConfig config(c.text ? source() : std::filesystem::path{}, 0);
    EXPECT_EQ(Fetch(config), Status::Failure);
    // Nothing was ever fetched by this config, so there is nothing to activate and the key list
    // stays empty.
    EXPECT_FALSE(config.Activate());
    EXPECT_TRUE(config.Keys().empty());
    EXPECT_EQ(app.log().Count(LogLevel::Warning, "remote config: fetch failed"), 1);
    // Reachability is set by a static call and not on the config, so it is put back before the
    // test ends.
    Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The sources stop at different checks: an empty path, reachability, the parser, the object test
// and the text test. The offline case has a valid file, so its failure can come just from
// reachability.
INSTANTIATE_TEST_SUITE_P(Sources, DesktopRemoteConfigFailTest,
                         ::testing::Values(FailingSource{"NoFile", nullptr, false},
                                           FailingSource{"Offline", R"({"k":"v"})", true},
                                           FailingSource{"NotJson", "{", false},
                                           FailingSource{"NotObject", R"(["k"])", false},
                                           FailingSource{"NotText", R"({"k":1})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimor::services
