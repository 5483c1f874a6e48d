/*
 * Runs the text service against small asset folders written by each test, then once through the
 * real game start-up. The fixture writes tables and a setting record, rebuilds the resources after
 * each write, and InitAs sets the locale before calling Init. Checks then compare texts, font
 * names and the captured error log. Because the service keeps process-wide state, it is reset
 * before and after each test, and also between the cases of a loop.
 */
#include "game/localization/LocalizationManager.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationKey.h"

namespace Varnek::Localization {
namespace {

namespace fs = std::filesystem;
using easel::LogLevel;

// Repeats the manager's message word for word, because the tests compare the whole logged line; a
// change there must be made here too.
constexpr std::string_view kMissingSetting =
    "設定ファイルが存在しません。メニューの「Tools/ローカライズ/設定ファイルを作成」を実行してください";

// A scratch asset root per test, with the tables and setting each test writes into it.
class LocalizationManagerTest : public ::testing::Test {
protected:
    LocalizationManagerTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test name keep the folders of different tests apart, even when they run in
        // parallel processes. Removing the folder first clears what an aborted run may have left.
        root_ = fs::temp_directory_path() /
                (std::string("pellimor_loc_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Localization");
    }
    ~LocalizationManagerTest() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
        // The overload taking an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void SetUp() override { LocalizationManager::Reset(); }

    void Write(const std::string& relative, std::string_view bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the resources are rebuilt.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
        // Resetting first destroys the old instance before the new one is built. With the
        // assignment alone, both would exist for a moment.
        resources_.reset();  // a fresh instance: nothing cached from before the write
        resources_ =
            std::make_unique<easel::Resources>(std::vector<fs::path>{root_, EASEL_GENERATED_ASSETS_DIR});
    }
    void WriteTables() {
        // The three tables differ in form on purpose: ja ends its lines with \n, en mixes \n and
        // \r\n, and cn has no line end after its last text. The \\n inside a text is a backslash
        // and an n in the file, which the lookup must give back as a real line break.
        Write("Localization/ja.txt", "greeting\nこんにちは\nmulti\n一行目\\n二行目\n");
        Write("Localization/en.txt", "greeting\nHello\r\nmulti\r\nfirst\\nsecond\r\n");
        Write("Localization/cn.txt", "greeting\n你好\nmulti\n第一行\\n第二行");
    }
    void WriteSetting() {
        Write("Localization/LocalizationSetting.json",
              R"({"_enFontFileName": "EnFace", "_jaFontFileName": "JaFace", "_cnFontFileName": "CnFace"})");
    }
    void InitAs(const char* locale) {
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
    }

    fs::path root_;
    // Until the first Write, the resources look in a folder that these tests never create, so no
    // table, setting or font is found.
    std::unique_ptr<easel::Resources> resources_ = std::make_unique<easel::Resources>(
        std::vector<fs::path>{fs::temp_directory_path() / "pellimor_loc_none"});
    easel::LogCapture log_;
};

TEST_F(LocalizationManagerTest, SystemLanguagePicksTableAndFont) {
    WriteTables();
    WriteSetting();
    struct Case {
        const char* locale;
        std::string_view greeting, multi, font;
    };
    // Each row gives a locale and the expected results. Both zh_TW and zh-Hant must read English,
    // while plain zh, zh_CN and zh-Hans read Chinese, so testing for the prefix zh alone would
    // fail here.
    const Case cases[] = {
        {"ja_JP", "こんにちは", "一行目\n二行目", "JaFace"},
        {"zh_TW", "Hello", "first\nsecond", "EnFace"},  // traditional Chinese reads English
        {"zh-Hant", "Hello", "first\nsecond", "EnFace"},
        {"en_US", "Hello", "first\nsecond", "EnFace"},
        {"zh", "你好", "第一行\n第二行", "CnFace"},
        {"zh_CN", "你好", "第一行\n第二行", "CnFace"},
        {"zh-Hans", "你好", "第一行\n第二行", "CnFace"},
    };
    for (const Case& c : cases) {
        // Init merges, so without this reset a table that failed to load could go unnoticed behind
        // the texts of the row before.
        LocalizationManager::Reset();
        InitAs(c.locale);
        EXPECT_EQ(LocalizationManager::GetText("greeting"), c.greeting) << c.locale;
        EXPECT_EQ(LocalizationManager::GetText("multi"), c.multi) << c.locale;
        EXPECT_EQ(LocalizationManager::currentFontFileName(), c.font) << c.locale;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty()) << log_.Texts(LogLevel::Error).front();
    EXPECT_EQ(LocalizationManager::GetFontFilePath("JaFace"), "Fonts/JaFace");
}

TEST_F(LocalizationManagerTest, MissingSettingLogsAndUsesTheJapaneseFaceForEveryLanguage) {
    WriteTables();
    InitAs("en_US");
    // Comparing the full list also proves that nothing else was logged: the table itself loaded.
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{std::string(kMissingSetting)});
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "Hello") << "texts load without the setting";
    // Init is not run again here. Only the locale changes, which shows that the font name follows
    // the current language at the time of the call.
    for (const char* locale : {"ja", "en_US", "zh_CN", "zh_TW"}) {
        easel::Application::SetLocale(locale);
        EXPECT_EQ(LocalizationManager::currentFontFileName(), "NotoSansCJKjp-Regular") << locale;
    }
}

