// TextMesh pixels on a real GL context: "×3" and "+3" draw ink where their glyphs are, with the built-in
// stroke font and the default text material.
#include <gtest/gtest.h>

#include "engine/effects/TextMesh.h"
#include "engine/render/RenderTestScene.h"

namespace easel {
namespace {

constexpr Color kBackground{0.f, 0.f, 0.f, 1.f};
constexpr Color kInk{1.f, 0.9f, 0.2f, 1.f};

class TextMeshRenderTest : public testing::RenderTestScene {
protected:
    TextMesh* MakeText(const std::string& text) {
        TextMesh* t = scene.CreateObject("Counter")->AddComponent<TextMesh>();
        t->setText(text);
        t->setCharacterSize(0.8f);
        t->setAnchor(TextMesh::Anchor::MiddleCenter);
        t->setColor(kInk);
        return t;
    }
    // Ink pixels in a screen rectangle [x0, x1) × [y0, y1).
    static int InkIn(const Texture& frame, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += NearRgb(frame.GetPixel(x, y), kInk, 0.05f) ? 1 : 0;
        return n;
    }
};

TEST_F(TextMeshRenderTest, TimesThreeDrawsInkForBothGlyphs) {
    Camera* camera = MakeCamera(kBackground);
    TextMesh* text = MakeText("\u00D73");
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const glm::vec4 rect = text->localRect();
    const glm::vec3 lo = camera->WorldToScreenPoint({rect.x, rect.y, 0.f});
    const glm::vec3 hi = camera->WorldToScreenPoint({rect.x + rect.z, rect.y + rect.w, 0.f});
    const int midX = static_cast<int>((lo.x + hi.x) / 2.f);
    EXPECT_GT(InkIn(*frame, static_cast<int>(lo.x), static_cast<int>(lo.y), midX, static_cast<int>(hi.y)), 15)
        << "the times sign";
    EXPECT_GT(InkIn(*frame, midX, static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)), 15)
        << "the three";
    EXPECT_EQ(InkIn(*frame, 0, 0, kSize, static_cast<int>(lo.y) - 1), 0) << "nothing below the text";
    EXPECT_EQ(InkIn(*frame, 0, static_cast<int>(hi.y) + 1, kSize, kSize), 0) << "nothing above it";
    // The strokes of "×" cross in the middle of its cell: ink there.
    const glm::vec3 cross = camera->WorldToScreenPoint(text->transform().TransformPoint(
        {rect.x + 0.31f * 0.8f, rect.y + (0.2f + 2.3f * 0.125f) * 0.8f, 0.f}));
    EXPECT_GT(InkIn(*frame, static_cast<int>(cross.x) - 1, static_cast<int>(cross.y) - 1,
                    static_cast<int>(cross.x) + 2, static_cast<int>(cross.y) + 2),
              0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TextMeshRenderTest, PlusDrawsACrossAndMovesWithItsObject) {
    Camera* camera = MakeCamera(kBackground);
    TextMesh* text = MakeText("+");
    text->transform().setPosition({0.4f, 0.4f, 0.f});
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const glm::vec4 rect = text->localRect();
    const glm::vec3 centre = camera->WorldToScreenPoint(text->transform().TransformPoint(
        {rect.x + 0.31f * 0.8f, rect.y + (0.2f + 2.3f * 0.125f) * 0.8f, 0.f}));
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    EXPECT_GT(InkIn(*frame, cx - 1, cy - 1, cx + 2, cy + 2), 0) << "the bars cross";
    EXPECT_GT(InkIn(*frame, cx - 6, cy - 1, cx - 2, cy + 2), 0) << "left arm";
    EXPECT_GT(InkIn(*frame, cx - 1, cy + 2, cx + 2, cy + 6), 0) << "upper arm";
    EXPECT_EQ(InkIn(*frame, cx - 6, cy + 3, cx - 3, cy + 6), 0) << "open between the arms";
    EXPECT_EQ(InkIn(*frame, 0, 0, kSize / 2, kSize / 2), 0) << "nothing at the old place";
}

}  // namespace
}  // namespace easel
