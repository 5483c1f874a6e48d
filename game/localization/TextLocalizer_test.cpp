/*
 * Runs labels through the real frame loop and checks what a localizer writes into them: text and
 * font chosen by language, written once at the first frame, and an error in the log when the key
 * or the label is missing. The localization manager and the locale are shared by the whole
 * process, so each case resets the manager, sets the locale and calls Init before it makes a label
 * and runs a frame.
 */
#include "game/localization/TextLocalizer.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"

namespace Varnek::Localization {
namespace {

using easel::LogLevel;

// The shipped tables and setting, in the App's frame loop.
class TextLocalizerTest : public ::testing::Test {
protected:
    // Reset here as well as in TearDown, so a language left behind by some other test cannot
    // decide the result.
    void SetUp() override { LocalizationManager::Reset(); }
    void TearDown() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }

    // The fields are set after AddComponent, which works because Start waits for the next frame.
    // With `withText` false, `_text` stays unset, as in a template without its label.
    TextLocalizer& MakeLabel(std::string_view key, bool withText = true) {
        easel::SceneObject* object = scene_.CreateUIObject("UndoLabel");
        auto* localizer = object->AddComponent<TextLocalizer>();
        localizer->_key = std::string(key);
        if (withText) localizer->_text = object->AddComponent<easel::Text>();
        return *localizer;
    }

    // Declared before the app, so it is built first and destroyed last.
    easel::LogCapture log_;
    easel::testing::TestApp app_;
    // Has to stay below app_: members are initialized in declaration order, and this one calls
    // into the app.
    easel::Scene& scene_ = app_.app().scene();
};

TEST_F(TextLocalizerTest, FillsItsLabelWithTheTextAndFontOfTheLanguageWhenItStarts) {
    struct Case {
        const char* locale;
        std::string_view text, font;
    };
    // "zh_TW" gets the English text with the same font as Japanese; only "zh_CN" brings the other
    // font.
    const Case cases[] = {
        {"ja_JP", "もどす", "Fonts/NotoSansCJKjp-Regular"},
        {"en_US", "Undo", "Fonts/NotoSansCJKjp-Regular"},
        {"zh_TW", "Undo", "Fonts/NotoSansCJKjp-Regular"},
        {"zh_CN", "撤销", "Fonts/NotoSansCJKsc-Regular"},
    };
    for (const Case& c : cases) {
        LocalizationManager::Reset();
        easel::Application::SetLocale(c.locale);
        LocalizationManager::Init();
        TextLocalizer& localizer = MakeLabel(LocalizationKey::gameUndo);
        EXPECT_EQ(localizer._text->text(), "") << "nothing before Start";
        app_.Frames(1);
        EXPECT_EQ(localizer._text->text(), c.text) << c.locale;
        EXPECT_EQ(localizer._text->font(), c.font) << c.locale;

        // Overwritten by hand, so a second fill in the next frame would show up as the localized
        // text coming back.
        localizer._text->setText("changed");
        app_.Frames(1);
        EXPECT_EQ(localizer._text->text(), "changed") << "filled once, never again";
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TextLocalizerTest, AnUnknownKeyOrAMissingLabelIsLoggedNotFatal) {
    easel::Application::SetLocale("ja");
    LocalizationManager::Init();
    TextLocalizer& unknown = MakeLabel("no_such_key");
    TextLocalizer& unbound = MakeLabel(LocalizationKey::gameHint, false);
    app_.Frames(1);
    EXPECT_EQ(unknown._text->text(), "");
    // The font is set even when the key is unknown; only the text stays empty.
    EXPECT_EQ(unknown._text->font(), "Fonts/NotoSansCJKjp-Regular");
    EXPECT_EQ(log_.Count(LogLevel::Error, "no_such_keyというキーは存在しません"), 1);
    EXPECT_FALSE(unbound._text);
    EXPECT_EQ(log_.Count(LogLevel::Error, "TextLocalizer on 'UndoLabel': no text to fill for key game_hint"),
              1);
}

}  // namespace
}  // namespace Varnek::Localization
