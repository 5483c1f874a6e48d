// Index of this file:
// [SECTION] Fixture
// [SECTION] Defaults and log lines
// [SECTION] Slots
// [SECTION] Fixing the test groups

#include "game/analytics/RemoteConfig.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/testing/TestApp.h"
#include "game/analytics/FirebaseWrapper.h"
#include "game/core/SaveData.h"
#include "services/analytics/FakeAnalytics.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using pellimor::services::FakeAnalytics;
using pellimor::services::FakeRemoteConfig;
using Kind = FakeAnalytics::Call::Kind;
using Status = pellimor::services::AnalyticsService::DependencyStatus;
using FetchStatus = pellimor::services::RemoteConfigService::LastFetchStatus;
using TestGroup = RemoteConfig::TestGroup;
using Data = RemoteConfig::InterstitialData;

// [SECTION] Fixture

class RemoteConfigTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the test application already exists when its
    // locale and region are set.
    RemoteConfigTest() {
        easel::Application::SetLocale("ja_JP");
        easel::Application::SetRegion("JP");
    }

    // Analytics on and the fetch finished with `fetch`.
    void StartWrapper(FetchStatus fetch = FetchStatus::Success) {
        // The three steps follow the wrapper's start: initialize, let the analytics dependencies
        // answer, then end the fetch. A test that needs the fetch still pending runs the first two
        // by hand instead of calling this.
        firebase->Initialize(false);
        analytics->AnswerDependencies(Status::Available);
        remote->Complete(fetch);
    }
    // A record holding `slots` (index → text) in twelve otherwise empty slots.
    void Store(const std::vector<std::pair<TestGroup, std::string>>& slots) {
        // The count comes first so that the slots exist, then each slot is blanked before the
        // given ones are written. Blanking lets a test call Store repeatedly without keeping texts
        // of an earlier call.
        saveData.SetTestGroupCount(RemoteConfig::kTestGroupCount);
        for (int i = 0; i < RemoteConfig::kTestGroupCount; ++i) saveData.SetTestGroup(i, "");
        for (const auto& [group, text] : slots) saveData.SetTestGroup(static_cast<int>(group), text);
    }
    // Construction alone reads the slots, logs the decisions and sends the user properties, so
    // Store has to run before Make for its texts to count. The config works on the fixture's own
    // wrapper and record, which is why tests can look at saveData afterwards.
    std::unique_ptr<RemoteConfig> Make() { return std::make_unique<RemoteConfig>(*firebase, saveData); }
    // Keeps the info lines that start with the prefix, in the order they were logged; rfind with
    // position 0 can only match at the very beginning.
    std::vector<std::string> ABLines() {
        std::vector<std::string> out;
        for (const auto& text : app.log().Texts(LogLevel::Info)) {
            if (text.rfind("A/B Test : ", 0) == 0) out.push_back(text);
        }
        return out;
    }
    // Pairs of property name and value in the order the fake recorded them, so a comparison also
    // checks the sending order.
    std::vector<std::pair<std::string, std::string>> SentProperties() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& call : analytics->calls(Kind::UserProperty)) out.emplace_back(call.name, call.value);
        return out;
    }

    // Declaration order matters from here on: the wrapper's initializer below reads app.dataDir()
    // and copies both fakes' pointers, so these three must be declared before it. Destruction runs
    // in reverse, so the application goes last.
    easel::testing::TestApp app;
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    // The wrapper shares ownership of the fakes, so the tests keep their own pointers to answer
    // requests and to inspect calls while the wrapper uses the same objects.
    std::unique_ptr<Varnek::FirebaseWrapper> firebase =
        std::make_unique<Varnek::FirebaseWrapper>((app.dataDir() / "cache.json").string(), analytics, remote);
    SaveData saveData;
};

// [SECTION] Defaults and log lines

