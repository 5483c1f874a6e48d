/*
 * Checks the lines DesktopAnalytics produces by reading them back as JSON, from a file or from a
 * sink. The fixture's TestApp supplies the data folder and the frames, and Lines() parses what was
 * written. Besides the format, the tests cover text repair, the roll-over at the size limit, sink
 * mode and the timing of the dependency answer.
 */
#include "services/analytics/DesktopAnalytics.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"

namespace pellimor::services {

using easel::Clock;
using easel::Files;

namespace {

using Json = nlohmann::json;

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return app.dataDir() / "analytics" / "events.jsonl"; }
    // A missing file gives an empty list, while a line that is not JSON makes parse() throw and
    // fails the test.
    std::vector<Json> Lines(const std::filesystem::path& path) const {
        std::vector<Json> lines;
        std::istringstream in(Files::ReadAll(path).value_or(""));
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    easel::testing::TestApp app;
};

TEST_F(DesktopAnalyticsTest, WritesOneLinePerCallUnderTheDataFolder) {
    DesktopAnalytics analytics;
    // Frames run before anything is logged, as the check below wants "t" above zero.
    app.Frames(3);
    analytics.SetUserProperty("test_group_0", "A");
    analytics.LogEvent(AnalyticsService::kEventAppOpen);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: had the value gone through one, it
    // would come back as 9007199254740992.
    analytics.LogEvent("level_end", {{"time_ms", std::int64_t{9007199254740993}},
                                     {"steps", std::int64_t{-3}},
                                     {"level_name", std::string("Level_1")}});

    ASSERT_EQ(analytics.eventsFile(), file());
    const auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object());
        EXPECT_TRUE(line.at("t").is_number());
        EXPECT_GT(line.at("t").get<double>(), 0.0);
        // Relies on the clock reading the same now as when the lines were written, so no frames
        // may run in between.
        EXPECT_EQ(line.at("at"), Clock::Now().ToIsoString());
    }
    // Four keys: "t", "at", "user_property" and "value". An extra field would fail here.
    EXPECT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(lines[0].at("user_property"), "test_group_0");
    EXPECT_EQ(lines[0].at("value"), "A");

    EXPECT_EQ(lines[1].size(), 4u);
    EXPECT_EQ(lines[1].at("event"), "app_open");
    // The form without parameters still writes "params", as an empty object.
    EXPECT_EQ(lines[1].at("params"), Json::object());

    const auto& params = lines[2].at("params");
    EXPECT_EQ(lines[2].at("event"), "level_end");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_TRUE(params.at("time_ms").is_number_integer());
    EXPECT_EQ(params.at("time_ms").get<std::int64_t>(), 9007199254740993);
    EXPECT_TRUE(params.at("steps").is_number_integer());
    EXPECT_EQ(params.at("steps").get<std::int64_t>(), -3);
    EXPECT_EQ(params.at("level_name"), "Level_1");
}

TEST_F(DesktopAnalyticsTest, InvalidUtf8IsRepairedSoEveryLineStaysJson) {
    DesktopAnalytics analytics(file());
    // The byte 0xFF cannot occur in UTF-8; the expected EF BF BD below is U+FFFD, the replacement
    // character.
    analytics.LogEvent("e", {{"arg", std::string("a\xff")}});
    const auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("params").at("arg"), "a\xEF\xBF\xBD");
}

TEST_F(DesktopAnalyticsTest, RollsOverBeforeTheFilePassesTenMegabytes) {
    // Leaves room for 10 bytes. The time, date and name of an event take more than that, so the
    // next line has to roll the file over.
    const std::string old(DesktopAnalytics::kRollOverBytes - 10, 'x');
    // WriteAll returns an error when it fails, so false means the file was written.
    ASSERT_FALSE(Files::WriteAll(file(), old));
    DesktopAnalytics analytics(file());
    analytics.LogEvent("after");
    EXPECT_EQ(Files::ReadAll(file().parent_path() / "events.1.jsonl").value_or(""), old);
    const auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("event"), "after");
}

TEST_F(DesktopAnalyticsTest, ASinkGetsTheFilesLinesAndNothingIsWritten) {
    // One set of calls for each target, so that the outputs can be compared line for line. The
    // stray 0xFF shows that the sink gets repaired text too.
    const auto calls = [](DesktopAnalytics& analytics) {
        analytics.SetUserProperty("test_group_0", "A");
        analytics.LogEvent("level_end",
                           {{"index", std::int64_t{3}}, {"level_name", std::string("Level_3\xff")}});
    };
    app.Frames(2);
    // Kept out of the analytics folder, so that the check below that this folder does not exist
    // shows the sink created nothing there.
    const auto elsewhere = app.dataDir() / "elsewhere.jsonl";
    DesktopAnalytics toFile(elsewhere);
    calls(toFile);
    std::vector<std::string> sunk;
    DesktopAnalytics toSink([&](std::string_view line) { sunk.emplace_back(line); });
    calls(toSink);

    EXPECT_TRUE(toSink.eventsFile().empty());
    std::istringstream written(Files::ReadAll(elsewhere).value_or(""));
    std::vector<std::string> fileLines;
    for (std::string line; std::getline(written, line);) fileLines.push_back(line);
    // Equality includes "t" and "at", so both runs must fall in the same frame. getline() has
    // dropped the newlines, which the sink never gets.
    EXPECT_EQ(sunk, fileLines);
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(Json::parse(sunk[1]).at("params").at("index"), 3);
    EXPECT_FALSE(std::filesystem::exists(file().parent_path()));

    // Without a sink the lines go nowhere, quietly.
    DesktopAnalytics nowhere(DesktopAnalytics::LineSink{});
    calls(nowhere);
    EXPECT_TRUE(app.log().Texts(easel::LogLevel::Error).empty());
}

TEST_F(DesktopAnalyticsTest, DependencyCheckAnswersOnTheNextPump) {
    DesktopAnalytics analytics(file());
    std::vector<AnalyticsService::DependencyStatus> answers;
    analytics.CheckAndFixDependenciesAsync([&](auto status) { answers.push_back(status); });
    EXPECT_TRUE(answers.empty());
    analytics.Pump();
    EXPECT_EQ(answers, (std::vector{AnalyticsService::DependencyStatus::Available}));
    // The first Pump() took the callback out of the queue, so a second one must not answer again.
    analytics.Pump();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(AnalyticsService::StatusName(AnalyticsService::DependencyStatus::UnavailableOther),
              "UnavailableOther");
}

}  // namespace
}  // namespace pellimor::services
