// Pixel checks of the review card as the renderer draws it: above every canvas of the game, a light card
// whose chosen stars turn gold, and gone again once closed.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ServicePump.h"
#include "services/review/DesktopReview.h"

namespace pellimor::services {
namespace {

using easel::Color;
using easel::Rect;
using easel::Texture;
using easel::testing::TestApp;

constexpr Color kGameRed{1.f, 0.f, 0.f, 1.f};

// The share of pixels inside a screen rectangle (pixels, bottom left origin) that pass `test`.
float Share(const Texture& frame, Rect area, const std::function<bool(const Color&)>& test) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            hits += test(frame.GetPixel(x, y)) ? 1 : 0;
            ++total;
        }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.f;
}

bool Gold(const Color& c) {
    return c.r > 0.9f && c.g > 0.65f && c.b < 0.4f;
}

TEST(ReviewCardRenderTest, TheCardCoversTheGameShowsTheChosenStarsAndGoesWhenClosed) {
    auto review = std::make_shared<DesktopReview>();
    const easel::testing::ScopedCurrent<ReviewService> current(review);
    TestApp::Options o;
    o.width = 540;  // half the phone's resolution keeps the software renderer quick
    o.height = 960;
    o.locale = "en_US";
    o.buildScene = [] {
        auto* camera = easel::CreateObject("Camera")->AddComponent<easel::Camera>();
        camera->setClearFlags(easel::CameraClearFlags::SolidColor);
        camera->setBackgroundColor(Color::black());
        easel::SceneObject* canvas = easel::CreateUIObject("GameHud");
        canvas->AddComponent<easel::Canvas>()->setSortingOrder(500);
        easel::SceneObject* fill = easel::CreateUIObject("GameFill", &canvas->transform());
        fill->rectTransform()->StretchToParent();
        fill->AddComponent<easel::Image>()->setColor(kGameRed);
        easel::CreateObject("pump")->AddComponent<ServicePump>();
    };
    TestApp app(o);
    auto draw = [&] {
        easel::Graphics::RequestFrame();
        app.Frames(1);
        return easel::Graphics::renderer().ReadScreen();
    };
    auto manager = review->CreateManager();
    auto request = manager->RequestReviewFlow();
    ASSERT_TRUE(app.RunUntil([&] { return request->isDone(); }, 1.f));
    auto launch = manager->LaunchReviewFlow(*request->info());
    app.Frames(1);
    app.Tap(review->starRect(3)->center());
    app.MoveTo({5.f, 5.f});  // off the stars, so none shows a hover tint

    const auto shown = draw();
    ASSERT_TRUE(shown);
    // The backdrop dims the game's red around the card.
    EXPECT_GT(Share(*shown, {0.f, 0.f, 20.f, 20.f}, [](const Color& c) { return c.r < 0.6f; }), 0.95f);
    for (int star = 1; star <= 5; ++star) {
        SCOPED_TRACE(star);
        const float gold = Share(*shown, *review->starRect(star), Gold);
        if (star <= 3)
            EXPECT_GT(gold, 0.25f);
        else
            EXPECT_LT(gold, 0.01f);
    }
    // "Submit" is a blue pill with white text; "Not now" a pale one.
    const Rect submit = *review->submitRect();
    EXPECT_GT(Share(*shown, submit, [](const Color& c) { return c.b > 0.8f && c.r < 0.4f; }), 0.4f);
    EXPECT_GT(Share(*shown, submit, [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              0.02f);
    EXPECT_GT(Share(*shown, *review->notNowRect(), [](const Color& c) { return c.r > 0.85f && c.b > 0.9f; }),
              0.5f);

    app.Tap(review->submitRect()->center());
    ASSERT_TRUE(app.RunUntil([&] { return launch->isDone(); }, 1.f));
    const auto closed = draw();
    EXPECT_GT(
        Share(*closed, {0.f, 0.f, 540.f, 960.f}, [](const Color& c) { return c.r > 0.95f && c.g < 0.05f; }),
        0.99f)
        << "the game's HUD is all that is left";
}

}  // namespace
}  // namespace pellimor::services