TEST(RemoteConfigTestGroup, MembersNameTheSlots) {
    // A group's number is its slot in the saved record and the suffix of both its remote key and
    // its user property, so the order is fixed: UsageLimitType is 1, hence "TestGroup1" and
    // "test_group_1". Putting a member in the middle would shift the meaning of slots already
    // stored.
    const std::vector<std::pair<TestGroup, std::string_view>> table = {
        {TestGroup::LevelBundle, "LevelBundle"},
        {TestGroup::UsageLimitType, "UsageLimitType"},
        {TestGroup::Interstitial, "Interstitial"},
        {TestGroup::AutoResolutionType, "AutoResolutionType"},
        {TestGroup::SurpriseRewardPattern, "SurpriseRewardPattern"},
        {TestGroup::UndoPaint, "UndoPaint"},
        {TestGroup::InterstitialType, "InterstitialType"},
        {TestGroup::APG, "APG"},
        {TestGroup::ProgressGauge, "ProgressGauge"},
        {TestGroup::FlyTextType, "FlyTextType"},
        {TestGroup::RollerFX, "RollerFX"},
        {TestGroup::InterstitialIntervalType, "InterstitialIntervalType"},
        {TestGroup::Count, "Count"},
    };
    // The position in the table is the expected number, which also pins Count, the last row, to
    // 12.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<std::int32_t>(table[i].first), static_cast<std::int32_t>(i));
        EXPECT_EQ(RemoteConfig::TestGroupName(table[i].first), table[i].second);
    }
}

// The record has no slots at all here, unlike Store({}), which makes twelve empty ones. Even with
// analytics running and the fetch finished, construction must send nothing and leave the groups
// unassigned.
TEST_F(RemoteConfigTest, FreshInstallKeepsDefaultsAndSendsNothing) {
    StartWrapper();
    const auto config = Make();
    EXPECT_EQ(config->levelBundleName(), "1119_v120_64_boss8");
    EXPECT_EQ(config->usageLimitType(), 0);
    // The default is a space as the letter, value 1 and modifier 0; a slot whose value can't be
    // read ends with the same triple.
    EXPECT_EQ(config->interstitialData(), (Data{u' ', 1.0f, 0.0f}));
    EXPECT_EQ(config->autoResolutionType(), 1);
    EXPECT_EQ(config->surpriseRewardPattern(), 1);
    EXPECT_TRUE(config->undoPaint());
    EXPECT_EQ(config->interstitialType(), 0);
    EXPECT_FALSE(config->apg());
    EXPECT_TRUE(config->ProgressGauge());
    EXPECT_EQ(config->flyTextType(), 0);
    EXPECT_TRUE(config->rollerFX());
    EXPECT_EQ(config->interstitialIntervalType(), 0);
    EXPECT_TRUE(SentProperties().empty());
    EXPECT_FALSE(saveData.testGroupAssigned());
}

// Each line shows the option text after the group's prefix, then the value decided from it. The
// texts mix the outcomes: 7 is clamped to 2 and -3 to 0, "x" falls back to 1, and "On" is not the
// exact word "on", so RollerFX keeps its default True. The wrapper is never started, so parsing
// and logging don't depend on it.
TEST_F(RemoteConfigTest, LogLinesShowEveryDecisionExactly) {
    Store({{TestGroup::LevelBundle, "LevelBundle_1113_v100_66"},
           {TestGroup::UsageLimitType, "UsageLimitType_7"},
           {TestGroup::Interstitial, "Interstitial_A30.5-2.25"},
           {TestGroup::AutoResolutionType, "AutoResolutionType_0"},
           {TestGroup::SurpriseRewardPattern, "SurpriseRewardPattern_x"},
           {TestGroup::UndoPaint, "UndoPaint_off"},
           {TestGroup::InterstitialType, "InterstitialType_2"},
           {TestGroup::APG, "APG_on"},
           {TestGroup::ProgressGauge, "ProgressGauge_off"},
           {TestGroup::FlyTextType, "FlyTextType_-3"},
           {TestGroup::RollerFX, "RollerFX_On"},
           {TestGroup::InterstitialIntervalType, "InterstitialIntervalType_1"}});
    const auto config = Make();
    // The comparison is exact, including the order of the slots and the lower-case
    // "interstitialType" in its line, which differs from the group's own name.
    EXPECT_EQ(ABLines(), (std::vector<std::string>{
                             "A/B Test : LevelBundle : 1113_v100_66 -> 1113_v100_66",
                             "A/B Test : UsageLimitType : 7 -> 2",
                             "A/B Test : Interstitial : A30.5-2.25 -> A 30.5 2.25",
                             "A/B Test : AutoResolutionType : 0 -> 0",
                             "A/B Test : SurpriseRewardPattern : x -> 1",
                             "A/B Test : UndoPaint : off -> False",
                             "A/B Test : interstitialType : 2 -> 2",
                             "A/B Test : APG : on -> True",
                             "A/B Test : ProgressGauge : off -> False",
                             "A/B Test : FlyTextType : -3 -> 0",
                             "A/B Test : RollerFX : On -> True",
                             "A/B Test : InterstitialIntervalType : 1 -> 1",
                         }));
    // The getters must agree with the values on the right of the arrows, so the log can't drift
    // from what is in force.
    EXPECT_EQ(config->levelBundleName(), "1113_v100_66");
    EXPECT_EQ(config->usageLimitType(), 2);
    EXPECT_EQ(config->autoResolutionType(), 0);
    EXPECT_EQ(config->surpriseRewardPattern(), 1);
    EXPECT_FALSE(config->undoPaint());
    EXPECT_EQ(config->interstitialType(), 2);
    EXPECT_TRUE(config->apg());
    EXPECT_FALSE(config->ProgressGauge());
    EXPECT_EQ(config->flyTextType(), 0);
    EXPECT_TRUE(config->rollerFX());
    EXPECT_EQ(config->interstitialIntervalType(), 1);
}

