#include "game/scene/SkinTemplates.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTestScene.h"
#include "game/rewards/Skin.h"

namespace Corvane {
namespace {

using easel::Color;

class SkinTemplatesRenderTest : public easel::testing::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        easel::Templates::Clear();
        SkinTemplates::Register();
    }
    void TearDown() override {
        easel::Templates::Clear();
        RenderTestScene::TearDown();
    }

    // Skin `id`'s item model at the origin, coloured as a level colours it.
    easel::SceneObject* Item(int id, const Color& color) {
        easel::SceneObject* item = easel::Instantiate(*Skin().GetSkinObject(id));
        item->GetComponent<easel::MeshRenderer>()->material().setColor(color);
        return item;
    }
    // A viewport point (0..1) of a garment-unit position for a camera of orthographic size 1.5.
    static glm::vec2 View(float x, float y) { return {0.5f + x / 3.f, 0.5f + y / 3.f}; }

    const Color kBackground{0.1f, 0.1f, 0.1f, 1.f};
    const Color kPaint{0.9f, 0.5f, 0.2f, 1.f};
};

TEST_F(SkinTemplatesRenderTest, TshirtShowsItsColourInsideAndTheBackgroundAround) {
    MakeCamera(kBackground, true, 1.5f);
    Item(0, kPaint);
    const auto frame = DrawFrame();
    const glm::vec2 chest = View(0.f, 0.f), sleeve = View(0.9f, 0.5f), beside = View(1.2f, -0.5f);
    EXPECT_TRUE(NearRgb(At(*frame, chest.x, chest.y), kPaint));
    EXPECT_TRUE(NearRgb(At(*frame, sleeve.x, sleeve.y), kPaint));
    EXPECT_TRUE(NearRgb(At(*frame, beside.x, beside.y), kBackground));
}

TEST_F(SkinTemplatesRenderTest, TrimsShadeTheItemColourOverTheBody) {
    MakeCamera(kBackground, true, 1.5f);
    Item(4, kPaint);  // the polo: a darker placket over the chest, white buttons
    const auto frame = DrawFrame();
    const glm::vec2 chest = View(0.f, 0.f), placket = View(0.f, 0.66f);
    EXPECT_TRUE(NearRgb(At(*frame, chest.x, chest.y), kPaint));
    const Color shaded{kPaint.r * 0.78f, kPaint.g * 0.78f, kPaint.b * 0.78f, 1.f};
    EXPECT_TRUE(NearRgb(At(*frame, placket.x, placket.y), shaded, 0.03f));
}

// The tape's square on the item (x in [-0.6, 0.6], y in [-0.72, 0.48] in the model's plane) lies on every
// garment's body: a stripe across its full width never paints the background, the outline or the shadow.
TEST_F(SkinTemplatesRenderTest, TheTapeSquareLiesOnEveryGarmentsBody) {
    constexpr int kPixels = 192;
    easel::Screen::SetResolution(kPixels, kPixels, false);
    MakeCamera(kBackground, true, 1.5f);
    const Color ink{0.25f, 0.23f, 0.36f, 1.f};
    for (int id = 0; id < static_cast<int>(SkinTemplates::Names().size()); ++id) {
        SCOPED_TRACE(SkinTemplates::Names()[static_cast<std::size_t>(id)]);
        easel::SceneObject* item = Item(id, kPaint);
        const auto frame = DrawFrame();
        ASSERT_TRUE(frame);
        int checked = 0, off = 0;
        for (int py = 0; py < kPixels; ++py)
            for (int px = 0; px < kPixels; ++px) {
                const float x = (static_cast<float>(px) + 0.5f) / kPixels * 3.f - 1.5f;
                const float y = (static_cast<float>(py) + 0.5f) / kPixels * 3.f - 1.5f;
                if (x < -0.6f || x > 0.6f || y < -0.72f || y > 0.48f) continue;
                ++checked;
                const Color c = frame->GetPixel(px, py);
                if (NearRgb(c, kBackground, 0.08f) || NearRgb(c, ink, 0.08f)) ++off;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(off, 0) << "pixels of the square off the body";
        scene.DestroyImmediate(item);
    }
}

}  // namespace
}  // namespace Corvane
