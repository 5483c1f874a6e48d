// The setting record and the shipped fonts: each language's face has a glyph for every character of its
// table, and the button labels fit their buttons.
#include "game/localization/LocalizationSetting.h"

#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextTable.h"

namespace Varnek::Localization {
namespace {

namespace fs = std::filesystem;

// Compares the dumped text, not the parsed values, because only the text shows the order of the
// members. The three names differ so that a swap of two languages would be seen.
TEST(LocalizationSettingRecordTest, JsonRoundTripKeepsMemberOrder) {
    const LocalizationSetting setting("En", "Ja", "Cn");
    EXPECT_EQ(setting.ToJson().dump(),
              R"({"_enFontFileName":"En","_jaFontFileName":"Ja","_cnFontFileName":"Cn"})");
    const auto back = LocalizationSetting::FromJson(setting.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value().enFontFileName(), "En");
    EXPECT_EQ(back.value().jaFontFileName(), "Ja");
    EXPECT_EQ(back.value().cnFontFileName(), "Cn");
}

// Works on the real asset folders instead of scratch files, so a change to a shipped table, font
// or setting can break these tests without any change in code.
class ShippedLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::Reset();
        easel::Font::RegisterLoader();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }

    // Initialises the manager as the game does for this locale and returns the language's font.
    std::shared_ptr<const easel::Font> FontFor(const char* locale) {
        // Removes the texts and fonts of the previous locale. Otherwise a key missing from the new
        // table would be answered from the old one.
        LocalizationManager::Reset();
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
        return LocalizationManager::GetFont();
    }

    static void SkipWithoutFonts() {
        for (const char* face : {"NotoSansCJKjp-Regular", "NotoSansCJKsc-Regular"}) {
            const fs::path file =
                fs::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" / (std::string(face) + ".otf");
            if (!fs::exists(file))
                GTEST_SKIP() << file
                             << " was not generated at configure time (needs fonts-noto-cjk and fontTools)";
        }
    }

    // Returns the file as it is, with the keys and with line breaks inside texts still written as
    // a backslash and an n. The code must name an existing table, as the loaded asset is used
    // directly.
    static std::string TableText(std::string_view code) {
        return easel::Resources::Load<easel::TextAsset>(fmt::format("Localization/{}", code))->text();
    }

