// Time, Random, DateTime / Clock, Application, start-up hooks.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"

namespace easel {
namespace {

TEST(TimeTest, DeltaIsScaledAndClampedToAThirdOfASecond) {
    Time::Reset();
    Time::BeginFrame(1.0);  // a one-second hitch
    // The step is capped at a third of a second, while the real-time clock takes the full second.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 3.f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.f);
    Time::setTimeScale(0.5f);
    // The scale applies to deltaTime only: 0.1 s at half speed gives 0.05, and the unscaled value
    // stays 0.1.
    Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Game time is the sum of the capped and scaled steps, not of the real durations.
    EXPECT_NEAR(Time::time(), 1.f / 3.f + 0.05f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::Reset();
}

TEST(ClockTest, WallClockFollowsTheVirtualClock) {
    Time::Reset();
    Clock::FollowEngineClock(*DateTime::ParseIso("2026-12-31T23:59:00"));
    // 120 × 60 frames of 1/60 s add two minutes, so 23:59:00 on the last day of the year becomes
    // 00:01:00 on the first day of the next.
    for (int i = 0; i < 120 * 60; ++i) Time::BeginFrame(1.0 / 60);
    EXPECT_EQ(Clock::Now().ToIsoString(), "2027-01-01T00:01:00");
    // The clock's source is a global flag; left on, later tests would keep reading the virtual
    // date.
    Clock::UseRealTime();
    Time::Reset();
}

TEST(DateTimeTest, ParsingAndArithmetic) {
    // 2026 is not a leap year, so 29 February is refused here but accepted for 2028 below. The
    // other two fail on hour 24 and on a space in place of the "T".
    EXPECT_FALSE(DateTime::ParseIso("2026-02-29T00:00:00"));
    EXPECT_FALSE(DateTime::ParseIso("2026-01-01T24:00:00"));
    EXPECT_FALSE(DateTime::ParseIso("2026-01-01 10:00:00"));
    EXPECT_TRUE(DateTime::ParseIso("2028-02-29T23:59:59"));
    const DateTime d = *DateTime::ParseIso("2019-11-07T21:30:15");
    EXPECT_EQ(d.Date().ToIsoString(), "2019-11-07T00:00:00");
    EXPECT_EQ(d.AddDays(30).ToIsoString(), "2019-12-07T21:30:15");
    EXPECT_EQ(d.dayOfWeek(), 4);  // a Thursday
    // 23 days remain in November, December adds 31 and 1 January one more, which makes 55. The
    // elapsed time is under 55 full days, so this shows that only dates count.
    EXPECT_EQ(DateTime::DaysBetween(d, *DateTime::ParseIso("2020-01-01T00:00:01")), 55);
    // 21:30:15 plus two hours is 23:30:15, still the same date; three hours reach 00:30:15 on the
    // next.
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddHours(2)), 0);
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddHours(3)), 1);  // crosses midnight
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 10));
    // Seeding again with the same value must replay the sequence from its beginning.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<std::size_t>(i)]);

    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        // The integer range excludes its upper bound, whereas the float range below may return
        // either end.
        const int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    // The possible values are -3 to 2, six in all; with 10000 draws, missing one by chance is
    // practically impossible.
    EXPECT_EQ(seen.size(), 6u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width of this range does not fit in an int, so it exercises the arithmetic at the
    // extremes.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(ApplicationTest, LanguageCategoriesOfLocales) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"ja", SystemLanguage::Japanese},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"en_US", SystemLanguage::English},
        {"fr_FR", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.expected) << c.locale;
}

TEST(ApplicationTest, RegionCodes) {
    // Starts from the defaults, whatever region an earlier test left behind.
    Application::Reset();
    Application::SetRegion("chn");
    ASSERT_TRUE(Application::region());
    EXPECT_EQ(Application::region()->twoLetterISORegionName, "CN");
    EXPECT_EQ(Application::region()->threeLetterISORegionName, "CHN");
    EXPECT_EQ(Application::region()->displayName, "China");
    // A two-letter code in lower case replaces the earlier region and fills in the three-letter
    // name too.
    Application::SetRegion("jp");
    EXPECT_EQ(Application::region()->threeLetterISORegionName, "JPN");
    LogCapture log;
    Application::SetRegion("XX");
    EXPECT_FALSE(Application::region());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Application::RegionOfLocale("ja_JP.UTF-8")->twoLetterISORegionName, "JP");
    EXPECT_FALSE(Application::RegionOfLocale("zh-Hans"));
    Application::Reset();
}

TEST(StartupHooksTest, PhasesRunInOrderAndAFailingHookDoesNotStopTheRest) {
    StartupHooks::Clear();
    std::vector<std::string> order;
    // Registered out of phase order on purpose, so the expected result can only come from sorting
    // by phase.
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "c", [&] { order.push_back("scene"); });
    StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "a", [&] { order.push_back("assemblies"); });
    // This hook throws ahead of "b2" in the same phase; "b2" and the later phase must still run.
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "b", [&] { throw std::runtime_error("hook failed"); });
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "b2", [&] { order.push_back("splash"); });
    LogCapture log;
    StartupHooks::RunAll();
    EXPECT_EQ(order, (std::vector<std::string>{"assemblies", "splash", "scene"}));
    EXPECT_EQ(log.Count(LogLevel::Exception, "hook failed"), 1);
    // The hooks capture the local vector by reference, so they must be gone before it is
    // destroyed.
    StartupHooks::Clear();
}

}  // namespace
}  // namespace easel
