// The boss overlay's template: its words in each language, and a layout that keeps clear of the banner and
// the screen's sides from 9:16 to 9:21 with the title, the card and the buttons apart.
#include "game/scene/BossOverlayTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/MaskTestSet.h"
#include "game/rewards/BossLevelOverRayManager.h"
#include "game/rewards/Skin.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/TextFitCheck.h"

namespace Corvane {
namespace {

// Fixture that gives each test its own GameTestApp and instances of the overlay made from a
// freshly registered template.
class BossOverlayTemplateTest : public ::testing::Test {
protected:
    // Application and Templates are changed through static calls, not through `game`, so the
    // fixture clears them itself. A destructor's body runs before its members are destroyed, so
    // `game` still exists here.
    ~BossOverlayTemplateTest() override {
        easel::Application::Reset();
        easel::Templates::Clear();
    }

    // Registers on each call, which the template allows, so a test may build several overlays in
    // turn. The result of Find is dereferenced unchecked and relies on the registration just above
    // it.
    easel::SceneObject* Build() {
        BossOverlayTemplate::Register();
        return easel::Instantiate(*easel::Templates::Find(BossOverlayTemplate::kPath));
    }

    testing::GameTestApp game;
};

// Each language shows its own words (and only those), every glyph exists in the text's face, and each
// text fits its box on one line.
TEST_F(BossOverlayTemplateTest, EachLanguageShowsItsWordsWhichHaveTheirGlyphsAndFitTheirBoxes) {
    easel::Font::RegisterLoader();
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        SCOPED_TRACE(locale);
        // Has to come before the overlay is first shown; a later change would not be seen, hence a
        // new overlay for each locale.
        easel::Application::SetLocale(locale);
        easel::SceneObject* overlay = Build();
        overlay->SetActive(true);  // the language is chosen when the overlay first shows
        // The text objects are named by language, with Chinese as "cn": "zh_CN" gives "zh" and
        // then "cn", while "ja_JP" gives just "ja".
        const std::string shown =
            std::string(locale).substr(0, 2) == "zh" ? "cn" : std::string(locale).substr(0, 2);
        int shownTexts = 0;
        // Passing true brings in the inactive texts too, so the hidden languages also go through
        // the glyph and fit checks.
        for (easel::Text* text : overlay->GetComponentsInChildren<easel::Text>(true)) {
            const std::string where =
                fmt::format("{}/{} \"{}\"", text->transform().parent()->gameObject().name(),
                            text->gameObject().name(), text->text());
            EXPECT_EQ(text->gameObject().activeSelf(), text->gameObject().name() == shown) << where;
            if (text->gameObject().activeSelf()) ++shownTexts;
            testing::ExpectGlyphsAndOneLineFit(*text, where);
        }
        // Catches a label that lacks the current language: the loop alone would pass, as it would
        // meet only correctly hidden texts.
        EXPECT_EQ(shownTexts, 3) << "title, paint and decline";
        easel::Scene::current().Destroy(overlay);
        game.app->Frames(1);
    }
}

// Screen rectangles, in pixels: of a UI graphic, and of the card (a world rectangle seen by the main
// camera, whose size follows SceneLayout).
struct Box {
    // Both helpers fill this by position, so the field order matters; y grows upwards.
    float left, bottom, right, top;
};

// Grows a box from the first corner, so the corners' order doesn't matter. They are taken as
// pixels without conversion.
Box UiBox(const easel::Graphic& g) {
    const auto corners = g.gameObject().rectTransform()->GetWorldCorners();
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        b.left = std::min(b.left, c.x);
        b.right = std::max(b.right, c.x);
        b.bottom = std::min(b.bottom, c.y);
        b.top = std::max(b.top, c.y);
    }
    return b;
}

