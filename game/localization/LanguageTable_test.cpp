/*
 * Sets a locale on the application and checks which table code comes out, once through
 * LocalizationManager and once through LanguageTable directly. The two must agree for each locale.
 */
#include "game/localization/LanguageTable.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/localization/LocalizationManager.h"

namespace Varnek::Localization {
namespace {

class LanguageTableTest : public ::testing::Test {
protected:
    // The locale is application-wide state, so it is reset after each test and does not leak into
    // the next.
    void TearDown() override { easel::Application::Reset(); }
};

TEST_F(LanguageTableTest, SystemLocalesPickTheirTable) {
    struct Case {
        const char* locale;
        std::string_view code;
    };
    const Case cases[] = {
        {"ja", "ja"},      {"ja_JP", "ja"}, {"zh", "cn"},      {"zh_CN", "cn"},
        {"zh-Hans", "cn"}, {"zh_TW", "en"}, {"zh-Hant", "en"}, {"zh_HK", "en"},
        {"en_US", "en"},   {"fr_FR", "en"}, {"ko_KR", "en"},   {"", "en"},
    };
    for (const Case& c : cases) {
        easel::Application::SetLocale(c.locale);
        EXPECT_EQ(LocalizationManager::language(), c.code) << c.locale;
        EXPECT_EQ(LanguageTable::CodeOf(easel::Application::systemLanguage()), c.code) << c.locale;
    }
}

TEST_F(LanguageTableTest, LanguageIsReadAfreshOnEveryCall) {
    easel::Application::SetLocale("ja");
    EXPECT_EQ(LocalizationManager::language(), "ja");
    // The locale changes with no call to the manager in between, so a language remembered from the
    // first read would fail here.
    easel::Application::SetLocale("zh-Hans");
    EXPECT_EQ(LocalizationManager::language(), "cn");
}

}  // namespace
}  // namespace Varnek::Localization
