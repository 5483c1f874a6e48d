// Index of this file:
// [SECTION] Fixture
// [SECTION] Region rule
// [SECTION] Events and user properties
// [SECTION] Fetch and cache
// [SECTION] Hostile caches and lifetime
// [SECTION] Lookups

#include "game/analytics/FirebaseWrapper.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/core/SaveDataPathUtil.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace Varnek {
namespace {

using easel::LogLevel;
using pellimor::services::FakeAnalytics;
using pellimor::services::FakeRemoteConfig;
using Call = FakeAnalytics::Call;
using Kind = FakeAnalytics::Call::Kind;
using Status = pellimor::services::AnalyticsService::DependencyStatus;
using FetchStatus = pellimor::services::RemoteConfigService::LastFetchStatus;
using Parameter = pellimor::services::AnalyticsService::Parameter;

// [SECTION] Fixture

class FirebaseWrapperTest : public ::testing::Test {
protected:
    // A fixed Japanese locale and region keep IsInChina false whatever machine runs the tests.
    // Tests about the region rule override these before they create a wrapper.
    FirebaseWrapperTest() {
        easel::Application::SetLocale("ja_JP");
        easel::Application::SetRegion("JP");
    }

    // Every call builds a new wrapper over the same cache file and the same two fakes, so calling
    // it twice in a test imitates a second start of the game.
    std::unique_ptr<FirebaseWrapper> Make() {
        return std::make_unique<FirebaseWrapper>(cachePath().string(), analytics, remote);
    }
    // Runs the dependency check and the fetch to their end.
    void Answer(Status status = Status::Available, FetchStatus fetch = FetchStatus::Success) {
        // The order matters: the wrapper asks for the fetch only from within the dependency
        // answer, so there is nothing to complete before it. With a status other than Available no
        // fetch is requested at all.
        analytics->AnswerDependencies(status);
        remote->Complete(fetch);
    }
    std::filesystem::path cachePath() const { return app.dataDir() / "cache.json"; }
    // WriteAll returns an error only when it fails, hence ASSERT_FALSE for success. The helper
    // returns void because the ASSERT macros need that.
    void WriteCache(std::string_view text) const { ASSERT_FALSE(easel::Files::WriteAll(cachePath(), text)); }
    // The marker text stands for a file that could not be read, and it can never equal the JSON a
    // test expects.
    std::string ReadCache() const { return easel::Files::ReadAll(cachePath()).value_or("<none>"); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& call : analytics->calls(Kind::Event)) names.push_back(call.name);
        return names;
    }

    // Declared first, so it is built before the fakes and the constructor body and destroyed after
    // them.
    easel::testing::TestApp app;
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
};

// [SECTION] Region rule

struct ChinaCase {
    // One row of the region rule: the locale supplies the language and the region a two- or
    // three-letter code. The two are set separately, so a row can show which of them decides the
    // result.
    const char* locale;
    const char* region;  // nullptr: unknown region
    bool china;
};

class FirebaseWrapperChinaTest : public FirebaseWrapperTest,
                                 public ::testing::WithParamInterface<ChinaCase> {};

