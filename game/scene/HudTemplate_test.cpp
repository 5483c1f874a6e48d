#include "game/scene/HudTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/ui/Font.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/scene/TextFitCheck.h"
#include "game/ui/UIViewManager.h"

namespace Corvane {
namespace {

using Varnek::Localization::LocalizationManager;

class HudTemplateTest : public ::testing::Test {
protected:
    ~HudTemplateTest() override {
        LocalizationManager::Reset();
        easel::Application::Reset();
    }

    UI::UIViewManager* Build() {
        HudTemplate::Register();
        easel::SceneObject* hud =
            easel::Instantiate(*easel::Templates::Find(std::string(HudTemplate::kPath)));
        auto* view = hud->GetComponent<UI::UIViewManager>();
        view->AwakefromManager({}, {}, {});
        return view;
    }

    testing::GameTestApp game;
};

// Every label of the HUD, in each language, draws every glyph and fits its box on one line — the captions
// in both looks of the undo button, the caption at the longest level name.
TEST_F(HudTemplateTest, EveryLabelHasItsGlyphsAndFitsItsBoxInEachLanguage) {
    easel::Font::RegisterLoader();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        LocalizationManager::Reset();
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
        UI::UIViewManager* view = Build();
        view->Prepare(65);
        const UI::MenuButton& undo = *view->_undoMenuButton;
        for (const bool attention : {false, true}) {
            if (attention) view->_undoMenuButton->ToAttention();
            for (easel::Text* text : view->gameObject().GetComponentsInChildren<easel::Text>(true)) {
                const std::string where =
                    fmt::format("{} {} \"{}\"", locale, text->gameObject().name(), text->text());
                ASSERT_FALSE(text->text().empty()) << where;
                testing::ExpectGlyphsAndOneLineFit(*text, where);
            }
        }
        EXPECT_EQ(undo._text->gameObject().rectTransform()->sizeDelta(), undo._attentionTextSize);
        easel::Scene::current().Destroy(&view->gameObject());
        game.app->Frames(1);
    }
}

// In play the HUD keeps to the band above the play area: clear of the garment and of the ad banner at the
// bottom, and on screen, from 3:4 to 9:21.
TEST_F(HudTemplateTest, ControlsStayInTheTopBandAtEveryAspect) {
    UI::UIViewManager* view = Build();
    view->Prepare(9);
    view->Init(3);
    view->SetUndoButton(true);
    view->SetHintButton(true);
    view->SetMenuButton(true);
    view->_undoMenuButton->ToAttention();
    for (const glm::ivec2 screen :
         {glm::ivec2(1440, 1920), glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1080, 2520)}) {
        easel::Screen::SetResolution(screen.x, screen.y, false);
        game.app->Frames(1);
        // Canvas units per screen pixel: the canvas follows the screen's width.
        const float scale = static_cast<float>(screen.x) / 1080.f;
        for (easel::Graphic* g : view->gameObject().GetComponentsInChildren<easel::Graphic>()) {
            const auto corners = g->gameObject().rectTransform()->GetWorldCorners();
            const std::string where = fmt::format("{} at {}×{}", g->gameObject().name(), screen.x, screen.y);
            EXPECT_GE(corners[0].x, 0.f) << where;
            EXPECT_LE(corners[2].x, static_cast<float>(screen.x)) << where;
            EXPECT_LE(corners[2].y, static_cast<float>(screen.y)) << where;
            // The top 460 canvas units hold the HUD; below them the play area begins.
            EXPECT_GE(corners[0].y, static_cast<float>(screen.y) - 460.f * scale) << where;
        }
    }
}

}  // namespace
}  // namespace Corvane
