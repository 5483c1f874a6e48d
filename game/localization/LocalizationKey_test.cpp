// The key table against the shipped text tables: every key written in every language, nothing more.
#include "game/localization/LocalizationKey.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextTable.h"

namespace Varnek::Localization {
namespace {

using easel::LogLevel;

// Each code serves both as the asset name under Localization/ and as the key of the per-language
// maps below.
constexpr std::string_view kLanguages[] = {"ja", "en", "cn"};

class LocalizationKeyTest : public ::testing::Test {
protected:
    // The manager and the locale are shared by the whole process, so both are reset for the next
    // test.
    void TearDown() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }

    // Merge adds to the map it is given; starting from an empty one keeps the languages apart.
    static TextTable::Map Table(const easel::TextAsset& asset) {
        TextTable::Map map;
        TextTable::Merge(asset.text(), map);
        return map;
    }

    // Declared before resources_, so the capture already exists while the resources are set up and
    // outlives them.
    easel::LogCapture log_;
    easel::Resources resources_{{EASEL_ASSETS_DIR}};
};

TEST_F(LocalizationKeyTest, ThirtyEightDistinctKeys) {
    // A set drops duplicates, so two constants with the same string would bring the size below 38.
    const std::set<std::string_view> keys(LocalizationKey::all.begin(), LocalizationKey::all.end());
    EXPECT_EQ(keys.size(), 38u);
    EXPECT_EQ(LocalizationKey::flyTextFantastic, "fly_text_fantastic");
    EXPECT_EQ(LocalizationKey::notificationBody8, "notification_body_8");
    EXPECT_EQ(LocalizationKey::surpriseRewardGetSkin, "surprise_reward_get_skin");
}

TEST_F(LocalizationKeyTest, EveryShippedTableHoldsExactlyTheKeysWithTexts) {
    for (const std::string_view code : kLanguages) {
        SCOPED_TRACE(code);
        const auto asset =
            easel::Resources::Load<easel::TextAsset>(std::string("Localization/") + std::string(code));
        // Stops the test here, because the asset is dereferenced right after.
        ASSERT_TRUE(asset);
        // The checks on the file's form read the raw bytes and not the text the table is parsed
        // from. With 38 keys the split must give 2 * 38 + 1 = 77 parts.
        const std::string& bytes = asset->bytes();
        EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "byte-order mark";
        EXPECT_FALSE(asset->hadInvalidUtf8());
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << "LF line ends only";
        // Exactly one key line and one text line per key (plus the empty line after the final break): an
        // extra or missing line would shift every later pair.
        EXPECT_EQ(TextTable::SplitLines(bytes).size(), 2 * LocalizationKey::all.size() + 1);

        const TextTable::Map table = Table(*asset);
        // Holds views into the strings of the table, which lives until the end of this pass.
        std::set<std::string_view> keys;
        for (const auto& [key, text] : table) {
            keys.insert(key);
            // An assertion and not an expectation: front() and back() below are undefined on an
            // empty string.
            ASSERT_FALSE(text.empty()) << key;
            EXPECT_EQ(text.find('\t'), std::string::npos) << key;
            EXPECT_NE(text.front(), ' ') << key;
            EXPECT_NE(text.back(), ' ') << key;
        }
        EXPECT_EQ(keys, std::set<std::string_view>(LocalizationKey::all.begin(), LocalizationKey::all.end()));
    }
}

TEST_F(LocalizationKeyTest, TextsAreTranslatedAndVaried) {
    std::map<std::string_view, TextTable::Map> tables;
    for (const std::string_view code : kLanguages)
        tables[code] = Table(
            *easel::Resources::Load<easel::TextAsset>(std::string("Localization/") + std::string(code)));
    for (const std::string_view key : LocalizationKey::all) {
        // A key missing from a table is inserted here with an empty text. If it is missing from
        // two languages, their texts are equal and the comparison below fails.
        const std::string& ja = tables["ja"][std::string(key)];
        const std::string& en = tables["en"][std::string(key)];
        const std::string& cn = tables["cn"][std::string(key)];
        EXPECT_NE(ja, en) << key;
        EXPECT_NE(cn, en) << key;
        EXPECT_NE(ja, cn) << key;
    }
    // Ten different praise words and eight different evening reminders in each language.
    for (const std::string_view code : kLanguages) {
        // Sets again, so a text used twice within one language makes its count fall short of 10 or
        // 8.
        std::set<std::string> praise, titles, bodies;
        for (const std::string_view key : LocalizationKey::all) {
            const std::string& text = tables[code][std::string(key)];
            if (key.starts_with("fly_text_")) praise.insert(text);
            if (key.starts_with("notification_title_")) titles.insert(text);
            if (key.starts_with("notification_body_")) bodies.insert(text);
        }
        EXPECT_EQ(praise.size(), 10u) << code;
        EXPECT_EQ(titles.size(), 8u) << code;
        EXPECT_EQ(bodies.size(), 8u) << code;
    }
}

TEST_F(LocalizationKeyTest, EveryKeyLooksUpInEveryLanguageWithoutAnError) {
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        // Each pass resets the manager, chooses the locale and only then runs Init, so no language
        // leans on the setup of the one before.
        LocalizationManager::Reset();
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
        for (const std::string_view key : LocalizationKey::all)
            EXPECT_FALSE(LocalizationManager::GetText(key).empty()) << locale << " " << key;
    }
    // The capture spans the whole loop, so an error logged in one of the three languages is enough
    // to fail.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    // The loop ended on zh_CN, and neither Reset nor Init runs again after this change. The string
    // searched for is two characters, a backslash and an n, and not a line break.
    easel::Application::SetLocale("ja");
    EXPECT_EQ(LocalizationManager::GetText(LocalizationKey::reviewRequest).find("\\n"), std::string::npos)
        << "the escape became a line break";
}

}  // namespace
}  // namespace Varnek::Localization
