/*
 * Runs the overlay through three locales in one test, building a fresh instance of the template
 * for each. The template is registered once, while the localization state is reset, given a locale
 * and initialised again before each build, so the labels are laid out with that language's words
 * and font. The labels are then measured from their components alone, with no frame rendered.
 */
#include "game/scene/SurpriseOverlayTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/rewards/SurpriseOverRay.h"
#include "game/scene/TextFitCheck.h"

namespace Corvane {
namespace {

using Varnek::Localization::LocalizationManager;

class SurpriseOverlayTemplateTest : public ::testing::Test {
protected:
    // Localization and locale are global state, so both are reset here or the last locale of the
    // loop would carry over into later tests. This body runs before the `game` member is
    // destroyed.
    ~SurpriseOverlayTemplateTest() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }
    testing::GameTestApp game;
};

// Every label of the overlay, with the header the game sets, draws every glyph and fits its box on one line
// in each language; the bot finds both buttons by name.
TEST_F(SurpriseOverlayTemplateTest, EveryLabelHasItsGlyphsAndFitsItsBoxInEachLanguage) {
    // ExpectGlyphsAndOneLineFit loads each label's font through Resources, so the font loader has
    // to be registered before the loop.
    easel::Font::RegisterLoader();
    SurpriseOverlayTemplate::Register();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        // The order matters: the previous language is dropped and the new locale set before Init,
        // and the overlay is instantiated only after that.
        LocalizationManager::Reset();
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
        easel::SceneObject* root =
            easel::Instantiate(*easel::Templates::Find(SurpriseOverlayTemplate::kPath));
        ASSERT_NE(SurpriseOverlayTemplate::ClaimButton(*root), nullptr);
        ASSERT_NE(SurpriseOverlayTemplate::DeclineButton(*root), nullptr);
        root->GetComponent<SurpriseOverRay>()->SetHeader(
            LocalizationManager::GetText(Varnek::Localization::LocalizationKey::surpriseRewardHeader));
        int checked = 0;
        // Passing true takes in inactive objects, so labels that start hidden are measured too.
        for (easel::Text* text : root->GetComponentsInChildren<easel::Text>(true)) {
            if (text->gameObject().name() == "CoinNumber") continue;  // set by a coin reward only
            const std::string where =
                fmt::format("{} {} \"{}\"", locale, text->gameObject().name(), text->text());
            ASSERT_FALSE(text->text().empty()) << where;
            // A missing font ends only the helper, not this loop, so the remaining labels are
            // still checked and counted.
            testing::ExpectGlyphsAndOneLineFit(*text, where);
            ++checked;
        }
        // Guards against a vacuous pass: if labels vanished from the tree, the loop above would
        // succeed without having measured them.
        EXPECT_EQ(checked, 4) << "header, claim, decline, get label";
        // Removed at once, so that the next locale starts without this overlay in the scene.
        easel::Scene::current().DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace Corvane