TEST_F(LocalizationManagerTest, UnreadableSettingIsLoggedAndTreatedAsMissing) {
    WriteTables();
    struct Case {
        std::string_view json, error;
    };
    // Members are read in the order en, ja, cn and reading stops at the first bad one. The second
    // row passes A and B and fails at the absent cn member, so the error names that one.
    const Case cases[] = {
        {R"({"_enFontFileName": "A", "_jaFontFileName": 7, "_cnFontFileName": "C"})", "_jaFontFileName"},
        {R"({"_enFontFileName": "A", "_jaFontFileName": "B"})", "_cnFontFileName is missing"},
        {R"({"_enFontFileName": "", "_jaFontFileName": "B", "_cnFontFileName": "C"})", "_enFontFileName"},
        {R"(["A", "B", "C"])", "not a JSON object"},
        {R"({"_enFontFileName": )", "LocalizationSetting"},  // not JSON: the loader names the file
    };
    for (const Case& c : cases) {
        LocalizationManager::Reset();
        // Clears the errors of the previous row, which could otherwise satisfy this row's count.
        log_.Clear();
        Write("Localization/LocalizationSetting.json", c.json);
        InitAs("zh_CN");
        EXPECT_GE(log_.Count(LogLevel::Error, c.error), 1) << c.json;
        EXPECT_EQ(LocalizationManager::currentFontFileName(), "NotoSansCJKjp-Regular") << c.json;
        EXPECT_EQ(LocalizationManager::GetText("greeting"), "你好") << c.json;
    }
}

TEST_F(LocalizationManagerTest, MissingTableLogsItsPathAndKeepsEarlierTexts) {
    WriteSetting();
    InitAs("ja");
    // The setting exists, so the missing table is the only error expected.
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{"Localization/jaが存在しません"});
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "");

    Write("Localization/ja.txt", "greeting\nこんにちは\n");
    InitAs("ja");
    // Drops the error that the failed lookup of greeting logged above, so that the next comparison
    // sees only what Init reports.
    log_.Clear();
    InitAs("en_US");  // no en table in this root
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{"Localization/enが存在しません"});
    // Init returned before merging, so the Japanese text is still in the map although the language
    // is now English.
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "こんにちは");
}

TEST_F(LocalizationManagerTest, InitMergesWithoutClearing) {
    WriteSetting();
    Write("Localization/ja.txt", "only_ja\n日本語だけ\ngreeting\nこんにちは");
    Write("Localization/en.txt", "greeting\nHello");
    InitAs("ja");
    InitAs("en");
    // The key greeting is in both tables and the later one wins; only_ja is not in the English
    // table and survives.
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "Hello");
    EXPECT_EQ(LocalizationManager::GetText("only_ja"), "日本語だけ");
}

TEST_F(LocalizationManagerTest, MissingKeyIsLoggedEveryTimeItIsAskedFor) {
    WriteTables();
    WriteSetting();
    InitAs("ja");
    EXPECT_EQ(LocalizationManager::GetText("no_such_key"), "");
    EXPECT_EQ(LocalizationManager::GetText("no_such_key"), "");
    EXPECT_EQ(LocalizationManager::GetText(""), "");
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              (std::vector<std::string>{"no_such_keyというキーは存在しません",
                                        "no_such_keyというキーは存在しません", "というキーは存在しません"}));
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "こんにちは");
    EXPECT_EQ(log_.Count(LogLevel::Error), 3) << "a known key logs nothing";
}