    easel::LogCapture log_;
    easel::Resources resources_{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
};

TEST_F(ShippedLocalizationTest, JapaneseFaceForJapaneseAndEnglishSimplifiedFaceForChinese) {
    const auto setting = LocalizationSetting::Load();
    ASSERT_TRUE(setting);
    // A second check is needed because Load also succeeds when there is no record, with an empty
    // optional.
    ASSERT_TRUE(setting.value().has_value());
    EXPECT_EQ(setting.value()->jaFontFileName(), "NotoSansCJKjp-Regular");
    // English shares the Japanese face, so both languages use one font file and one cache entry.
    EXPECT_EQ(setting.value()->enFontFileName(), "NotoSansCJKjp-Regular");
    EXPECT_EQ(setting.value()->cnFontFileName(), "NotoSansCJKsc-Regular");
}

TEST_F(ShippedLocalizationTest, EveryCharacterOfEveryTableHasAGlyphInItsFont) {
    SkipWithoutFonts();
    struct Case {
        const char* locale;
        std::string_view code;
    };
    // The locale selects the font through the manager, while the code names the table file to
    // read; each pair must mean the same language.
    for (const Case& c : {Case{"ja_JP", "ja"}, Case{"en_US", "en"}, Case{"zh_CN", "cn"}}) {
        const auto font = FontFor(c.locale);
        ASSERT_TRUE(font) << c.locale;
        // Keys are never shown, but checking the whole file costs nothing and keeps the test simple.
        for (const char32_t cp : easel::TextLayout::Decode(TableText(c.code))) {
            // A line break separates entries and is never drawn, so it needs no glyph.
            if (cp == U'\n') continue;
            // Glyph index 0 is the font's "missing glyph" shape, so any other index means that the
            // character can be drawn.
            EXPECT_NE(font->GlyphIndex(cp), 0)
                << font->path() << " has no glyph for U+" << fmt::format("{:04X}", static_cast<unsigned>(cp))
                << " of Localization/" << c.code;
        }
    }
    // Also catches a missing table, setting or font, each of which the manager logs as an error.
    EXPECT_EQ(log_.Count(easel::LogLevel::Error), 0);
}

TEST_F(ShippedLocalizationTest, TheFallbackFaceAlsoCoversEveryTable) {
    SkipWithoutFonts();
    // Without a setting record every language draws in this face.
    const auto fallback = LocalizationManager::GetFont(LocalizationManager::kFallbackFontFileName);
    // No Init is needed before this: the name is passed in directly, so neither the language nor
    // the setting is consulted.
    ASSERT_TRUE(fallback);
    // Chinese is included although its normal face is another one, since without a setting its
    // texts are drawn in this face too.
    for (const std::string_view code : {"ja", "en", "cn"}) {
        for (const char32_t cp : easel::TextLayout::Decode(TableText(code))) {
            if (cp == U'\n') continue;
            EXPECT_NE(fallback->GlyphIndex(cp), 0)
                << code << " U+" << fmt::format("{:04X}", static_cast<unsigned>(cp));
        }
    }
}

// The label areas the templates give these buttons (canvas units at the 1080 × 1920 reference resolution):
// a label must fit on one line inside its area at its font size.
struct ButtonLabel {
    std::string_view key;
    float width, height;
    float fontSize;
};
// These sizes are copies. When a template changes a button's label area or font size, its row must
// change too, or the test goes on measuring the old area.
constexpr ButtonLabel kButtons[] = {
    {LocalizationKey::gameUndo, 200, 64, 40},
    {LocalizationKey::gameHint, 200, 64, 40},
    {LocalizationKey::skinBack, 240, 90, 44},
    {LocalizationKey::pageSkin, 320, 90, 48},
    {LocalizationKey::reviewSubmit, 400, 110, 52},
    {LocalizationKey::reviewProceed, 400, 110, 52},
    {LocalizationKey::surpriseRewardAccept, 480, 120, 56},
    {LocalizationKey::surpriseRewardRefuse, 360, 80, 40},
    {LocalizationKey::surpriseRewardGetSkin, 560, 110, 60},
};

TEST_F(ShippedLocalizationTest, ButtonTextsFitTheirButtons) {
    SkipWithoutFonts();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        // FontFor also loads this locale's texts, so it must come before the GetText call in the
        // inner loop.
        const auto font = FontFor(locale);
        ASSERT_TRUE(font) << locale;
        for (const ButtonLabel& b : kButtons) {
            easel::TextLayoutSettings s;
            s.rect = {0.f, 0.f, b.width, b.height};
            s.fontSize = b.fontSize;
            s.alignment = easel::TextAnchor::MiddleCenter;
            // With wrapping off, a label that is too long stays on one line and runs past the
            // width, where FitsIn finds it. A line count above one then means that the text itself
            // holds a line break.
            s.wrap = false;
            const std::string text = LocalizationManager::GetText(b.key);
            // The atlas is requested at the label's own size. All sizes in the table are whole
            // numbers, so the cast loses nothing; a size such as 40.5 would be measured with the
            // atlas for 40.
            const auto layout = easel::TextLayout::Layout(text, s, font->Atlas(static_cast<int>(b.fontSize)));
            EXPECT_EQ(layout.lineCount, 1) << locale << " " << b.key;
            EXPECT_TRUE(layout.FitsIn(s.rect))
                << locale << " " << b.key << " \"" << text << "\" is " << layout.bounds.width << " × "
                << layout.bounds.height << " in " << b.width << " × " << b.height;
        }
    }
}

}  // namespace
}  // namespace Varnek::Localization
