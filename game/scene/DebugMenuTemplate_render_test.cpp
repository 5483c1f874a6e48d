// The developers' menu drawn for real (EGL) over a plain game picture on a 9:16 and a 9:21 screen: the
// backdrop dims the game, the white card holds the pink debugger button and the ink texts, and the whole
// card stays inside the screen. PELLIMOR_DEBUG_MENU_SHOTS=DIR keeps each frame as DIR/debug-menu-<case>.png.
#include "game/scene/DebugMenuTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CoreServices.h"
#include "game/core/DebugMenu.h"
#include "game/core/SaveData.h"
#include "game/scene/OverlayRenderTest.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using testing::ScreenCase;

constexpr Color kGame = testing::kGameUnderOverlay;

class DebugMenuRenderTest : public testing::OverlayRenderTest {
protected:
    void SetUp() override {
        StartGame(&DebugMenuTemplate::Register);
        SaveData& save = CoreServices::instance()->saveData();
        save.SetTestGroupCount(12);
        for (int i = 0; i < 12; ++i) save.SetTestGroup(i, i % 3 == 0 ? "B" : "A");

        AddGameCamera();
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        canvas->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
        const auto t = easel::Templates::Find(std::string(DebugMenuTemplate::kPath));
        ASSERT_TRUE(t);
        menu = easel::Instantiate(*t, &canvas->transform(), false)->GetComponent<DebugMenu>();
        menu->Init(CoreServices::instance(), nullptr);
        menu->Show();
        app->Frames(1);
    }
    std::shared_ptr<easel::Texture> Shot(const std::string& suffix) {
        return OverlayRenderTest::Shot("PELLIMOR_DEBUG_MENU_SHOTS", "debug-menu-", suffix);
    }
    // Whether any pixel of the object's rectangle is dark ink (its text is drawn).
    static bool HasInk(const easel::Texture& t, const easel::SceneObject& o) {
        const auto corners = o.rectTransform()->GetWorldCorners();
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const Color p = t.GetPixel(x, y);
                if (p.r + p.g + p.b < 1.6f) return true;
            }
        return false;
    }

    DebugMenu* menu = nullptr;
};

TEST_P(DebugMenuRenderTest, TheCardCoversTheGameWithLegibleParts) {
    const ScreenCase& c = GetParam();
    const auto frame = Shot("");
    if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

    // The game shows dimmed around the card.
    const Color corner = At(*frame, {4.f, h - 4.f});
    EXPECT_FALSE(easel::testing::NearRgb(corner, kGame, 0.05f)) << corner.ToHex();
    EXPECT_LT(corner.g, kGame.g) << corner.ToHex();
    // The card is inside the screen: its corners' rows and columns are on it.
    const easel::SceneObject* card = UiParts::FindInTree(menu->gameObject(), "Card", true);
    ASSERT_NE(card, nullptr);
    const auto cardCorners = card->rectTransform()->GetWorldCorners();
    EXPECT_GT(cardCorners[0].x, 0.f);
    EXPECT_GT(cardCorners[0].y, 0.f);
    EXPECT_LT(cardCorners[2].x, w);
    EXPECT_LT(cardCorners[2].y, h);
    // White card beside the switch's label; pink debugger button beside its text.
    const glm::vec2 fps = UiParts::ScreenCentre(menu->_fpsToggle->gameObject());
    EXPECT_TRUE(easel::testing::NearRgb(At(*frame, fps), Color::white(), 0.05f)) << At(*frame, fps).ToHex();
    const glm::vec2 debugger = UiParts::ScreenCentre(menu->_mediationDebuggerButton->gameObject());
    const Color pink = At(*frame, debugger + glm::vec2(w * 0.33f, 0.f));
    EXPECT_TRUE(easel::testing::NearRgb(pink, {1.f, 0.37f, 0.48f, 1.f}, 0.06f)) << pink.ToHex();
    // The texts are drawn.
    for (const easel::Text* text :
         {menu->_resolutionText.get(), menu->_versionsText.get(), menu->_textGroupText.get()}) {
        SCOPED_TRACE(text->gameObject().name());
        EXPECT_TRUE(HasInk(*frame, text->gameObject()));
    }
    // Switched on: the track turns pink.
    const glm::vec2 track = UiParts::ScreenCentre(menu->_fpsToggle->targetGraphic->gameObject());
    EXPECT_FALSE(easel::testing::NearRgb(At(*frame, track), {1.f, 0.37f, 0.48f, 1.f}, 0.1f));
    menu->_fpsToggle->setIsOn(true);
    const auto on = Shot("-on");
    ASSERT_TRUE(on);
    EXPECT_TRUE(easel::testing::NearRgb(At(*on, track), {1.f, 0.37f, 0.48f, 1.f}, 0.06f))
        << At(*on, track).ToHex();
}

INSTANTIATE_TEST_SUITE_P(Screens, DebugMenuRenderTest,
                         ::testing::Values(ScreenCase{"ja", "ja_JP", 540, 960},
                                           ScreenCase{"cn", "zh_CN", 540, 960},
                                           ScreenCase{"en_9x21", "en_US", 540, 1260}),
                         testing::ScreenCaseName);

}  // namespace
}  // namespace Corvane
