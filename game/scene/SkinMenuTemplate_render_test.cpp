// The skin menu drawn for real (EGL) over a plain game picture, in Japanese, English and Chinese, on a 9:16
// and a 9:21 screen, with a slot of every look: owned, worn, locked (greyed while no rewarded ad is ready)
// and still to come. PELLIMOR_SKIN_SHOTS=DIR keeps each frame read as DIR/skin-menu-<case>.png.
#include "game/scene/SkinMenuTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/scene/OverlayRenderTest.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using SkinState = Skin::state;
using testing::ScreenCase;

constexpr Color kGame = testing::kGameUnderOverlay;

class SkinMenuRenderTest : public testing::OverlayRenderTest {
protected:
    void SetUp() override {
        const ScreenCase& c = GetParam();
        StartGame(&SkinMenuTemplate::Register);
        core = CoreServices::instance();
        SaveData& save = core->saveData();
        save.SetSkinIds(Skin().GetIds());
        save.SetSkinState(0, SkinState::NotSelect);
        save.SetSkinState(1, SkinState::Select);
        save.SetSkinState(2, SkinState::Lock);
        save.SetSkinState(3, SkinState::NotSelect);
        save.SetSkinState(4, SkinState::Lock);
        ads.Start(*core, c.adReady);
        if (HasFatalFailure()) return;
        AddGameCamera();
        root = easel::Instantiate(*easel::Templates::Find(SkinMenuTemplate::kPath));
        root->SetActive(true);
        root->GetComponent<SkinMenuOverRayManager>()->Init(core, nullptr);
        app->Advance(1.2f);  // the facade's readiness, the rays turned a little
    }
    std::shared_ptr<easel::Texture> Shot() {
        return OverlayRenderTest::Shot("PELLIMOR_SKIN_SHOTS", "skin-menu-");
    }
    glm::vec2 SlotCentre(int id) const {
        return UiParts::ScreenCentre(SkinMenuTemplate::SlotButton(*root, id)->gameObject());
    }

    testing::FakeAdServices ads;
    CoreServices* core = nullptr;
    easel::SceneObject* root = nullptr;
};

TEST_P(SkinMenuRenderTest, EverySlotLookDrawsOnAPanelOverTheDimmedGame) {
    const ScreenCase& c = GetParam();
    const auto frame = Shot();
    if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";
    const float scale = static_cast<float>(c.width) / 1080.f;

    // The game shows dimmed in the corner.
    const Color corner = At(*frame, {4.f, 4.f});
    EXPECT_LT(corner.g, kGame.g - 0.1f) << corner.ToHex();
    // The worn slot's mint frame at its left edge; an owned slot's edge is lavender.
    const Color worn = At(*frame, SlotCentre(1) - glm::vec2(114.f * scale, 0.f));
    EXPECT_TRUE(easel::testing::NearRgb(worn, {0.30f, 0.78f, 0.62f, 1.f}, 0.08f)) << worn.ToHex();
    const Color owned = At(*frame, SlotCentre(0) - glm::vec2(117.f * scale, 0.f));
    EXPECT_TRUE(easel::testing::NearRgb(owned, {0.72f, 0.66f, 0.96f, 1.f}, 0.08f)) << owned.ToHex();
    // A locked slot: the dark lock disc (greyed over while no ad is ready).
    const Color lock = At(*frame, SlotCentre(2) + glm::vec2(0.f, 44.f * scale));
    EXPECT_LT(lock.r + lock.g + lock.b, c.adReady ? 1.2f : 2.f) << lock.ToHex();
    // A slot still to come: a pale face.
    const Color placeholder = At(*frame, SlotCentre(6) + glm::vec2(-80.f * scale, 80.f * scale));
    EXPECT_GT(placeholder.r + placeholder.g + placeholder.b, 2.6f) << placeholder.ToHex();
    // The panel's bottom row stays above the 150-unit ad banner.
    const glm::vec2 toggle = UiParts::ScreenCentre(SkinMenuTemplate::VibrationButton(*root)->gameObject());
    EXPECT_GT(toggle.y - 60.f * scale, 170.f * scale);
}

INSTANTIATE_TEST_SUITE_P(Languages, SkinMenuRenderTest,
                         ::testing::Values(ScreenCase{"ja", "ja_JP", 540, 960, true},
                                           ScreenCase{"en", "en_US", 540, 960, true},
                                           ScreenCase{"cn", "zh_CN", 1080, 1920, true},
                                           ScreenCase{"en-9x21-loading", "en_US", 540, 1260, false}),
                         testing::ScreenCaseName);

}  // namespace
}  // namespace Corvane