// Plays a whole start for each row, including answers from both back ends, and then checks either
// that nothing at all reached them or that the events came through.
TEST_P(FirebaseWrapperChinaTest, RegionOrLanguageSwitchesEverythingOff) {
    const auto& c = GetParam();
    easel::Application::SetLocale(c.locale);
    if (c.region) {
        easel::Application::SetRegion(c.region);
    } else {
        // The fixture has already set Japan, so an unknown region has to be cleared explicitly.
        easel::Application::ClearRegion();
    }
    auto wrapper = Make();
    wrapper->Initialize(false);
    // Properties and an event are supplied so that nothing but the region rule can hold the events
    // back.
    wrapper->SetUserProperty({{"p", "v"}});
    wrapper->AddEvent(std::string("late"), std::nullopt);
    // Called in the China rows too, where no request was made, to show that answers cannot set
    // anything going afterwards.
    Answer();

    EXPECT_EQ(FirebaseWrapper::IsInChina(), c.china);
    if (c.china) {
        // Not even the dependency check may be recorded, as Initialize skips it in this branch.
        EXPECT_TRUE(analytics->calls().empty());
        EXPECT_FALSE(remote->waiting());
        EXPECT_TRUE(remote->expirations().empty());
        // Ready without a fetch: callers waiting on the flag must be let through here as well.
        EXPECT_TRUE(wrapper->RemoteConfigReady());
        EXPECT_FALSE(wrapper->AnalyticsInitializing());
        EXPECT_FALSE(wrapper->RemoteConfigInitializing());
        EXPECT_FALSE(wrapper->AnalyticsReady());
        // Both app_open and "late" were dropped, not queued, because every flag Enqueue looks at
        // was already false when they arrived.
        EXPECT_EQ(wrapper->queuedEvents(), 0u);
        EXPECT_TRUE(app.log().Contains("FirebaseManager() IsInChina() == true. skip all."));
    } else {
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open", "late"}));
    }
}

// The rows cover both code lengths and both letter cases, then a Chinese language in a region
// outside China, which still counts. Taiwan counts neither by region nor by its zh_TW locale. In
// the rows without a region the language alone decides, so zh-Hant is false and zh_CN is true.
INSTANTIATE_TEST_SUITE_P(Regions, FirebaseWrapperChinaTest,
                         ::testing::Values(ChinaCase{"en_US", "CHN", true}, ChinaCase{"en_US", "chn", true},
                                           ChinaCase{"en_US", "CN", true}, ChinaCase{"ja_JP", "JP", false},
                                           ChinaCase{"en_US", "TW", false}, ChinaCase{"zh_CN", "JP", true},
                                           ChinaCase{"zh-Hans", "US", true}, ChinaCase{"zh", "JP", true},
                                           ChinaCase{"zh_TW", "TW", false},
                                           ChinaCase{"zh-Hant", nullptr, false},
                                           ChinaCase{"zh_CN", nullptr, true},
                                           ChinaCase{"en_US", nullptr, false}));

TEST_F(FirebaseWrapperTest, RegionIsLoggedByDisplayName) {
    easel::Application::SetRegion("JPN");
    // The expected name is read from the same source the wrapper uses, so the test does not depend
    // on how the platform spells it.
    const auto name = easel::Application::region()->displayName;
    EXPECT_FALSE(FirebaseWrapper::IsInChina());
    EXPECT_TRUE(app.log().Contains("\tRegion: " + name));
}

// [SECTION] Events and user properties

