// The praise pop-up drawn for real (EGL): the word in Japanese, English and Chinese, and an emoji sticker.
// With PELLIMOR_FLY_SHOTS=DIR each frame is kept as DIR/fly-text-<case>.png.
#include "game/scene/FlyTextTemplate.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/GameStartup.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/FlyText.h"
#include "game/ui/FlyTextManager.h"

namespace Corvane {
namespace {

using easel::Color;
using Localization = Varnek::Localization::LocalizationManager;

constexpr Color kBackground{0.95f, 0.93f, 0.98f, 1.f};
constexpr int kWidth = 540, kHeight = 960;

class FlyTextTemplateRenderTest : public ::testing::Test {
protected:
    // The app goes first, while the graphics and the services that its scene uses still exist; the
    // statics are cleared after it. The word test also calls this by hand after each locale, so it
    // has to cope with running twice in a row: resetting an empty `app_` does nothing.
    void TearDown() override {
        app_.reset();
        easel::Graphics::Shutdown();
        CoreServices::ResetForTests();
        Localization::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    // The game on a pale screen in `locale`, the fly text over an empty HUD canvas; `emoji` picks the
    // sticker mode.
    void Start(const char* locale, bool emoji) {
        // Clearing comes before RegisterGame, so that what an earlier start left in the services
        // and startup hooks does not mix with this registration.
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        Localization::Reset();
        RegisterGame();
        easel::testing::TestApp::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.locale = locale;
        o.buildScene = [this, emoji] {
            if (emoji) {
                // The sticker mode is chosen through saved test groups, not by a direct switch.
                // The count is set and every slot written before index 9 gets its group, and the
                // result is saved before the services are dropped, because the reset discards the
                // instance that was just edited. BeforeSceneLoad then starts a new one ahead of
                // the canvas being built.
                SaveData& save = CoreServices::instance()->saveData();
                save.SetTestGroupCount(RemoteConfig::kTestGroupCount);
                for (int i = 0; i < RemoteConfig::kTestGroupCount; ++i) save.SetTestGroup(i, "");
                save.SetTestGroup(9, "FlyTextType_2");
                save.Save();
                CoreServices::ResetForTests();
                CoreServices::BeforeSceneLoad();
            }
            easel::SceneObject* camera = easel::CreateObject("Camera");
            auto* cam = camera->AddComponent<easel::Camera>();
            cam->setClearFlags(easel::CameraClearFlags::SolidColor);
            cam->setBackgroundColor(kBackground);
            easel::SceneObject* canvas = easel::CreateUIObject("HUD");
            canvas->AddComponent<easel::Canvas>();
            canvas->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
            manager_ = FlyTextTemplate::Build(&canvas->transform());
        };
        app_ = std::make_unique<easel::testing::TestApp>(o);
        app_->Frames(1);
    }

    // Pops the word (or sticker) at the screen centre and draws the frame `after` seconds in.
    std::shared_ptr<easel::Texture> Pop(const std::string& name, float after) {
        // The position is in screen pixels, here (270, 480). Time is advanced first and a render
        // requested afterwards, so the picture read back shows the pop-up slightly later than
        // `after`.
        manager_->Play(0.f, {kWidth * 0.5f, kHeight * 0.5f});
        app_->Advance(after);
        easel::Graphics::RequestFrame();
        app_->Frames(1);
        // A null result means there is no graphics device to draw with; both tests turn it into a
        // skip.
        if (easel::Graphics::renderer().device().unavailable()) return nullptr;
        // The result of saving is dropped on purpose: a picture that can't be written does not
        // fail the test.
        if (const char* dir = std::getenv("PELLIMOR_FLY_SHOTS"))
            (void)easel::Graphics::renderer().SavePng(std::filesystem::path(dir) /
                                                      ("fly-text-" + name + ".png"));
        return easel::Graphics::renderer().ReadScreen();
    }

    // Pixels near `color` within the fly text's box.
    int Count(const easel::Texture& frame, const Color& color, float tolerance = 0.06f) const {
        // The scan covers 520 by 180 pixels round the fly text's current position. At (270, 480)
        // that is x 10 to 529 and y 390 to 569, a little more than the 500 by 120 pixels which the
        // 1000 by 240 box takes up at half the reference size.
        const glm::vec3 at = manager_->pools[0]->rectTransform->position();
        int n = 0;
        for (int y = static_cast<int>(at.y) - 90; y < static_cast<int>(at.y) + 90; ++y)
            for (int x = static_cast<int>(at.x) - 260; x < static_cast<int>(at.x) + 260; ++x)
                if (easel::testing::NearRgb(frame.GetPixel(x, y), color, tolerance)) ++n;
        return n;
    }

    std::unique_ptr<easel::testing::TestApp> app_;
    // Points into the scene that `app_` owns, so it is usable from the end of Start until
    // TearDown.
    UI::FlyTextManager* manager_ = nullptr;
};

TEST_F(FlyTextTemplateRenderTest, TheWordShowsAWhiteFaceInACoralOutlineOverADeepShadowInEveryLanguage) {
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        SCOPED_TRACE(locale);
        Start(locale, false);
        const auto frame = Pop(std::string(Localization::language()), 0.08f);
        // The skip returns from the whole test, so the remaining locales are not tried; the
        // fixture's own TearDown cleans up.
        if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";
        const UI::FlyText& fly = *manager_->pools[0];
        EXPECT_FALSE(fly.topLabel->text().empty());
        // The pale background does not count as white: its green is 0.93, which is 0.07 away and
        // outside the tolerance of 0.06.
        EXPECT_GT(Count(*frame, Color::white()), 800) << "the face";
        // The wider tolerance takes in softened edges yet still tells the two corals apart, as
        // their reds, 1 and 0.78, differ by 0.22.
        EXPECT_GT(Count(*frame, {1.f, 0.36f, 0.48f, 1.f}, 0.12f), 800) << "the outline";
        // The bound is lower than for the other two colours because the outline and the face are
        // drawn over most of the shadow, which sits just 14 canvas units lower.
        EXPECT_GT(Count(*frame, {0.78f, 0.22f, 0.38f, 1.f}, 0.12f), 150) << "the shadow under it";
        TearDown();
    }
}

TEST_F(FlyTextTemplateRenderTest, AStickerShowsItsArtWithinAnInkOutlineAndNoWord) {
    Start("ja_JP", true);
    const auto frame = Pop("emoji", 0.1f);
    if (!frame) GTEST_SKIP() << "no OpenGL ES 3 context";
    const UI::FlyText& fly = *manager_->pools[0];
    EXPECT_TRUE(fly.topLabel->text().empty());
    const glm::vec3 at = fly.rectTransform->position();
    int art = 0, ink = 0;
    // The sticker's side of 300 canvas units is 150 pixels here, so this window of 140 by 140
    // stays 5 pixels inside its edges at full size.
    for (int y = static_cast<int>(at.y) - 70; y < static_cast<int>(at.y) + 70; ++y)
        for (int x = static_cast<int>(at.x) - 70; x < static_cast<int>(at.x) + 70; ++x) {
            const Color c = frame->GetPixel(x, y);
            if (!easel::testing::NearRgb(c, kBackground, 0.04f)) ++art;
            if (easel::testing::NearRgb(c, {0.18f, 0.16f, 0.27f, 1.f}, 0.12f)) ++ink;
        }
    // Three tenths of the 19,600 pixels scanned, which is 5,880. Ink pixels count as art too,
    // since they also differ from the background.
    EXPECT_GT(art, 140 * 140 * 3 / 10) << "the sticker fills much of its place, whichever it is";
    EXPECT_GT(ink, 150) << "its ink outline";
    // A sticker may contain white of its own, so the count is held against the art found and not
    // against zero.
    EXPECT_LT(Count(*frame, Color::white(), 0.02f), art) << "no word beside it";
}

}  // namespace
}  // namespace Corvane