// Projects by hand, for a view centred on the world origin with x to the right and z up: x = 0
// lands on pixel 540 of a 1080 wide screen, x = halfW on 1080. `size` is the full size in the
// quad's own units.
Box WorldBox(const easel::Transform& quad, glm::vec2 size, glm::ivec2 screen) {
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const float halfH = SceneLayout::OrthographicSize(aspect), halfW = halfH * aspect;
    // Starts inside out, so the first corner replaces all four sides.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec2 corner :
         {glm::vec2(-1.f, -1.f), glm::vec2(1.f, 1.f), glm::vec2(-1.f, 1.f), glm::vec2(1.f, -1.f)}) {
        const glm::vec3 w = quad.TransformPoint(glm::vec3(corner * size * 0.5f, 0.f));
        const float x = (w.x / halfW * 0.5f + 0.5f) * static_cast<float>(screen.x);
        const float y = (w.z / halfH * 0.5f + 0.5f) * static_cast<float>(screen.y);
        b = {std::min(b.left, x), std::min(b.bottom, y), std::max(b.right, x), std::max(b.top, y)};
    }
    return b;
}

TEST_F(BossOverlayTemplateTest, EverythingStaysOnScreenAboveTheBannerAndApartFrom9x16To9x21) {
    CoreServices::instance()->saveData().SetSkinIds(Skin().GetIds());
    easel::SceneObject* overlay = Build();
    auto* manager = overlay->GetComponent<BossLevelOverRayManager>();
    manager->Init(nullptr);
    manager->Play(nullptr, nullptr, nullptr, testing::TestRecord("boss", 2));
    // Lets the card finish sliding in, so that it is measured at rest.
    game.app->Advance(4.f);
    const easel::Transform* rim = nullptr;
    for (const easel::Transform* child : manager->_TshirtOffset->transform().children())
        if (child->gameObject().name() == "CardRim") rim = child;
    ASSERT_NE(rim, nullptr);

    // The ratios are 9:16, 9:19.5 and 9:21, then 9:21 again at a smaller width. One live overlay
    // goes through them all, so the layout must also follow a change of resolution.
    for (const glm::ivec2 screen :
         {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1080, 2520), glm::ivec2(720, 1680)}) {
        easel::Screen::SetResolution(screen.x, screen.y, false);
        game.app->Frames(2);
        const auto w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
        // The banner: 150 of the 1080 × 1920 reference, scaled to fit the screen.
        const float banner = 150.f * std::min(w / 1080.f, h / 1920.f);
        // The rim's size is written out here, not read from the quad, so it must change along with
        // the template's.
        const Box card = WorldBox(*rim, {3.2f, 3.1f}, screen);
        const Box title = UiBox(*manager->_titleLabel->GetComponentInChildren<easel::Graphic>());
        const Box paint = UiBox(*manager->_paintButton);
        const Box decline = UiBox(*manager->_declineButton);
        const std::string where = fmt::format("{}×{}", screen.x, screen.y);
        for (const auto& [name, b] : {std::pair{"card", card}, std::pair{"title", title},
                                      std::pair{"paint", paint}, std::pair{"decline", decline}}) {
            EXPECT_GE(b.left, 0.f) << name << " " << where;
            EXPECT_LE(b.right, w) << name << " " << where;
            EXPECT_LE(b.top, h) << name << " " << where;
            // On 720 × 1680 the width limits the scale (0.67 against 0.875), so the bottom edge
            // must be at 100 or higher.
            EXPECT_GE(b.bottom, banner) << name << " " << where;
        }
        // The allowances shrink with the width: at 720 pixels, 30 becomes 20 here and 10 becomes
        // about 6.7 for the paint button below. The decline button gets none.
        EXPECT_LT(card.top, title.bottom + 30.f * w / 1080.f)
            << "the title's shadow may reach the card; " << where;
        EXPECT_LT(paint.top, card.bottom + 10.f * w / 1080.f) << where;
        EXPECT_LT(decline.top, paint.bottom) << where;
    }
}

}  // namespace
}  // namespace Corvane