TEST_F(FirebaseWrapperTest, EventsWaitForAnalyticsAndAUserPropertySetThenGoInOrder) {
    auto wrapper = Make();
    wrapper->Initialize(false);
    // The inner braces pick the Param constructors by argument type: the literal becomes a text
    // value, -2 an integer one.
    wrapper->AddEvent(
        FirebaseWrapper::EventType::LevelStart,
        std::vector<FirebaseWrapper::Param>{{FirebaseWrapper::Param::Type::LevelName, "Level_3"},
                                            {FirebaseWrapper::Param::Type::Index, -2}});
    // This set is replaced by the next line before analytics is on, so it must never be sent.
    wrapper->SetUserProperty({{"test_group_0", "first"}});
    wrapper->SetUserProperty({{"test_group_0", "A"}, {"test_group_1", "B"}});
    wrapper->AddEvent(std::string("custom"), std::vector<FirebaseWrapper::Param>{{std::string("n"), 7}});
    EXPECT_EQ(analytics->calls().size(), 1u);  // only the dependency check so far
    // The three are app_open, level_start and custom. Property sets are held apart from the queue
    // and do not count.
    EXPECT_EQ(wrapper->queuedEvents(), 3u);

    analytics->AnswerDependencies(Status::Available);
    EXPECT_FALSE(wrapper->AnalyticsInitializing());
    // The dependency answer alone does not switch analytics on; that happens in OnFetched.
    EXPECT_FALSE(wrapper->AnalyticsReady());
    EXPECT_EQ(analytics->calls().size(), 1u);  // still waiting for the fetch
    remote->Complete(FetchStatus::Success);

    // The full order of a start: check, collection on, properties in the order given, then the
    // events in the order added. The integers arrive as 64-bit values, and the last field is true
    // just in the rows whose event carries parameters.
    const std::vector<Call> expected = {
        {Kind::CheckDependencies, {}, {}, {}, false},
        {Kind::CollectionEnabled, {}, "true", {}, false},
        {Kind::UserProperty, "test_group_0", "A", {}, false},
        {Kind::UserProperty, "test_group_1", "B", {}, false},
        {Kind::Event, "app_open", {}, {}, false},
        {Kind::Event, "level_start", {}, {{"level_name", "Level_3"}, {"index", std::int64_t{-2}}}, true},
        {Kind::Event, "custom", {}, {{"n", std::int64_t{7}}}, true},
    };
    EXPECT_EQ(analytics->calls(), expected);
    EXPECT_TRUE(
        app.log().Contains("[FirebaseManager.UserProperty.Send]\n\ttest_group_0 = A\n\ttest_group_1 = B\n"));
    // The value of the replaced set does not show up in the log either, since properties are
    // logged only when sent.
    EXPECT_FALSE(app.log().Contains("first"));

    // Once on, a new set and new events go at once; an empty list sends the event without parameters.
    analytics->Clear();
    wrapper->SetUserProperty({{"later", "1"}});
    wrapper->AddEvent(FirebaseWrapper::EventType::LevelEnd, std::vector<FirebaseWrapper::Param>{});
    wrapper->AddErrorEvent("boom");
    const std::vector<Call> after = {
        {Kind::UserProperty, "later", "1", {}, false},
        {Kind::Event, "level_end", {}, {}, false},
        {Kind::Event, "vk_error", {}, {{"arg", "boom"}}, true},
    };
    EXPECT_EQ(analytics->calls(), after);
}

// The window between the dependency check and the fetch's answer: analytics is neither initialising nor
// on, and what is added then must still go out once the fetch ends, whatever its outcome.
TEST_F(FirebaseWrapperTest, EventsAddedWhileTheFetchRunsAreSentAfterItInOrder) {
    // Both outcomes are tried because OnFetched starts analytics in either case, while only
    // success touches the values and the cache.
    for (const FetchStatus fetch : {FetchStatus::Success, FetchStatus::Failure}) {
        SCOPED_TRACE(pellimor::services::RemoteConfigService::StatusName(fetch));
        // The fake is shared by both rounds, so the calls of the first must be cleared before the
        // second is judged.
        analytics->Clear();
        auto wrapper = Make();
        wrapper->Initialize(false);
        wrapper->AddEvent(std::string("before"), std::nullopt);
        analytics->AnswerDependencies(Status::Available);
        // These three assertions pin down the window under test: the fetch is pending and neither
        // analytics flag is up. Without them the test could pass while adding its events at some
        // other stage.
        ASSERT_TRUE(remote->waiting());
        ASSERT_FALSE(wrapper->AnalyticsInitializing());
        ASSERT_FALSE(wrapper->AnalyticsReady());

        wrapper->AddEvent(std::string("during"), std::vector<FirebaseWrapper::Param>{{std::string("n"), 1}});
        wrapper->SetUserProperty({{"test_group_0", "A"}});
        wrapper->AddErrorEvent("late");
        // The four are app_open, "before", "during" and the vk_error made by AddErrorEvent.
        EXPECT_EQ(wrapper->queuedEvents(), 4u);
        EXPECT_TRUE(EventNames().empty());

        remote->Complete(fetch);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open", "before", "during", "vk_error"}));
        // The set given during the fetch goes out once, although several calls to TrySendFirebase
        // were made before it could.
        EXPECT_EQ(analytics->calls(Kind::UserProperty).size(), 1u);
        EXPECT_EQ(wrapper->queuedEvents(), 0u);
    }
}

