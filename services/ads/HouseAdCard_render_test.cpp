// Pixel checks of the house-ad cards as the renderer draws them: above every canvas of the game, a light
// card with a dark round close button, and gone again once closed.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ads/HouseAdNetwork.h"

namespace pellimor::services {

using easel::Camera;
using easel::CameraClearFlags;
using easel::Canvas;
using easel::Color;
using easel::Component;
using easel::CreateObject;
using easel::CreateUIObject;
using easel::Graphics;
using easel::Image;
using easel::Rect;
using easel::SceneObject;
using easel::Texture;

namespace {

using easel::testing::TestApp;
using Net = HouseAdNetwork;

constexpr Color kGameRed{1.f, 0.f, 0.f, 1.f};

float Luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The share of pixels in a screen rectangle (fractions of the frame, from the bottom left) that pass `test`.
float Share(const Texture& frame, Rect area, const std::function<bool(const Color&)>& test) {
    int hits = 0, total = 0;
    const auto w = static_cast<float>(frame.width()), h = static_cast<float>(frame.height());
    for (int y = static_cast<int>(area.y * h); y < static_cast<int>((area.y + area.height) * h); ++y)
        for (int x = static_cast<int>(area.x * w); x < static_cast<int>((area.x + area.width) * w); ++x) {
            hits += test(frame.GetPixel(x, y)) ? 1 : 0;
            ++total;
        }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.f;
}

// The button's screen rectangle as fractions of the frame.
Rect FractionOf(const Component& c, const Texture& frame) {
    const auto corners = c.gameObject().rectTransform()->GetWorldCorners();
    const auto w = static_cast<float>(frame.width()), h = static_cast<float>(frame.height());
    return {corners[0].x / w, corners[0].y / h, (corners[2].x - corners[0].x) / w,
            (corners[2].y - corners[0].y) / h};
}

glm::vec2 CentreOf(const Component& c) {
    const auto corners = c.gameObject().rectTransform()->GetWorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

class HouseAdCardRenderTest : public ::testing::Test {
protected:
    static TestApp::Options Small() {
        TestApp::Options o;
        o.width = 540;  // half the phone's resolution keeps the software renderer quick
        o.height = 960;
        o.buildScene = [] {
            Camera* camera = CreateObject("Camera")->AddComponent<Camera>();
            camera->setClearFlags(CameraClearFlags::SolidColor);
            camera->setBackgroundColor(Color::black());
            // The game's own HUD, high in the game's sorting order: the card must still cover it.
            SceneObject* canvas = CreateUIObject("GameHud");
            canvas->AddComponent<Canvas>()->setSortingOrder(500);
            SceneObject* fill = CreateUIObject("GameFill", &canvas->transform());
            fill->rectTransform()->StretchToParent();
            fill->AddComponent<Image>()->setColor(kGameRed);
        };
        return o;
    }

    HouseAdCardRenderTest() : app(Small()) {
        network = std::make_shared<Net>(Net::Settings{0.0, 1.0, 1});
        network->SetSdkKey("render-test");
        network->InitializeSdk();
        network->LoadInterstitial("i");
        network->LoadRewardedAd("r");
        EXPECT_TRUE(app.RunUntil(
            [&] {
                return network->unitState(Net::AdType::Interstitial, "i") == Net::UnitState::Ready &&
                       network->unitState(Net::AdType::Rewarded, "r") == Net::UnitState::Ready;
            },
            2.f));
    }

    std::shared_ptr<Texture> Draw() {
        Graphics::RequestFrame();
        app.Frames(1);
        return Graphics::renderer().ReadScreen();
    }

    void ExpectACardAboveTheGame(const Texture& frame) {
        // The dimmed backdrop darkens the game's red everywhere around the card.
        EXPECT_GT(Share(frame, {0.f, 0.f, 0.04f, 0.04f}, [](const Color& c) { return c.r < 0.6f; }), 0.95f);
        // The card's lower half (title, tagline, button) is mostly light.
        EXPECT_GT(
            Share(frame, {0.15f, 0.12f, 0.7f, 0.3f}, [](const Color& c) { return Luminance(c) > 0.85f; }),
            0.5f);
        // Its picture is colourful, not the game's red showing through.
        EXPECT_LT(Share(frame, {0.15f, 0.45f, 0.7f, 0.35f},
                        [](const Color& c) { return c.r > 0.9f && c.g < 0.1f; }),
                  0.05f);
        // The close button: a dark disc with a white cross.
        ASSERT_NE(network->closeButton(), nullptr);
        const Rect close = FractionOf(*network->closeButton(), frame);
        EXPECT_GT(Share(frame, close, [](const Color& c) { return Luminance(c) < 0.25f; }), 0.3f);
        EXPECT_GT(Share(frame, close, [](const Color& c) { return Luminance(c) > 0.8f; }), 0.01f);
    }

    TestApp app;
    std::shared_ptr<Net> network;
};

TEST_F(HouseAdCardRenderTest, InterstitialCoversTheGameUntilClosed) {
    network->ShowInterstitial("i");
    app.Advance(static_cast<float>(Net::kCloseDelaySeconds) + 0.1f);
    const auto shown = Draw();
    ASSERT_TRUE(shown);
    ExpectACardAboveTheGame(*shown);

    app.Tap(CentreOf(*network->closeButton()));
    app.Frames(2);
    const auto closed = Draw();
    EXPECT_GT(Share(*closed, {0.f, 0.f, 1.f, 1.f}, [](const Color& c) { return c.r > 0.95f && c.g < 0.05f; }),
              0.99f)
        << "the game's HUD is all that is left";
}

TEST_F(HouseAdCardRenderTest, RewardedCardShowsItsCountdownPill) {
    network->ShowRewardedAd("r");
    app.Advance(2.f);
    const auto shown = Draw();
    ASSERT_TRUE(shown);
    ExpectACardAboveTheGame(*shown);
    EXPECT_GT(network->rewardSecondsLeft(), 0.0) << "still counting down";
    // The countdown pill sits at the top left, dark with light text and a gold coin.
    const Rect pill{0.03f, 0.92f, 0.35f, 0.06f};
    EXPECT_GT(Share(*shown, pill, [](const Color& c) { return Luminance(c) < 0.2f; }), 0.3f);
    EXPECT_GT(Share(*shown, pill, [](const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }),
              0.01f);
}

}  // namespace
}  // namespace pellimor::services
