/*
 * Builds a small canvas from real UI components, runs frames through the test app and checks that
 * the watched objects follow the ad facade's readiness. Make creates the scene with or without the
 * service container; StartAds dereferences that container, so it may follow only Make(true). Taps
 * show whether the button state really reaches input, and the last test measures the icon's
 * rotation.
 */
#include "game/ads/RewardLoadWatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"

namespace Corvane {
namespace {

// Has to hit the button, which is anchored at the middle of the canvas: 540 and 960 are half of
// 1080 × 1920.
constexpr glm::vec2 kOnButton{540.f, 960.f};

// A rewarded-ad button (400 × 200 in the middle of the screen) with its cover, loading icon and one further
// object, watched by a RewardLoadWatcher; the ad SDK is a fake.
class RewardLoadWatcherTest : public ::testing::Test {
protected:
    // The container and the start-up hooks are global, so leftovers of an earlier test would
    // decide whether this one has a container.
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
    }
    // The container is reset while the app still exists; the hooks go last, so a registration made
    // by this test does not carry over to the next app.
    void TearDown() override {
        CoreServices::ResetForTests();
        app.reset();
        easel::StartupHooks::Clear();
    }

    void Make(bool withContainer) {
        // Must come before the app is built, because the container exists only if the game was
        // registered by then.
        if (withContainer) RegisterGame();
        app = std::make_unique<easel::testing::TestApp>();
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* buttonObject = easel::CreateUIObject("Button", &canvas->transform());
        buttonObject->rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {400.f, 200.f});
        buttonObject->AddComponent<easel::Image>();
        button = buttonObject->AddComponent<easel::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        trigger = buttonObject->AddComponent<easel::EventTrigger>();
        gray = easel::CreateUIObject("GrayOut", &canvas->transform());
        icon = easel::CreateUIObject("Loading", &canvas->transform());
        other = easel::CreateUIObject("Badge", &canvas->transform());
        watcher = canvas->AddComponent<RewardLoadWatcher>();
        watcher->_button = button;
        watcher->_eventTrigger = trigger;
        watcher->_grayOutTransform = &gray->transform();
        watcher->_loadImageTransform = &icon->transform();
        watcher->_ottherTransform = {&other->transform()};
    }

    // Starts the ads through the container with a rewarded ad loaded or not.
    void StartAds(bool rewardedLoaded) { ads.Start(*CoreServices::instance(), rewardedLoaded); }

    // The button, its trigger and the badge go with `ready`; the cover and the icon go against it.
    void ExpectReady(bool ready) {
        EXPECT_EQ(button->enabled(), ready);
        EXPECT_EQ(trigger->enabled(), ready);
        EXPECT_EQ(other->activeSelf(), ready);
        EXPECT_EQ(gray->activeSelf(), !ready);
        EXPECT_EQ(icon->activeSelf(), !ready);
    }

    testing::FakeAdServices ads;
    std::unique_ptr<easel::testing::TestApp> app;
    easel::Button* button = nullptr;
    easel::EventTrigger* trigger = nullptr;
    easel::SceneObject* gray = nullptr;
    easel::SceneObject* icon = nullptr;
    easel::SceneObject* other = nullptr;
    RewardLoadWatcher* watcher = nullptr;
    int clicks = 0;
};

TEST_F(RewardLoadWatcherTest, WithoutAContainerItShowsNotReady) {
    Make(false);
    ASSERT_EQ(CoreServices::instance(), nullptr);
    app->Frames(2);
    ExpectReady(false);
    app->Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(RewardLoadWatcherTest, WithoutAFacadeItShowsNotReady) {
    Make(true);
    ASSERT_NE(CoreServices::instance(), nullptr);
    // Registration creates the container alone; the facade appears only once the ads are started.
    ASSERT_EQ(CoreServices::instance()->adManager(), nullptr);
    app->Frames(2);
    ExpectReady(false);
}

TEST_F(RewardLoadWatcherTest, FollowsTheFacadesReadinessAndOnlyAReadyButtonTakesTaps) {
    Make(true);
    StartAds(false);
    app->Frames(2);
    ExpectReady(false);
    app->Tap(kOnButton);
    EXPECT_EQ(clicks, 0) << "a greyed-out button is disabled";

    ads.sdk->SetReady(testing::FakeAdServices::Rewarded(), true);
    app->Advance(1.1f);  // past the one-second readiness cache
    ExpectReady(true);
    app->Tap(kOnButton);
    EXPECT_EQ(clicks, 1);

    ads.sdk->SetReady(testing::FakeAdServices::Rewarded(), false);
    // The loss of readiness is cached as well, so it needs the same wait of more than one second.
    app->Advance(1.1f);
    ExpectReady(false);
}

TEST_F(RewardLoadWatcherTest, TheLoadingIconTurnsOnceEveryTwoSecondsForEver) {
    // Without a container the state stays "not ready", which keeps the icon active for the whole
    // measurement.
    Make(false);
    app->Frames(1);
    const auto angle = [&] {
        // Euler angles may come back negative; adding 360 and taking the remainder turns -180 into
        // 180.
        const float z = icon->transform().localEulerAngles().z;
        return std::fmod(z + 360.f, 360.f);
    };
    app->Advance(0.5f);
    // A turn takes 2 s, or 180° per second, so 0.5 s gives 90°. After 2.5 s it is 450°, again 90°,
    // and after 3 s 540°, which is 180°. The tolerance of 4° equals about 0.022 s of turning and
    // absorbs frame steps.
    EXPECT_NEAR(angle(), 90.f, 4.f);
    app->Advance(2.f);
    EXPECT_NEAR(angle(), 90.f, 4.f) << "still turning after the first loop";
    app->Advance(0.5f);
    EXPECT_NEAR(angle(), 180.f, 4.f);
}

}  // namespace
}  // namespace Corvane