TEST_F(FirebaseWrapperTest, EventsBeforeTheFirstUserPropertySetWaitForIt) {
    auto wrapper = Make();
    wrapper->Initialize(false);
    Answer();
    // Analytics is on at this point, so only the missing property set can be holding the events
    // back.
    ASSERT_TRUE(wrapper->AnalyticsReady());
    wrapper->AddEvent(std::string("e"), std::nullopt);
    EXPECT_TRUE(EventNames().empty());
    // An empty set sends no property, yet it satisfies the condition in TrySendFirebase and
    // releases the queue.
    wrapper->SetUserProperty({});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"app_open", "e"}));
}

TEST_F(FirebaseWrapperTest, DependencyErrorEndsTheWaitsAndDropsLaterEvents) {
    auto wrapper = Make();
    wrapper->Initialize(false);
    // With this status OnDependencies starts no fetch, so nothing would later lower the waiting
    // flags or switch analytics on; it has to end the waits itself.
    analytics->AnswerDependencies(Status::UnavailableMissing);
    // Refused by Enqueue: analytics is no longer initializing, no fetch is running, and it is not
    // ready.
    wrapper->AddEvent(std::string("dropped"), std::nullopt);

    EXPECT_EQ(app.log().Count(LogLevel::Error, "Firebase Dependencies error: UnavailableMissing"), 1);
    EXPECT_TRUE(app.log().Contains("FirebaseApp.CheckAndFixDependenciesAsync End: time="));
    EXPECT_TRUE(app.log().Contains(" Status=UnavailableMissing id=fake-app"));
    EXPECT_FALSE(wrapper->AnalyticsInitializing());
    EXPECT_FALSE(wrapper->RemoteConfigInitializing());
    EXPECT_FALSE(wrapper->AnalyticsReady());
    // Nothing is pending, which shows that the fetch was never requested.
    EXPECT_FALSE(remote->waiting());
    EXPECT_EQ(wrapper->queuedEvents(), 1u);  // the app-open event stays queued
}

TEST_F(FirebaseWrapperTest, QueueKeepsTheNewestThousandEventsAndSaysSoOnce) {
    auto wrapper = Make();
    wrapper->Initialize(false);  // app_open is the oldest
    // With app_open this makes 1006 events for 1000 places, so six are dropped: app_open and e0 to
    // e4.
    for (int i = 0; i < 1005; ++i) wrapper->AddEvent("e" + std::to_string(i), std::nullopt);
    EXPECT_EQ(wrapper->queuedEvents(), FirebaseWrapper::kEventQueueLimit);
    // Six events were dropped but only one line was logged, because the overflow flag stays up
    // until the queue has been drained.
    EXPECT_EQ(app.log().Count(LogLevel::Error, "eventQueue is full"), 1);

    wrapper->SetUserProperty({});
    Answer();
    const auto names = EventNames();
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(names.front(), "e5");
    EXPECT_EQ(names.back(), "e1004");
    EXPECT_EQ(wrapper->queuedEvents(), 0u);
}

// [SECTION] Fetch and cache