TEST_F(LocalizationManagerTest, LookupsBeforeInitReportEveryKeyAsMissing) {
    // No Init has run, so the text map is empty and the setting is absent; lookups must still
    // answer without failing.
    EXPECT_EQ(LocalizationManager::GetText("greeting"), "");
    EXPECT_EQ(log_.Count(LogLevel::Error, "greetingというキーは存在しません"), 1);
    EXPECT_EQ(LocalizationManager::currentFontFileName(), "NotoSansCJKjp-Regular");
}

TEST_F(LocalizationManagerTest, AFontThatFailsToLoadIsCachedAsNoneAndLoggedOnce) {
    WriteSetting();
    WriteTables();
    InitAs("ja");
    EXPECT_EQ(LocalizationManager::GetFont("NoSuchFace"), nullptr);
    // The second call is answered with the cached null, which is why the count below stays at one.
    EXPECT_EQ(LocalizationManager::GetFont("NoSuchFace"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Font Fonts/NoSuchFace could not be loaded"), 1);
    EXPECT_EQ(LocalizationManager::GetFont("../../etc/passwd"), nullptr)
        << "a path outside the assets is no font";
    // The setting names JaFace for Japanese, but no such font file was written, so the name is
    // valid and the font is still null.
    EXPECT_EQ(LocalizationManager::GetFont("JaFace"), nullptr);
    EXPECT_EQ(LocalizationManager::GetFont(), LocalizationManager::GetFont("JaFace"));
    // Write opens a file but does not create folders, so Fonts must exist first.
    fs::create_directories(root_ / "Fonts");
    Write("Fonts/Broken.ttf", "not a font");
    EXPECT_EQ(LocalizationManager::GetFont("Broken"), nullptr);
}

TEST_F(LocalizationManagerTest, FontsLoadOnceFromTheFontsFolder) {
    const fs::path jp = fs::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" / "NotoSansCJKjp-Regular.otf";
    // The font is produced when the build is configured and may be absent on a machine without the
    // needed packages.
    if (!fs::exists(jp))
        GTEST_SKIP() << jp << " was not generated at configure time (fonts-noto-cjk, fontTools)";
    WriteTables();
    Write("Localization/LocalizationSetting.json",
          R"({"_enFontFileName": "NotoSansCJKjp-Regular", "_jaFontFileName": "NotoSansCJKjp-Regular",
              "_cnFontFileName": "NotoSansCJKsc-Regular"})");
    InitAs("ja");
    const auto font = LocalizationManager::GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->path(), "Fonts/NotoSansCJKjp-Regular");
    // Compares pointers: the second request must return the same object, not a second copy of the
    // font.
    EXPECT_EQ(LocalizationManager::GetFont(), font);
    // The cache is keyed by file name, so two languages naming the same file share one font
    // object.
    EXPECT_EQ(LocalizationManager::GetDefaultFont(), font) << "the English name is the Japanese face";
    EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

TEST(LocalizationStartupTest, TextsAreLoadedAtStartUpBeforeTheFirstScene) {
    // Reset at the start and, in reverse order, at the end.
    const easel::testing::ScopedReset services(&Corvane::CoreServices::ResetForTests);
    const easel::testing::ScopedReset hooks(&easel::StartupHooks::Clear);
    const easel::testing::ScopedReset templates(&easel::Templates::Clear);
    const easel::testing::ScopedReset application(&easel::Application::Reset);
    const easel::testing::ScopedReset localization(&LocalizationManager::Reset);
    Corvane::RegisterGame();
    std::string undoWhenSceneBuilt;
    easel::testing::TestApp::Options options;
    options.locale = "zh_CN";
    // Runs while the scene is being built. The text is captured here and checked later, because a
    // lookup made after the first frame could not show that the texts were ready this early.
    options.buildScene = [&] {
        undoWhenSceneBuilt = LocalizationManager::GetText(LocalizationKey::gameUndo);
    };
    {
        easel::testing::TestApp app(options);
        app.Frames(1);
        EXPECT_EQ(undoWhenSceneBuilt, "撤销");
        EXPECT_EQ(LocalizationManager::currentFontFileName(), "NotoSansCJKsc-Regular");
        EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace Varnek::Localization
