// The frame-rate readout drawn over the real HUD (EGL). With PELLIMOR_FPS_SHOTS=DIR the frame is kept as
// DIR/fps-view.png.
#include "game/scene/FpsViewTemplate.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/MainScene.h"
#include "game/scene/SoundManagerTemplate.h"
#include "game/scene/UiParts.h"
#include "game/ui/UIViewManager.h"

namespace Corvane {
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Box {
    glm::vec2 min, max;
    // The comparisons are strict, so boxes that merely share an edge do not overlap: x from 0 to
    // 10 and x from 10 to 20 are clear of one another.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Box BoxOf(const easel::SceneObject& o) {
    // Corners 0 and 2 are opposite ones, lower left and upper right, which gives a true minimum
    // and maximum as long as the rectangle is not rotated.
    const auto corners = o.rectTransform()->GetWorldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

class FpsViewRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::testing::TestApp::Options o;
        o.width = kWidth;
        o.height = kHeight;
        // The order matters: the services must exist before their save data is edited, and the
        // edits and the localization must be in place before the scene is built from them. The
        // manager can be looked up once the scene stands.
        o.buildScene = [this] {
            RegisterSoundManagerTemplate();
            CoreServices::BeforeSceneLoad();
            CoreServices::instance()->saveData().DeferGdpr();  // no consent question
            for (int i = 0; i < 6; ++i) CoreServices::instance()->saveData().IncrementLastLevelIndex();
            Varnek::Localization::LocalizationManager::Init();
            MainScene::Build();
            manager_ = easel::FindObjectOfType<Manager>();
        };
        app_ = std::make_unique<easel::testing::TestApp>(o);
        app_->Advance(3.f);  // the level is in play, the HUD up
    }
    void TearDown() override {
        app_.reset();
        easel::Graphics::Shutdown();
        CoreServices::ResetForTests();
        Varnek::Localization::LocalizationManager::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }
    // Dereferences `manager_` unchecked, so a test has to assert that it was found before calling
    // this.
    easel::SceneObject& hud() const { return manager_->_uiViewManager->gameObject(); }

    std::unique_ptr<easel::testing::TestApp> app_;
    Manager* manager_ = nullptr;
};

TEST_F(FpsViewRenderTest, ReadoutStartsHiddenThenShowsTwoInkLinesBesideTheHudsControls) {
    ASSERT_NE(manager_, nullptr);
    easel::Text* text = FpsViewTemplate::Build(&hud().transform());
    EXPECT_FALSE(text->enabled());
    // A frame passes before the box is measured, with the new node already in the HUD. At half the
    // reference size the readout should span about x 20 to 145 and y 675 to 730, with y counted
    // from the bottom.
    app_->Frames(1);
    const Box readout = BoxOf(text->gameObject());
    EXPECT_GE(readout.min.x, 0.f);
    EXPECT_LE(readout.max.y, static_cast<float>(kHeight));
    EXPECT_LT(readout.max.x, kWidth * 0.5f) << "at the left";
    EXPECT_GT(readout.min.y, kHeight * 0.5f) << "at the top";
    // Clear of every picture the HUD shows (its full-screen layers aside).
    for (const easel::Image* image : hud().GetComponentsInChildren<easel::Image>()) {
        const Box box = BoxOf(image->gameObject());
        // Pictures at least 486 pixels wide, nine tenths of the screen, are taken for backdrops
        // and may lie under the readout.
        if (box.max.x - box.min.x >= kWidth * 0.9f) continue;
        EXPECT_FALSE(readout.Overlaps(box)) << image->gameObject().name();
    }

    const auto draw = [&](const char* name) {
        easel::Graphics::RequestFrame();
        app_->Frames(1);
        if (const char* dir = std::getenv("PELLIMOR_FPS_SHOTS"))
            (void)easel::Graphics::renderer().SavePng(std::filesystem::path(dir) / name);
        return easel::Graphics::renderer().ReadScreen();
    };
    // Placed after the layout checks, which need no drawing and therefore still run on a machine
    // without a graphics context.
    if (easel::Graphics::renderer().device().unavailable()) GTEST_SKIP() << "no OpenGL ES 3 context";
    // This picture with the text disabled is the baseline for the next one. The HUD must be at
    // rest by now, because anything else that moved between the two would be counted as a change
    // outside the box.
    const auto hidden = draw("fps-view-hidden.png");
    text->setEnabled(true);
    text->setText("AVG  : 59.9\nSpike: 41.3");
    const auto shown = draw("fps-view.png");
    // Ink that the readout adds, and the pixels it changes outside its box.
    int ink = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inBox =
                x >= readout.min.x && x < readout.max.x && y >= readout.min.y && y < readout.max.y;
            const easel::Color now = shown->GetPixel(x, y), before = hidden->GetPixel(x, y);
            if (!inBox && !easel::testing::NearRgb(now, before, 0.02f)) ++outside;
            // A pixel counts when it is ink now and was not before, so dark parts of the scene
            // behind the readout do not pass for strokes.
            if (inBox && easel::testing::NearRgb(now, UiParts::kInk, 0.1f) &&
                !easel::testing::NearRgb(before, UiParts::kInk, 0.1f))
                ++ink;
        }
    EXPECT_GT(ink, 250) << "legible strokes";
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace Corvane