TEST_F(FirebaseWrapperTest, CacheFileIsWrittenByteForByteInTheServicesOrder) {
    // The keys are deliberately not in alphabetical order, so a writer that sorted them would
    // fail. The second value needs escapes for the quotes and the backslash, while é has to stay
    // as it is.
    remote->setRemote({{"TestGroup1", "b"}, {"TestGroup0", "a \"q\" \\ é"}, {"Empty", ""}});
    auto wrapper = Make();
    wrapper->Initialize(false);
    Answer();
    // The text ends right after the closing brace, without a line break.
    const std::string expected =
        "{\n"
        "    \"overrideEnabled\": false,\n"
        "    \"items\": [\n"
        "        {\n"
        "            \"key\": \"TestGroup1\",\n"
        "            \"stringValue\": \"b\"\n"
        "        },\n"
        "        {\n"
        "            \"key\": \"TestGroup0\",\n"
        "            \"stringValue\": \"a \\\"q\\\" \\\\ é\"\n"
        "        },\n"
        "        {\n"
        "            \"key\": \"Empty\",\n"
        "            \"stringValue\": \"\"\n"
        "        }\n"
        "    ]\n"
        "}";
    EXPECT_EQ(ReadCache(), expected);
    EXPECT_TRUE(wrapper->RemoteConfigReady());
    EXPECT_FALSE(wrapper->RemoteConfigInitializing());
    // Activated exactly once, before the values were read.
    EXPECT_EQ(remote->activations(), 1);

    // The next start has the values from construction on, in the file's order, and writes the same bytes.
    auto next = Make();
    // Initialize has not been called on this wrapper, so the ready flag can only come from the
    // cache file.
    EXPECT_TRUE(next->RemoteConfigReady());
    EXPECT_FALSE(next->RemoteConfigInitializing());
    EXPECT_EQ(next->GetConfigString("TestGroup0", std::nullopt), "a \"q\" \\ é");
    // Reading and writing again must give the same bytes, otherwise the file would change from one
    // start to the next without any new values.
    EXPECT_EQ(FirebaseWrapper::SerializeConfigData(FirebaseWrapper::ParseConfigData(expected).value()),
              expected);

    FirebaseWrapper::ConfigData empty;
    EXPECT_EQ(FirebaseWrapper::SerializeConfigData(empty),
              "{\n    \"overrideEnabled\": false,\n    \"items\": []\n}");
}

TEST_F(FirebaseWrapperTest, FetchExpirationIsTwelveHoursOrZeroWhenForced) {
    auto normal = Make();
    normal->Initialize(false);
    // The first fetch is requested before the second wrapper exists, which fixes the order of the
    // recorded expirations. Neither fetch needs to be completed, since the expiration is passed
    // with the request.
    analytics->AnswerDependencies(Status::Available);
    auto forced = Make();
    forced->Initialize(true);
    analytics->AnswerDependencies(Status::Available);
    EXPECT_EQ(remote->expirations(),
              (std::vector<std::chrono::seconds>{std::chrono::hours(12), std::chrono::seconds(0)}));
    EXPECT_TRUE(app.log().Contains("FirebaseRemoteConfig Fetch Start: time="));
}

TEST_F(FirebaseWrapperTest, FirstStartOfflineEndsTheWaitWithoutValues) {
    auto wrapper = Make();
    // The warning comes from the constructor, which found no cache file. The next line makes sure
    // that this ordinary case is not logged as an error.
    EXPECT_TRUE(app.log().Count(LogLevel::Warning) >= 1);  // no cache file yet
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
    wrapper->Initialize(false);
    Answer(Status::Available, FetchStatus::Failure);
    // Not ready but no longer initializing: the wait is over, and lookups fall back to the
    // defaults given by the caller.
    EXPECT_FALSE(wrapper->RemoteConfigReady());
    EXPECT_FALSE(wrapper->RemoteConfigInitializing());
    EXPECT_TRUE(wrapper->AnalyticsReady());
    EXPECT_EQ(wrapper->GetConfigString("TestGroup0", "dflt"), "dflt");
    EXPECT_TRUE(app.log().Contains(" status=Failure"));
    // A failed fetch must not write a file; it would be read on the next start as a valid cache
    // holding nothing.
    EXPECT_FALSE(easel::Files::Exists(cachePath()));
}

