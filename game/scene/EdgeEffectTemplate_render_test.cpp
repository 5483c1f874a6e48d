// Pixel checks of the edge effect as the main camera sees it: sparks and a glowing frame round the print
// square, nothing over its middle.
#include "game/scene/EdgeEffectTemplate.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleSystem.h"
#include "game/puzzle/EdgeFinishEffect.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/TemplateRenderTest.h"

namespace Corvane {
namespace {

using easel::Color;
using L = SceneLayout;

class EdgeEffectTemplateRenderTest : public testing::TemplateRenderTest {
protected:
    static constexpr int kPixels = 400;
    static constexpr float kViewSize = 1.f;

    void SetUp() override {
        RenderTestScene::SetUp();
        if (IsSkipped()) return;
        easel::Screen::SetResolution(kPixels, kPixels, false);
    }
    void MakeTopCamera() {
        TemplateRenderTest::MakeTopCamera(L::kMaskOnItem.x, L::kMaskOnItem.z, kViewSize, kBackground);
    }
    // The share of pixels that differ from the background along a ring of the print square, `inset` inside
    // (negative: outside) its border.
    float Lit(const easel::Texture& frame, float inset) const {
        const float half = 0.5f * L::kTapeSize * L::kOnItemScale - inset;
        int lit = 0, all = 0;
        for (float t = -half; t <= half; t += 0.01f)
            for (const glm::vec2 p :
                 {glm::vec2(t, -half), glm::vec2(t, half), glm::vec2(-half, t), glm::vec2(half, t)}) {
                ++all;
                if (!NearRgb(At(frame, 0.5f + p.x / (2.f * kViewSize), 0.5f + p.y / (2.f * kViewSize)),
                             kBackground, 0.04f))
                    ++lit;
            }
        return static_cast<float>(lit) / static_cast<float>(all);
    }

    const Color kBackground{0.97f, 0.87f, 0.90f, 1.f};
};

TEST_F(EdgeEffectTemplateRenderTest, APlayLightsTheBorderOfThePrintSquareAndLeavesItsMiddle) {
    MakeTopCamera();
    easel::SceneObject* root = EdgeEffectTemplate::Build();
    auto* effect = EdgeEffectTemplate::Effect(root);
    ASSERT_NE(effect, nullptr);
    effect->SetColor(Color::white());
    const auto idle = DrawFrame();
    ASSERT_TRUE(idle);
    EXPECT_EQ(Lit(*idle, 0.f), 0.f);

    effect->Play();
    for (int frame = 0; frame < 12; ++frame)
        for (easel::ParticleSystem* system : root->GetComponentsInChildren<easel::ParticleSystem>())
            system->Simulate(1.f / 60.f);
    const auto playing = DrawFrame();
    ASSERT_TRUE(playing);
    EXPECT_GT(Lit(*playing, 0.f), 0.5f);      // the frame glows along the whole border
    EXPECT_GT(Lit(*playing, -0.08f), 0.05f);  // sparks fly out past it
    EXPECT_TRUE(NearRgb(At(*playing, 0.5f, 0.5f), kBackground, 0.04f));

    for (int frame = 0; frame < 90; ++frame)
        for (easel::ParticleSystem* system : root->GetComponentsInChildren<easel::ParticleSystem>())
            system->Simulate(1.f / 60.f);
    const auto after = DrawFrame();
    ASSERT_TRUE(after);
    EXPECT_EQ(Lit(*after, 0.f), 0.f);  // gone within a second and a half
}

}  // namespace
}  // namespace Corvane