// An empty option leaves two spaces between the colon and the arrow. The Interstitial line has
// three spaces after its arrow: the separator, the default letter, which is itself a space, and
// the separator before 1.
TEST_F(RemoteConfigTest, EmptySlotsLogDefaults) {
    Store({});
    const auto config = Make();
    EXPECT_EQ(ABLines(), (std::vector<std::string>{
                             "A/B Test : LevelBundle :  -> 1119_v120_64_boss8",
                             "A/B Test : UsageLimitType :  -> 0",
                             "A/B Test : Interstitial :  ->   1 0",
                             "A/B Test : AutoResolutionType :  -> 1",
                             "A/B Test : SurpriseRewardPattern :  -> 1",
                             "A/B Test : UndoPaint :  -> True",
                             "A/B Test : interstitialType :  -> 0",
                             "A/B Test : APG :  -> False",
                             "A/B Test : ProgressGauge :  -> True",
                             "A/B Test : FlyTextType :  -> 0",
                             "A/B Test : RollerFX :  -> True",
                             "A/B Test : InterstitialIntervalType :  -> 0",
                         }));
}

// The option table: one slot text, the option it sets and the value it ends with.
struct SlotCase {
    TestGroup group;
    const char* text;
    // Turns the option under test into text, so that integers, switches and the bundle name can
    // share one table and one comparison.
    std::function<std::string(const RemoteConfig&)> read;
    std::string expected;
};

std::string Int(std::int32_t v) {
    return std::to_string(v);
}
// Lower-case words for this table only; the log lines write switches as "True" and "False".
std::string Bool(bool v) {
    return v ? "true" : "false";
}

// [SECTION] Slots

class RemoteConfigSlotTest : public RemoteConfigTest, public ::testing::WithParamInterface<SlotCase> {};

// Just one slot is filled and the other eleven stay empty, so the value read can only come from
// this text or from the option's default.
TEST_P(RemoteConfigSlotTest, SlotSetsItsOption) {
    Store({{GetParam().group, GetParam().text}});
    const auto config = Make();
    EXPECT_EQ(GetParam().read(*config), GetParam().expected) << GetParam().text;
}

const auto kUsage = [](const RemoteConfig& c) { return Int(c.usageLimitType()); };
const auto kUndo = [](const RemoteConfig& c) { return Bool(c.undoPaint()); };
const auto kBundle = [](const RemoteConfig& c) { return c.levelBundleName(); };