TEST_F(FirebaseWrapperTest, CachedValuesStayWhenTheFetchFails) {
    WriteCache(R"({"overrideEnabled":false,"items":[{"key":"TestGroup0","stringValue":"7"}]})");
    auto wrapper = Make();
    EXPECT_TRUE(wrapper->RemoteConfigReady());
    wrapper->Initialize(false);
    Answer(Status::Available, FetchStatus::Failure);
    // The ready flag was raised by the cache, and a failed fetch does not take it back.
    EXPECT_TRUE(wrapper->RemoteConfigReady());
    EXPECT_EQ(wrapper->GetConfigInt("TestGroup0", -1), 7);
}

TEST_F(FirebaseWrapperTest, FetchedValuesAreRepairedAndAnUnreadableKeyIsSkipped) {
    // The literal is split after \xff because b is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    remote->setRemote({{"bad",
                        "a\xff"
                        "b"},
                       {"lost", "x"},
                       {"ok", "y"}});
    // Reading this key returns an error, so it must be skipped and logged while the keys around it
    // are still loaded.
    remote->setUnreadable("lost");
    auto wrapper = Make();
    wrapper->Initialize(false);
    Answer();
    // The invalid byte has become U+FFFD, whose UTF-8 form is the three bytes EF BF BD.
    EXPECT_EQ(wrapper->GetConfigString("bad", std::nullopt),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(wrapper->GetConfigString("lost", "gone"), "gone");
    EXPECT_EQ(app.log().Count(LogLevel::Error, "\"lost\""), 1);
    // The saved file has to pass the same checks the next start applies, which include valid
    // UTF-8.
    EXPECT_TRUE(FirebaseWrapper::ParseConfigData(ReadCache()).ok());
    EXPECT_TRUE(app.log().Contains("Firebase RemoteConfig Fetched."));
}

TEST_F(FirebaseWrapperTest, DumpCutsLongValuesToThirtyTwoCodePointsButKeepsThemWhole) {
    // These characters take three bytes each, so a limit counted in bytes would give a different
    // result: 32 of them are 96 bytes. One value lies above the limit, one exactly on it, and the
    // ASCII one is a single character over.
    std::string long40, exact32;
    for (int i = 0; i < 40; ++i) long40 += "あ";
    for (int i = 0; i < 32; ++i) exact32 += "い";
    remote->setRemote({{"long", long40}, {"exact", exact32}, {"ascii", std::string(33, 'x')}});
    auto wrapper = Make();
    wrapper->Initialize(false);
    Answer();
    std::string cut;
    for (int i = 0; i < 32; ++i) cut += "あ";
    // Matched as one continuous text, which also checks the order of the keys and that the value
    // of exactly 32 characters gets no dots.
    EXPECT_TRUE(app.log().Contains("[Fireabse.RemoteConfig]\n\tlong = " + cut + "...\n\texact = " + exact32 +
                                   "\n\tascii = " + std::string(32, 'x') + "...\n"));
    // The cut applies to the log only; lookups return all 40 characters.
    EXPECT_EQ(wrapper->GetConfigString("long", std::nullopt), long40);
}

// [SECTION] Hostile caches and lifetime

struct HostileCache {
    // Used as the suffix of the test's name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    std::string text;
};

class FirebaseWrapperHostileCacheTest : public FirebaseWrapperTest,
                                        public ::testing::WithParamInterface<HostileCache> {};

// Only the constructor runs here, so every check concerns the cache alone, without a fetch that
// could supply values.
TEST_P(FirebaseWrapperHostileCacheTest, LoadsAsNoCacheWithAnErrorLine) {
    WriteCache(GetParam().text);
    auto wrapper = Make();
    EXPECT_FALSE(wrapper->RemoteConfigReady());
    // A refused cache leaves the wait open for the fetch, just as a missing one does.
    EXPECT_TRUE(wrapper->RemoteConfigInitializing());
    // Exactly one line: the refusal is reported as an error and not a second time by another
    // layer.
    EXPECT_EQ(app.log().Count(LogLevel::Error), 1);
    EXPECT_EQ(wrapper->GetConfigString("k", "dflt"), "dflt");
}

