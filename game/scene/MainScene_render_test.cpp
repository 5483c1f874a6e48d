// The main scene drawn for real (EGL): the example picture its own camera renders into a texture.
#include "game/scene/MainScene.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"
#include "game/puzzle/DesignSamples.h"
#include "game/puzzle/ExampleFactory.h"
#include "game/puzzle/LevelRecords.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SoundManagerTemplate.h"

namespace Corvane {
namespace {

using easel::Color;
using L = SceneLayout;
using testing::RgbDistance;

// Drives the real scene through a 270 by 480 app. SetUp skips when no OpenGL ES 3 device exists,
// which leaves out the test body, but TearDown still runs and clears the global state.
class MainSceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreServices::ResetForTests();
        easel::testing::TestApp::Options o;
        o.width = 270;
        o.height = 480;
        // The service container must exist before instance() is used on it, so BeforeSceneLoad
        // comes ahead of DeferGdpr, and the scene is built last, once templates, services and
        // localization are ready.
        o.buildScene = [] {
            RegisterSoundManagerTemplate();
            CoreServices::BeforeSceneLoad();
            CoreServices::instance()->saveData().DeferGdpr();  // no consent question
            Varnek::Localization::LocalizationManager::Init();
            MainScene::Build();
        };
        app_ = std::make_unique<easel::testing::TestApp>(o);
        app_->Advance(1.f);
        if (easel::Graphics::renderer().device().unavailable()) GTEST_SKIP() << "no OpenGL ES 3 context";
    }
    void TearDown() override {
        // The app goes first, so that its scene is released before the graphics, services and
        // templates it was built on are torn down.
        app_.reset();
        easel::Graphics::Shutdown();
        CoreServices::ResetForTests();
        Varnek::Localization::LocalizationManager::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }
    std::unique_ptr<easel::testing::TestApp> app_;
};

// Whether the mask's shape covers texture coordinate (u, v): opaque white texels are the shape.
bool InShape(const easel::Texture& mask, float u, float v) {
    const Color c = mask.GetPixel(static_cast<int>(u * static_cast<float>(mask.width())),
                                  static_cast<int>(v * static_cast<float>(mask.height())));
    // Opaque white scores 3, so the cut at 1.5 is half coverage: white at alpha 0.6 scores 1.8 and
    // counts, while opaque black or transparent white scores 0 and does not.
    return c.a * (c.r + c.g + c.b) >= 1.5f;
}

TEST_F(MainSceneRenderTest, ExampleTextureShowsEachLayerWhereItIsOnTopAndTheItemColourElsewhere) {
    const auto records = LevelRecords::LoadAll();
    ASSERT_TRUE(records);
    std::shared_ptr<LevelInfo> info;
    // There is no break, so the last record with four masks is the one used.
    for (const auto& record : records->levelInfos)
        if (record->maskTextures.size() == 4) info = record;
    ASSERT_TRUE(info) << "a four-layer level";
    auto* factory = easel::Scene::current().Find("ExampleFactory")->GetComponent<ExampleFactory>();
    ASSERT_NE(factory, nullptr);
    // Replaces whatever example the scene's own level set up; the picture read below comes from
    // this call.
    factory->Init(info->maskTextures, info->rollerColors, info->TshirtColor);
    app_->Frames(2);
    EXPECT_FALSE(factory->_root->activeSelf()) << "the example objects hide after their one rendering";
    const auto picture = easel::Graphics::renderer().ReadPixels(MainScene::ExampleTexture());
    ASSERT_TRUE(picture);

    // The camera sees the 1.2-wide layers and a margin: texture pixel -> layer uv.
    const float side = L::kTapeSize * L::kOnItemScale, view = side + 0.2f;
    int checked = 0, wrong = 0, itemSeen = 0;
    for (int py = 4; py < picture->height(); py += 5)
        for (int px = 4; px < picture->width(); px += 5) {
            // Pixel centres map to -0.5..0.5 of the view, then are rescaled to the layer. With a
            // side of 1.2 and a view of 1.4, the picture's left edge gives u of about -0.083,
            // which is margin outside the layer.
            const float u = ((static_cast<float>(px) + 0.5f) / picture->width() - 0.5f) * view / side + 0.5f;
            const float v = ((static_cast<float>(py) + 0.5f) / picture->height() - 0.5f) * view / side + 0.5f;
            // Staying 0.02 inside the edge also keeps the 0.012 probes below within 0.008..0.992,
            // so InShape never reads outside a mask.
            if (u < 0.02f || u > 0.98f || v < 0.02f || v > 0.98f) continue;
            // The layer on top here, and the same a little around (skip the shapes' soft edges).
            auto topAt = [&](float du, float dv) {
                int top = -1;
                // Later layers lie over earlier ones, so the highest covering index wins: masks 0
                // and 2 give 2, and -1 means bare item.
                for (std::size_t i = 0; i < info->maskTextures.size(); ++i)
                    if (InShape(*info->maskTextures[i], u + du, v + dv)) top = static_cast<int>(i);
                return top;
            };
            const int top = topAt(0.f, 0.f);
            const float e = 0.012f;
            if (topAt(e, 0.f) != top || topAt(-e, 0.f) != top || topAt(0.f, e) != top ||
                topAt(0.f, -e) != top)
                continue;
            const Color expected =
                top < 0 ? info->TshirtColor : info->rollerColors[static_cast<std::size_t>(top)];
            const Color got = picture->GetPixel(px, py);
            // The nearest of the level's colours is the expected one.
            float best = RgbDistance(got, info->TshirtColor);
            Color nearest = info->TshirtColor;
            // Compares colours rather than indices, so two layers sharing a colour cannot cause a
            // false mismatch.
            for (std::size_t i = 0; i < info->maskTextures.size(); ++i)
                if (RgbDistance(got, info->rollerColors[i]) < best) {
                    best = RgbDistance(got, info->rollerColors[i]);
                    nearest = info->rollerColors[i];
                }
            ++checked;
            if (top < 0) ++itemSeen;
            // The 0.2 limit also rejects a pixel that is far from all the level's colours, even if
            // the nearest happens to be the expected one.
            if (RgbDistance(nearest, expected) > 1e-4f || best > 0.2f) ++wrong;
        }
    // Guards against passing with hardly any pixels compared, since skipped ones are not counted.
    EXPECT_GT(checked, 500);
    EXPECT_GT(itemSeen, 0) << "the level leaves some of the item bare";
    EXPECT_EQ(wrong, 0) << "of " << checked;
}

}  // namespace
}  // namespace Corvane
