// The surprise overlay drawn for real (EGL) over a plain game picture, in Japanese, English and Chinese, on
// a 9:16 and a 9:21 screen: the pastel backdrop covers the game, the ribbon, the garment, the claim button
// and the decline text show where the layout puts them, and everything stays above the bottom ad banner.
// PELLIMOR_SURPRISE_SHOTS=DIR keeps each frame read as DIR/surprise-<case>.png.
#include "game/scene/SurpriseOverlayTemplate.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Graphic.h"
#include "game/GameStartup.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SurpriseOverRay.h"
#include "game/rewards/SurpriseOverRayManager.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;

// The game's clear colour stands in for the game under the overlay.
constexpr Color kGame{0.15f, 0.55f, 0.35f, 1.f};

struct Case {
    const char* name;
    const char* locale;
    int width, height;
    bool adReady;
};

class SurpriseOverlayRenderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        SurpriseOverlayTemplate::Register();
        easel::testing::TestApp::Options o;
        o.locale = c.locale;
        o.width = c.width;
        o.height = c.height;
        app = std::make_unique<easel::testing::TestApp>(o);
        core = CoreServices::instance();
        core->saveData().SetSkinIds(Skin().GetIds());
        core->saveData().SetSkinState(0, Skin::state::Select);
        ads.Start(*core, c.adReady);
        if (HasFatalFailure()) return;

        easel::SceneObject* camera = easel::CreateObject("Main Camera");
        camera->setTag("MainCamera");
        auto* main = camera->AddComponent<easel::Camera>();
        main->setClearFlags(easel::CameraClearFlags::SolidColor);
        main->setBackgroundColor(kGame);
        manager = easel::CreateObject("GameManager")->AddComponent<SurpriseOverRayManager>();
        app->Frames(1);
    }
    void TearDown() override {
        CoreServices::ResetForTests();
        app.reset();
        easel::Graphics::Shutdown();
        Varnek::Localization::LocalizationManager::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    std::shared_ptr<easel::Texture> Shot(const std::string& suffix) {
        easel::Graphics::RequestFrame();
        app->Frames(1);
        auto frame = easel::Graphics::renderer().ReadScreen();
        if (frame)
            if (const char* dir = std::getenv("PELLIMOR_SURPRISE_SHOTS"))
                (void)easel::Graphics::renderer().SavePng(
                    std::filesystem::path(dir) /
                    ("surprise-" + std::string(GetParam().name) + suffix + ".png"));
        return frame;
    }
    Color At(const easel::Texture& t, glm::vec2 p) const {
        return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    SurpriseOverRay& overlay() const { return *manager->surpriseOverRay(); }

    testing::FakeAdServices ads;
    std::unique_ptr<easel::testing::TestApp> app;
    CoreServices* core = nullptr;
    SurpriseOverRayManager* manager = nullptr;
};

TEST_P(SurpriseOverlayRenderTest, TheOfferCoversTheGameAndKeepsItsPartsInPlace) {
    const Case& c = GetParam();
    manager->PlaySurprisedReward(core);
    ASSERT_TRUE(
        app->RunUntil([&] { return overlay().state() == SurpriseOverRay::State::WaitClaimOrDecline; }, 3.f));
    app->Advance(SurpriseOverRay::kDeclineDelay + SurpriseOverRay::kDeclineFade + 0.1f);
    const auto frame = Shot("");
    if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";

    // The backdrop: a pastel over the whole screen, the game no longer shows in the corners.
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    for (const glm::vec2 corner : {glm::vec2(8.f, h - 8.f), glm::vec2(w - 8.f, 8.f)}) {
        const Color got = At(*frame, corner);
        EXPECT_FALSE(easel::testing::NearRgb(got, kGame, 0.1f)) << got.ToHex();
        EXPECT_GT(got.r + got.g + got.b, 2.4f) << "light, pastel: " << got.ToHex();
    }
    // The ribbon beside the header text, the garment in the middle.
    const easel::SceneObject* ribbon = UiParts::FindInTree(overlay().gameObject(), "Ribbon", true);
    ASSERT_NE(ribbon, nullptr);
    const glm::vec2 header = SurpriseOverlayTemplate::ScreenCentre(*ribbon->GetComponent<easel::Graphic>());
    EXPECT_TRUE(easel::testing::NearRgb(At(*frame, header + glm::vec2(w * 0.33f, 0.f)),
                                        {1.f, 0.56f, 0.67f, 1.f}, 0.06f))
        << At(*frame, header + glm::vec2(w * 0.33f, 0.f)).ToHex();

    // The claim button's face (pink when an ad is ready, grey while not), right of its text.
    const glm::vec2 claim = SurpriseOverlayTemplate::ScreenCentre(*overlay()._claimButton);
    const Color face = At(*frame, claim + glm::vec2(w * 0.24f, 0.f));
    const Color expected = c.adReady ? Color{1.f, 0.37f, 0.48f, 1.f} : Color{0.74f, 0.72f, 0.79f, 1.f};
    EXPECT_TRUE(easel::testing::NearRgb(face, expected, 0.06f)) << face.ToHex();
    // Clear of the ad banner: 150 of the 1920 reference units at the bottom, and a margin.
    const glm::vec2 decline = SurpriseOverlayTemplate::ScreenCentre(*overlay()._declineButton);
    const float scale = w / 1080.f;
    EXPECT_GT(decline.y - 40.f * scale, 170.f * scale);
    EXPECT_GT(header.y, claim.y);

    // The claim: the stamp lands over the garment.
    if (!c.adReady) return;
    app->Tap(claim);
    ads.sdk->Fire(&Events::onRewardedDisplayed, testing::FakeAdServices::Rewarded());
    ads.sdk->Fire(&Events::onRewardedReceivedReward, testing::FakeAdServices::Rewarded(), std::string("coin"),
                  1);
    ads.sdk->Fire(&Events::onRewardedHidden, testing::FakeAdServices::Rewarded());
    ASSERT_EQ(overlay().state(), SurpriseOverRay::State::PlayClaim);
    app->Advance(0.6f);
    const auto claimed = Shot("-claimed");
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(overlay()._getLabel->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, SurpriseOverlayRenderTest,
                         ::testing::Values(Case{"ja", "ja_JP", 540, 960, true},
                                           Case{"en", "en_US", 540, 960, true},
                                           Case{"cn", "zh_CN", 540, 960, true},
                                           Case{"en-9x21-loading", "en_US", 540, 1260, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace Corvane
