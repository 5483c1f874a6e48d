// Application facts: the language category of a locale, region codes.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/testing/Guards.h"

namespace easel {
namespace {

// Covers each branch of the category choice: bare language, region, script, script against region,
// and a language outside the known ones.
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
    // The locale is streamed into the message so that a failure names its row in the table.
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.expected) << c.locale;
}

TEST(ApplicationTest, RegionCodes) {
    // The region is process-wide state and would otherwise be visible to later tests in the same
    // binary, hence the guard holding Reset.
    const testing::ScopedReset application(&Application::Reset);
    Application::SetRegion("chn");
    ASSERT_TRUE(Application::region());
    EXPECT_EQ(Application::region()->twoLetterISORegionName, "CN");
    EXPECT_EQ(Application::region()->threeLetterISORegionName, "CHN");
    EXPECT_EQ(Application::region()->displayName, "China");
    Application::SetRegion("jp");
    EXPECT_EQ(Application::region()->threeLetterISORegionName, "JPN");
    // Capturing starts just before the unknown code, so the count of one belongs to that call
    // alone.
    LogCapture log;
    Application::SetRegion("XX");
    EXPECT_FALSE(Application::region());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // RegionOfLocale only returns a result; the stored region, cleared by "XX" above, is not
    // touched.
    EXPECT_EQ(Application::RegionOfLocale("ja_JP.UTF-8")->twoLetterISORegionName, "JP");
    EXPECT_FALSE(Application::RegionOfLocale("zh-Hans"));
}

}  // namespace
}  // namespace easel