// The prefix must match by case: "levelBundle_x" leaves the default bundle, and so does
// "LevelBundle_" with nothing after it. Numbers are clamped to each option's own range, so 9
// becomes 3 for SurpriseRewardPattern and 5 becomes 1 for InterstitialIntervalType. 4294967297
// must give the default 0, where wrapping to 32 bits would give 1.
INSTANTIATE_TEST_SUITE_P(
    Options, RemoteConfigSlotTest,
    ::testing::Values(
        SlotCase{TestGroup::LevelBundle, "LevelBundle_1113_v100_66", kBundle, "1113_v100_66"},
        SlotCase{TestGroup::LevelBundle, "LevelBundle_", kBundle, "1119_v120_64_boss8"},
        SlotCase{TestGroup::LevelBundle, "levelBundle_x", kBundle, "1119_v120_64_boss8"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_1", kUsage, "1"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_7", kUsage, "2"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_-1", kUsage, "0"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_ +2 ", kUsage, "2"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_x", kUsage, "0"},
        SlotCase{TestGroup::UsageLimitType, "UsageLimitType_4294967297", kUsage, "0"},
        SlotCase{TestGroup::AutoResolutionType, "AutoResolutionType_2",
                 [](const RemoteConfig& c) { return Int(c.autoResolutionType()); }, "2"},
        // Another group's prefix in this slot is ignored.
        SlotCase{TestGroup::AutoResolutionType, "UndoPaint_on",
                 [](const RemoteConfig& c) { return Int(c.autoResolutionType()); }, "1"},
        SlotCase{TestGroup::SurpriseRewardPattern, "SurpriseRewardPattern_3",
                 [](const RemoteConfig& c) { return Int(c.surpriseRewardPattern()); }, "3"},
        SlotCase{TestGroup::SurpriseRewardPattern, "SurpriseRewardPattern_9",
                 [](const RemoteConfig& c) { return Int(c.surpriseRewardPattern()); }, "3"},
        SlotCase{TestGroup::UndoPaint, "UndoPaint_off", kUndo, "false"},
        SlotCase{TestGroup::UndoPaint, "UndoPaint_On", kUndo, "true"},
        SlotCase{TestGroup::InterstitialType, "InterstitialType_1",
                 [](const RemoteConfig& c) { return Int(c.interstitialType()); }, "1"},
        SlotCase{TestGroup::APG, "APG_on", [](const RemoteConfig& c) { return Bool(c.apg()); }, "true"},
        SlotCase{TestGroup::APG, "APG_yes", [](const RemoteConfig& c) { return Bool(c.apg()); }, "false"},
        SlotCase{TestGroup::ProgressGauge, "ProgressGauge_off",
                 [](const RemoteConfig& c) { return Bool(c.ProgressGauge()); }, "false"},
        SlotCase{TestGroup::FlyTextType, "FlyTextType_3",
                 [](const RemoteConfig& c) { return Int(c.flyTextType()); }, "3"},
        SlotCase{TestGroup::FlyTextType, "FlyTextType_4",
                 [](const RemoteConfig& c) { return Int(c.flyTextType()); }, "3"},
        SlotCase{TestGroup::RollerFX, "RollerFX_off",
                 [](const RemoteConfig& c) { return Bool(c.rollerFX()); }, "false"},
        SlotCase{TestGroup::InterstitialIntervalType, "InterstitialIntervalType_5",
                 [](const RemoteConfig& c) { return Int(c.interstitialIntervalType()); }, "1"}));

// The text is the whole slot, prefix included, and the expected triple is letter, value and
// modifier.
struct InterstitialCase {
    const char* text;
    Data expected;
};

class RemoteConfigInterstitialTest : public RemoteConfigTest,
                                     public ::testing::WithParamInterface<InterstitialCase> {};

// Equal, or both NaN: a NaN interval is kept as it came.
bool SameFloat(float a, float b) {
    // NaN never equals itself, so == alone would fail the cases that expect NaN. Infinities of the
    // same sign do compare equal and need no special case.
    return a == b || (std::isnan(a) && std::isnan(b));
}

TEST_P(RemoteConfigInterstitialTest, ParsesLetterValueAndModifier) {
    Store({{TestGroup::Interstitial, GetParam().text}});
    // The data is copied out here because the config is a temporary that is destroyed at the end
    // of this statement.
    const Data got = Make()->interstitialData();
    const Data& want = GetParam().expected;
    // Names the slot text in a failure of any check below. The fields are compared one by one,
    // since a comparison of the whole triple would fail on NaN.
    SCOPED_TRACE(GetParam().text);
    EXPECT_EQ(got.Letter, want.Letter);
    EXPECT_TRUE(SameFloat(got.Value, want.Value)) << got.Value;
    EXPECT_TRUE(SameFloat(got.Modifier, want.Modifier)) << got.Modifier;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The option is one letter, a value, and optionally a dash and a modifier. An unreadable value
// rejects everything, so "A2,5-1" gives the default triple, while an unreadable modifier only
// becomes 0, so "N20-x" gives N, 20, 0. Text after a second dash is dropped: "A30-5-9" keeps 5.
// The letter is a single UTF-16 unit, which U+00E9 fits. Its literal is split before "30" because
// the digits would otherwise extend the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigInterstitialTest,
    ::testing::Values(InterstitialCase{"Interstitial_A30-5", {u'A', 30.0f, 5.0f}},
                      InterstitialCase{"Interstitial_S45", {u'S', 45.0f, 0.0f}},
                      InterstitialCase{"Interstitial_A", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_-5", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_N20-x", {u'N', 20.0f, 0.0f}},
                      InterstitialCase{"Interstitial_A30-5-9", {u'A', 30.0f, 5.0f}},
                      InterstitialCase{"Interstitial_A2.5-0.5", {u'A', 2.5f, 0.5f}},
                      // Invariant format: a decimal comma is no number.
                      InterstitialCase{"Interstitial_A2,5-1", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_A30-", {u'A', 30.0f, 0.0f}},
                      InterstitialCase{"Interstitial_Ax", {u' ', 1.0f, 0.0f}},
                      // Infinity and NaN as the invariant format spells them are kept: no interstitial.
                      InterstitialCase{"Interstitial_ANaN", {u'A', kNaN, 0.0f}},
                      InterstitialCase{"Interstitial_AInfinity-NaN", {u'A', kInf, kNaN}},
                      InterstitialCase{"Interstitial_S30-Infinity", {u'S', 30.0f, kInf}},
                      // Other spellings are no number.
                      InterstitialCase{"Interstitial_Anan-5", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_Ainf", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_Anan(1)", {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Interstitial_A3-nan", {u'A', 3.0f, 0.0f}},
                      InterstitialCase{"Interstitial_A 3 - +1.5", {u'A', 3.0f, 1.5f}},
                      InterstitialCase{"Interstitial_\xC3\xA9"
                                       "30",
                                       {u'\u00E9', 30.0f, 0.0f}},
                      // A character outside the BMP leaves half a pair before the number.
                      InterstitialCase{"Interstitial_\xF0\x9F\x98\x80"
                                       "30",
                                       {u' ', 1.0f, 0.0f}},
                      InterstitialCase{"Other_A30-5", {u' ', 1.0f, 0.0f}}));

TEST_F(RemoteConfigTest, InterstitialLogShowsCharacterAndFloatsAsDotNetWritesThem) {
    struct Case {
        const char* slot;
        const char* line;
    };
    // Dashes separate the parts, so neither number can carry a minus sign. In
    // "AInfinity--Infinity" the part after the first dash is empty and the modifier becomes 0; in
    // "S-Infinity" the value itself is empty, so the whole option falls back to the default triple
    // and even the S is lost.
    const std::vector<Case> cases = {
        {"Interstitial_\xC3\xA9"
         "1e20- 0.3",
         "A/B Test : Interstitial : \xC3\xA9"
         "1e20- 0.3 -> \xC3\xA9 1E+20 0.3"},
        {"Interstitial_A1e10-30", "A/B Test : Interstitial : A1e10-30 -> A 1E+10 30"},
        {"Interstitial_ANaN", "A/B Test : Interstitial : ANaN -> A NaN 0"},
        {"Interstitial_AInfinity--Infinity", "A/B Test : Interstitial : AInfinity--Infinity -> A Infinity 0"},
        {"Interstitial_S-Infinity", "A/B Test : Interstitial : S-Infinity ->   1 0"},
        {"Interstitial_A2.5-0.00001", "A/B Test : Interstitial : A2.5-0.00001 -> A 2.5 1E-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Without this, a line logged for an earlier case could satisfy the check of a later one.
        app.log().Clear();
        Store({{TestGroup::Interstitial, c.slot}});
        // The config is dropped at once, since its constructor has already written the line.
        Make();
        EXPECT_TRUE(app.log().Contains(c.line)) << ::testing::PrintToString(ABLines());
    }
}

// [SECTION] Fixing the test groups

TEST_F(RemoteConfigTest, StoredSlotsAreSentAsUserProperties) {
    // Analytics is already running when the config is made, so the properties reach the fake
    // during construction.
    StartWrapper();
    Store({{TestGroup::UsageLimitType, "UsageLimitType_2"}, {TestGroup::APG, "APG_on"}});
    Make();
    std::vector<std::pair<std::string, std::string>> expected;
    // Slots 1 and 7 are UsageLimitType and APG. The ten empty slots are expected too, with empty
    // values, so a property is sent for every slot and not just for the filled ones.
    for (int i = 0; i < 12; ++i) {
        const std::string value = i == 1 ? "UsageLimitType_2" : i == 7 ? "APG_on" : "";
        expected.emplace_back("test_group_" + std::to_string(i), value);
    }
    EXPECT_EQ(SentProperties(), expected);
}

// The path of a first run: fetched values change nothing until FixTestGroup copies them into the
// record, applies them and sends them as user properties.
TEST_F(RemoteConfigTest, FixTestGroupTakesFetchedValuesIntoTheRecord) {
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < 12; ++i) {
        // Key 4 is left out to see what a group without a remote value gets. From there on,
        // positions in the vector are one less than the key's number.
        if (i != 4) values.emplace_back("TestGroup" + std::to_string(i), "v" + std::to_string(i));
    }
    // Indexes 1 and 2 lie before the gap, so they still match the keys TestGroup1 and TestGroup2.
    // The other values, such as "v0", carry no group prefix and leave their options at the
    // defaults.
    values[1].second = "UsageLimitType_1";
    values[2].second = "Interstitial_A30-5";
    // The values have to be in the fake before StartWrapper completes the fetch.
    remote->setRemote(values);
    StartWrapper();
    ASSERT_TRUE(firebase->RemoteConfigReady());
    const auto config = Make();
    // The fetch has already delivered "UsageLimitType_1", yet the default holds because the record
    // has no groups so far.
    EXPECT_EQ(config->usageLimitType(), 0);

    config->FixTestGroup();
    EXPECT_TRUE(app.log().Contains("AssignTestGroup called."));
    ASSERT_EQ(saveData.testGroupCount(), 12);
    EXPECT_EQ(saveData.GetTestGroup(0), "v0");
    EXPECT_EQ(saveData.GetTestGroup(4), "");  // the key is missing
    EXPECT_EQ(config->usageLimitType(), 1);
    EXPECT_EQ(config->interstitialData(), (Data{u'A', 30.0f, 5.0f}));
    // Slot 4 was stored empty, so this option keeps its default of 1.
    EXPECT_EQ(config->surpriseRewardPattern(), 1);
    // Twelve in total means that construction sent nothing and FixTestGroup sent the set exactly
    // once.
    ASSERT_EQ(SentProperties().size(), 12u);
    EXPECT_EQ(SentProperties()[1], (std::pair<std::string, std::string>{"test_group_1", "UsageLimitType_1"}));
    EXPECT_EQ(SentProperties()[4], (std::pair<std::string, std::string>{"test_group_4", ""}));

    // The groups are in the record (written with its next Save), not yet in the file.
    EXPECT_EQ(saveData.GetTestGroup(1), "UsageLimitType_1");
    EXPECT_EQ(SaveData::Load().testGroupCount(), 0);
}

TEST_F(RemoteConfigTest, FixTestGroupWithoutRemoteConfigStoresEmptySlots) {
    // StartWrapper isn't used because it would complete the fetch, and this test needs
    // FixTestGroup to run before that.
    firebase->Initialize(false);
    analytics->AnswerDependencies(Status::Available);  // the fetch is still out
    ASSERT_FALSE(firebase->RemoteConfigReady());
    const auto config = Make();
    config->FixTestGroup();
    EXPECT_TRUE(app.log().Contains("AssignTestGroupNone called."));
    EXPECT_FALSE(app.log().Contains("AssignTestGroup called."));
    // The record gets its full twelve slots even though there is nothing to put in them, so the
    // player is fixed to the defaults.
    ASSERT_EQ(saveData.testGroupCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(saveData.GetTestGroup(i), "");
    remote->Complete(FetchStatus::Failure);  // analytics starts once the fetch has ended
    // The properties were set while analytics was still waiting; they must be kept and delivered
    // now, even though the fetch ended in failure.
    const auto sent = SentProperties();
    ASSERT_EQ(sent.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(sent[static_cast<std::size_t>(i)],
                  (std::pair<std::string, std::string>{"test_group_" + std::to_string(i), ""}));
    }
    EXPECT_EQ(config->surpriseRewardPattern(), 1);
}

// The remote value 2 disagrees with the stored value 1, and the stored one must win: a player who
// has been assigned groups keeps them when the remote settings change.
TEST_F(RemoteConfigTest, AssignedSlotsStayInForce) {
    remote->setRemote({{"TestGroup1", "UsageLimitType_2"}});
    StartWrapper();
    Store({{TestGroup::UsageLimitType, "UsageLimitType_1"}});
    const auto config = Make();
    // Construction has logged its decisions and sent the stored slots. Clearing both records here
    // makes the empty checks below speak for FixTestGroup alone.
    app.log().Clear();
    analytics->Clear();

    config->FixTestGroup();
    EXPECT_EQ(config->usageLimitType(), 1);
    EXPECT_EQ(saveData.GetTestGroup(1), "UsageLimitType_1");
    // With the groups already assigned, FixTestGroup must return without logging, storing or
    // sending.
    EXPECT_TRUE(app.log().lines().empty());
    EXPECT_TRUE(analytics->calls().empty());
}

}  // namespace
}  // namespace Corvane