// The JSON is well formed and has the right shape. Its value alone is 1048576 characters, so with
// the text around it the file exceeds the limit and size is the only ground for refusing it.
std::string Oversized() {
    std::string text = R"({"items":[{"key":"k","stringValue":")";
    text += std::string(FirebaseWrapper::kCacheFileLimit, 'v');
    return text + "\"}]}";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FirebaseWrapperHostileCacheTest,
    ::testing::Values(HostileCache{"NotJson", "{\"items\": [ "}, HostileCache{"Empty", ""},
                      HostileCache{"Array", "[]"},
                      HostileCache{"ItemsMissing", R"({"overrideEnabled":false})"},
                      HostileCache{"ItemsNotArray", R"({"items":{"key":"k","stringValue":"v"}})"},
                      HostileCache{"OverrideNotBool", R"({"overrideEnabled":"no","items":[]})"},
                      HostileCache{"ItemNotObject", R"({"items":["k"]})"},
                      HostileCache{"KeyMissing", R"({"items":[{"stringValue":"v"}]})"},
                      HostileCache{"KeyNull", R"({"items":[{"key":null,"stringValue":"v"}]})"},
                      HostileCache{"ValueNumber", R"({"items":[{"key":"k","stringValue":5}]})"},
                      HostileCache{"ValueMissing", R"({"items":[{"key":"k"}]})"},
                      HostileCache{
                          "KeyRepeated",
                          R"({"items":[{"key":"k","stringValue":"1"},{"key":"k","stringValue":"2"}]})"},
                      HostileCache{"InvalidUtf8", "{\"items\":[{\"key\":\"k\",\"stringValue\":\"\xff\"}]}"},
                      HostileCache{"OverOneMiB", Oversized()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirebaseWrapperTest, EmptyItemsLoadAndClearTheConfiguration) {
    WriteCache(R"({"overrideEnabled":false,"items":[]})");
    auto wrapper = Make();
    // A valid file with no items counts as loaded, so the wrapper is ready although it holds no
    // values.
    EXPECT_TRUE(wrapper->RemoteConfigReady());
    EXPECT_FALSE(wrapper->RemoteConfigInitializing());
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
}

TEST_F(FirebaseWrapperTest, DeleteCacheRemovesTheFileAndLogsWhenAbsent) {
    WriteCache(R"({"items":[]})");
    auto wrapper = Make();
    wrapper->DeleteCache();
    EXPECT_FALSE(easel::Files::Exists(cachePath()));
    // The file is already gone, so this second call accounts for the single error line expected
    // below.
    wrapper->DeleteCache();
    EXPECT_EQ(app.log().Count(LogLevel::Error), 1);
}

TEST_F(FirebaseWrapperTest, DefaultCachePathSitsBesideTheSaveFile) {
    // Built directly because Make always passes the test's own cache path.
    const FirebaseWrapper wrapper("", analytics, remote);
    EXPECT_EQ(wrapper.remoteConfigCachePath().filename(), "varnek_firebase_manager_cache.json");
    EXPECT_EQ(wrapper.remoteConfigCachePath().parent_path(), SaveDataPathUtil::GetFolderPath());
}

TEST_F(FirebaseWrapperTest, AnswersAfterTheWrapperIsGoneAreIgnored) {
    // The temporary wrapper is destroyed at the end of this statement while the dependency request
    // is still pending in the fake.
    Make()->Initialize(false);
    EXPECT_TRUE(analytics->waiting());
    analytics->AnswerDependencies(Status::Available);  // would touch a destroyed wrapper
    // No fetch was requested, which shows that the answer stopped at the check of the weak pointer
    // and OnDependencies did not run.
    EXPECT_FALSE(remote->waiting());
}

// With the desktop stand-ins (no fetch latency): the remote file's values arrive a frame later, and the
// events file lists the user properties before the app-open event.
TEST_F(FirebaseWrapperTest, DesktopStandInsRunTheWholeStart) {
    const auto source = app.dataDir() / "remote.json";
    ASSERT_FALSE(easel::Files::WriteAll(source, R"({"TestGroup0":"3","TestGroup1":"1"})"));
    auto desktopAnalytics = std::make_shared<pellimor::services::DesktopAnalytics>();
    auto desktopRemote = std::make_shared<pellimor::services::DesktopRemoteConfig>(source, 0.0);
    FirebaseWrapper wrapper(cachePath().string(), desktopAnalytics, desktopRemote);
    wrapper.Initialize(false);
    // Given before the first frame, so the property set is already there when the fetch ends and
    // nothing but the back ends' answers is awaited.
    wrapper.SetUserProperty({{"test_group_0", "3"}});
    // The start needs two answers in turn, first the dependency check and then the fetch it
    // triggers; three rounds leave one to spare.
    for (int frame = 0; frame < 3; ++frame) {
        desktopAnalytics->Pump();
        desktopRemote->Pump();
    }
    EXPECT_TRUE(wrapper.AnalyticsReady());
    EXPECT_EQ(wrapper.GetConfigInt("TestGroup0", -1), 3);
    EXPECT_TRUE(easel::Files::Exists(cachePath()));
    const auto lines = easel::Files::ReadAll(desktopAnalytics->eventsFile()).value_or("");
    const auto property = lines.find(R"("user_property":"test_group_0","value":"3")");
    const auto open = lines.find(R"("event":"app_open","params":{})");
    ASSERT_NE(property, std::string::npos);
    ASSERT_NE(open, std::string::npos);
    // Compares positions in the file: the property line has to come before the event line, as
    // TrySendFirebase sends them.
    EXPECT_LT(property, open);
}

// [SECTION] Lookups

TEST_F(FirebaseWrapperTest, LookupsParseTheInvariantFormat) {
    WriteCache(R"({"items":[{"key":"abc","stringValue":"abc"},{"key":"big","stringValue":"4294967297"},)"
               R"({"key":"neg","stringValue":" -12 "},{"key":"f","stringValue":"1.5"},)"
               R"({"key":"comma","stringValue":"1,5"},{"key":"plus","stringValue":"+2.25"}]})");
    const auto wrapper = Make();
    // The key exists, so its unreadable number gives 0 and not the default of 9.
    EXPECT_EQ(wrapper->GetConfigInt("abc", 9), 0);
    // 4294967297 is 2^32 + 1, and its low 32 bits are 1.
    EXPECT_EQ(wrapper->GetConfigInt("big", 9), 1);
    // The stored text has a space on either side, which the number format allows.
    EXPECT_EQ(wrapper->GetConfigInt("neg", 9), -12);
    EXPECT_EQ(wrapper->GetConfigInt("absent", 9), 9);
    EXPECT_FLOAT_EQ(wrapper->GetConfigFloat("f", 9.f), 1.5f);
    EXPECT_FLOAT_EQ(wrapper->GetConfigFloat("comma", 9.f), 0.f);
    EXPECT_FLOAT_EQ(wrapper->GetConfigFloat("plus", 9.f), 2.25f);
    EXPECT_FLOAT_EQ(wrapper->GetConfigFloat("absent", 9.f), 9.f);
    // Starts with a value so that the check below can tell a reset variable from one left alone.
    std::optional<std::string> text = "x";
    EXPECT_FALSE(wrapper->GetConfig("absent", text));
    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(wrapper->GetConfigString("abc", std::nullopt), "abc");
}

}  // namespace
}  // namespace Varnek
