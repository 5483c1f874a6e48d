/*
 * Builds the overlay from its registered template once per locale and checks its wiring and its
 * labels without drawing a frame. Each pass sets the language up anew, instantiates the template,
 * compares the overlay's references with what the name lookups find, measures the visible texts
 * and destroys the object again. Localization, locale and templates are shared static state, so
 * they are reset when the loop ends.
 */
#include "game/scene/ReviewOverlayTemplate.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/engagement/ReviewRequesterOverlay.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/TextFitCheck.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using Varnek::HyperCasual::ReviewRequester::Overlay;
using Varnek::Localization::LocalizationManager;

// Every label the overlay shows draws every glyph and fits its box on one line in each language; the stars
// and both buttons are found by name and every reference of the overlay is set.
TEST(ReviewOverlayTemplate, EveryLabelHasItsGlyphsAndFitsAndEveryPartIsWired) {
    easel::testing::TestApp app;
    easel::Templates::Clear();
    easel::Font::RegisterLoader();
    ReviewOverlayTemplate::Register();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        SCOPED_TRACE(locale);
        // The order matters: the old language is dropped and the locale set before Init runs, so
        // that the labels built below come out in this pass's language.
        LocalizationManager::Reset();
        easel::Application::SetLocale(locale);
        LocalizationManager::Init();
        easel::SceneObject* root = easel::Instantiate(*easel::Templates::Find(ReviewOverlayTemplate::kPath));
        EXPECT_EQ(root->name(), ReviewOverlayTemplate::kRootName);
        const Overlay* overlay = root->GetComponent<Overlay>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->_background && overlay->_board && overlay->_rateButton && overlay->_nextButton);
        // These sizes are asserted, not just expected, so a wrongly built overlay stops the test
        // here.
        ASSERT_EQ(overlay->_ratedStars.size(), 5u);
        ASSERT_EQ(overlay->_unratedStars.size(), 5u);
        for (int star = 1; star <= 5; ++star)
            EXPECT_NE(ReviewOverlayTemplate::StarButton(*root, star), nullptr);
        EXPECT_EQ(ReviewOverlayTemplate::RateButton(*root), overlay->_rateButton.get());
        EXPECT_EQ(ReviewOverlayTemplate::NextButton(*root), overlay->_nextButton.get());

        int checked = 0;
        // Passing false leaves inactive objects out, so the labels of the other two languages are
        // neither measured nor counted.
        for (const easel::Text* text : root->GetComponentsInChildren<easel::Text>(false)) {
            const std::string where = fmt::format("{} \"{}\"", text->gameObject().name(), text->text());
            testing::ExpectGlyphsAndOneLineFit(*text, where);
            ++checked;
        }
        EXPECT_EQ(checked, 4) << "title, message, rate, next: one language shown";
        // Destroyed at once, so the next locale starts without this overlay in the scene.
        easel::Scene::current().DestroyImmediate(root);
    }
    LocalizationManager::Reset();
    easel::Application::Reset();
    easel::Templates::Clear();
}

}  // namespace
}  // namespace Corvane
