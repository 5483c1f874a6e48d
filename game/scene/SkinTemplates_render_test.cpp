#include "game/scene/SkinTemplates.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Corvane
