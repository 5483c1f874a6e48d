#include "game/scene/SurpriseOverlayTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/rewards/SurpriseOverRay.h"

namespace Corvane {
namespace {

using Varnek::Localization::LocalizationManager;

class SurpriseOverlayTemplateTest : public ::testing::Test {
protected:
    ~SurpriseOverlayTemplateTest() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }
    testing::GameTestApp game;
};

// Every label of the overlay, with the header the game sets, draws every glyph and fits its box on one line
// in each language; the bot finds both buttons by name.
TEST_F(SurpriseOverlayTemplateTest, EveryLabelHasItsGlyphsAndFitsItsBoxInEachLanguage) {
    easel::Font::RegisterLoader();
    SurpriseOverlayTemplate::Register();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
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
        for (easel::Text* text : root->GetComponentsInChildren<easel::Text>(true)) {
            if (text->gameObject().name() == "CoinNumber") continue;  // set by a coin reward only
            const std::string where =
                fmt::format("{} {} \"{}\"", locale, text->gameObject().name(), text->text());
            ASSERT_FALSE(text->text().empty()) << where;
            const auto font = easel::Resources::Load<easel::Font>(text->font());
            ASSERT_TRUE(font) << where << " " << text->font();
            for (const char32_t cp : easel::TextLayout::Decode(text->text()))
                EXPECT_NE(font->GlyphIndex(cp), 0)
                    << where << fmt::format(" U+{:04X}", static_cast<unsigned>(cp));
            easel::TextLayoutSettings s;
            const glm::vec2 size = text->gameObject().rectTransform()->sizeDelta();
            s.rect = {0.f, 0.f, size.x, size.y};
            s.fontSize = static_cast<float>(text->fontSize());
            s.alignment = text->alignment();
            s.wrap = false;
            const auto layout = easel::TextLayout::Layout(text->text(), s, font->Atlas(text->fontSize()));
            EXPECT_EQ(layout.lineCount, 1) << where;
            EXPECT_TRUE(layout.FitsIn(s.rect))
                << where << " is " << layout.bounds.width << " wide in " << size.x;
            ++checked;
        }
        EXPECT_EQ(checked, 4) << "header, claim, decline, get label";
        easel::Scene::current().DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace Corvane
