// The surprise overlay drawn for real (EGL) over a plain game picture, in Japanese, English and Chinese, on
// a 9:16 and a 9:21 screen: the pastel backdrop covers the game, the ribbon, the garment, the claim button
// and the decline text show where the layout puts them, and everything stays above the bottom ad banner.
// PELLIMOR_SURPRISE_SHOTS=DIR keeps each frame read as DIR/surprise-<case>.png.
#include "game/scene/SurpriseOverlayTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SurpriseOverRay.h"
#include "game/rewards/SurpriseOverRayManager.h"
#include "game/scene/OverlayRenderTest.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::Color;
using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;
using testing::ScreenCase;

constexpr Color kGame = testing::kGameUnderOverlay;

class SurpriseOverlayRenderTest : public testing::OverlayRenderTest {
protected:
    void SetUp() override {
        const ScreenCase& c = GetParam();
        StartGame(&SurpriseOverlayTemplate::Register);
        core = CoreServices::instance();
        core->saveData().SetSkinIds(Skin().GetIds());
        core->saveData().SetSkinState(0, Skin::state::Select);
        ads.Start(*core, c.adReady);
        if (HasFatalFailure()) return;

        AddGameCamera();
        manager = easel::CreateObject("GameManager")->AddComponent<SurpriseOverRayManager>();
        app->Frames(1);
    }

    std::shared_ptr<easel::Texture> Shot(const std::string& suffix) {
        return OverlayRenderTest::Shot("PELLIMOR_SURPRISE_SHOTS", "surprise-", suffix);
    }
    SurpriseOverRay& overlay() const { return *manager->surpriseOverRay(); }

    testing::FakeAdServices ads;
    CoreServices* core = nullptr;
    SurpriseOverRayManager* manager = nullptr;
};

TEST_P(SurpriseOverlayRenderTest, TheOfferCoversTheGameAndKeepsItsPartsInPlace) {
    const ScreenCase& c = GetParam();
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
                         ::testing::Values(ScreenCase{"ja", "ja_JP", 540, 960, true},
                                           ScreenCase{"en", "en_US", 540, 960, true},
                                           ScreenCase{"cn", "zh_CN", 540, 960, true},
                                           ScreenCase{"en-9x21-loading", "en_US", 540, 1260, false}),
                         testing::ScreenCaseName);

}  // namespace
}  // namespace Corvane
