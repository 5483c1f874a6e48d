// The boss offer drawn for real (EGL) over the main scene as a boss level leaves it (HUD hidden, the level
// waiting off screen): in ja, en and cn at 9:16, and at 9:21 while no rewarded ad is ready. Each picture
// is kept as boss-overlay-<case>.png in $PELLIMOR_TEST_OUTPUT (default: test-output/ in the working
// folder). The checks: the design on the item in its layers' colours, the card around it, the coral paint
// button (grey while no ad is ready), and the background in its boss look.
#include "game/scene/BossOverlayTemplate.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Graphic.h"
#include "game/GameStartup.h"
#include "game/ads/RewardLoadWatcher.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/DesignSamples.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelRecords.h"
#include "game/rewards/BossLevelOverRayManager.h"
#include "game/rewards/Skin.h"
#include "game/scene/MainScene.h"
#include "game/scene/OverlayRenderTest.h"
#include "game/scene/SceneLayout.h"

namespace Corvane {
namespace {

using easel::Color;
using testing::RgbDistance;

using testing::ScreenCase;

class BossOverlayRenderTest : public testing::OverlayRenderTest {
protected:
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        easel::testing::TestApp::Options o = CaseOptions();
        o.buildScene = [] {
            MainScene::Build();
            BossOverlayTemplate::Register();
        };
        app = std::make_unique<easel::testing::TestApp>(o);
        app->Advance(1.f);
        if (easel::Graphics::renderer().device().unavailable()) GTEST_SKIP() << "no OpenGL ES 3 context";
    }

    static std::filesystem::path OutputFolder() {
        const char* dir = std::getenv("PELLIMOR_TEST_OUTPUT");
        std::filesystem::path path = dir && *dir ? dir : std::filesystem::current_path() / "test-output";
        std::filesystem::create_directories(path);
        return path;
    }
};

TEST_P(BossOverlayRenderTest, TheOfferShowsTheDesignOnTheItemOnItsCardWithItsButtons) {
    const ScreenCase& c = GetParam();
    const auto records = LevelRecords::LoadAll();
    ASSERT_TRUE(records);
    // The default bundle's first boss level.
    std::shared_ptr<const LevelInfo> info;
    for (const auto& record : records->levelInfos)
        if (record->Name == "16") info = record;
    ASSERT_TRUE(info) << "level 16";

    auto* game = easel::FindObjectOfType<Manager>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(app->RunUntil([&] { return game->state() == Manager::State::Game; }, 10.f))
        << "the first level starts";
    // As the game manager leaves the scene for a boss offer after a clear: the frame faded out, the HUD
    // hidden, the level waiting off screen.
    game->_builder->FrameFadeOut();
    if (easel::SceneObject* hud = easel::Scene::current().Find("HUD")) hud->SetActive(false);
    game->_levelRoot->setLocalPosition(SceneLayout::kSlideIn);
    CoreServices::instance()->saveData().SetSkinIds(Skin().GetIds());
    CoreServices::instance()->saveData().SetSkinState(0, Skin::state::Select);

    easel::SceneObject* overlay = easel::Instantiate(*easel::Templates::Find(BossOverlayTemplate::kPath));
    auto* boss = overlay->GetComponent<BossLevelOverRayManager>();
    if (c.adReady) {
        auto* watcher = overlay->GetComponentInChildren<RewardLoadWatcher>(true);
        watcher->setEnabled(false);
        watcher->SetState(true);
    }
    boss->Init(game->_backGroundManager.get());
    app->Advance(1.f);
    boss->Play(nullptr, nullptr, nullptr, info);
    app->Advance(4.f);  // past the decline button's fade and the background's change

    easel::Graphics::RequestFrame();
    app->Frames(1);
    const auto frame = easel::Graphics::renderer().ReadScreen();
    ASSERT_TRUE(frame);
    ASSERT_FALSE(
        easel::Graphics::renderer().SavePng(OutputFolder() / fmt::format("boss-overlay-{}.png", c.name)));

    const easel::Camera* camera = easel::Camera::main();
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return frame->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The design: where one layer is on top (clear of every shape's edge), the item shows its colour.
    const easel::Transform& item = boss->_TshirtOffset->transform();
    const float side = SceneLayout::kTapeSize * SceneLayout::kOnItemScale;
    int checked = 0, wrong = 0;
    for (int gy = 1; gy < 24; ++gy)
        for (int gx = 1; gx < 24; ++gx) {
            const float u = static_cast<float>(gx) / 24.f, v = static_cast<float>(gy) / 24.f;
            const std::optional<int> settled = testing::SettledTopLayerAt(*info, u, v, 0.03f);
            if (!settled) continue;
            const int layer = *settled;
            const Color expected =
                layer < 0 ? info->TshirtColor : info->rollerColors[static_cast<std::size_t>(layer)];
            const glm::vec3 world =
                item.TransformPoint({(u - 0.5f) * side, -0.12f + (v - 0.5f) * side, -0.11f});
            ++checked;
            if (RgbDistance(at(world), expected) > 0.12f) ++wrong;
        }
    EXPECT_GT(checked, 100);
    EXPECT_LE(wrong, checked / 50) << "of " << checked << " points of the design";

    // The card's white rim beside the item, the boss background outside the card.
    EXPECT_LT(RgbDistance(at(item.TransformPoint({1.56f, 0.f, 0.f})), Color::white()), 0.05f) << "card rim";
    const float halfWidth =
        SceneLayout::OrthographicSize(static_cast<float>(c.width) / c.height) * c.width / c.height;
    EXPECT_LT(RgbDistance(at({halfWidth - 0.03f, 0.f, 0.f}), {0.42f, 0.36f, 0.62f, 1.f}), 0.05f)
        << "boss background";

    // The paint button's face: coral when an ad is ready, greyed otherwise.
    const glm::vec2 paint = BossOverlayTemplate::ScreenCentre(*boss->_paintButton);
    const float scale = static_cast<float>(c.width) / 1080.f;
    // Left of the label, on the face (6 above the rect's centre: the lip lies under it).
    const Color face =
        frame->GetPixel(static_cast<int>(paint.x - 262.f * scale), static_cast<int>(paint.y + 6.f * scale));
    if (c.adReady) {
        EXPECT_LT(RgbDistance(face, {1.f, 0.40f, 0.50f, 1.f}), 0.08f) << "coral face";
    } else {
        EXPECT_GT(RgbDistance(face, {1.f, 0.40f, 0.50f, 1.f}), 0.2f) << "greyed face";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BossOverlayRenderTest,
                         ::testing::Values(ScreenCase{"ja", "ja_JP", 1080, 1920, true},
                                           ScreenCase{"en", "en_US", 1080, 1920, true},
                                           ScreenCase{"cn", "zh_CN", 1080, 1920, true},
                                           ScreenCase{"en-9x21-no-ad", "en_US", 1080, 2520, false}),
                         testing::ScreenCaseName);

}  // namespace
}  // namespace Corvane
