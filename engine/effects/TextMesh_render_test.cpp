// TextMesh pixels on a real GL context with the default text material: "×3" and a Japanese word from the
// font's atlas put ink in the text's colour inside their boxes and nowhere else; "×3" and "+" with the
// built-in stroke font (the fallback without fonts) draw ink where their strokes are.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/effects/AtlasGlyphSource.h"
#include "engine/effects/StrokeGlyphSource.h"
#include "engine/effects/TextMesh.h"
#include "engine/render/RenderTestScene.h"

namespace easel {
namespace {

// Each test places text objects in front of a camera, takes one frame with DrawFrame and counts
// the pixels whose colour matches a condition. MakeText prepares the text. Local rectangles from
// the TextMesh are projected through the same camera, so the expected pixel areas follow the
// layout instead of being fixed numbers. Objects must have their final size and position before
// DrawFrame, because the frame and the later projections have to agree. Screen y grows upwards
// throughout.
constexpr Color kBackground{0.f, 0.f, 0.f, 1.f};
constexpr Color kInk{1.f, 0.9f, 0.2f, 1.f};

class TextMeshRenderTest : public testing::RenderTestScene {
protected:
    // A null source selects the default one, while leaving the argument out gives the stroke font.
    // The size 0.8 is repeated as a factor in the tests that compute points inside a glyph, so
    // change them together.
    TextMesh* MakeText(const std::string& text,
                       std::shared_ptr<GlyphSource> source = StrokeGlyphSource::Shared()) {
        TextMesh* t = scene.CreateObject("Counter")->AddComponent<TextMesh>();
        t->setGlyphSource(std::move(source));
        t->setText(text);
        t->setCharacterSize(0.8f);
        t->setAnchor(TextMesh::Anchor::MiddleCenter);
        t->setColor(kInk);
        return t;
    }
    // Ink pixels in a screen rectangle [x0, x1) × [y0, y1).
    static int InkIn(const Texture& frame, int x0, int y0, int x1, int y1) {
        // Unlike Count, this passes the bounds on unclipped, so callers keep them inside the
        // frame. Pixels blended halfway into the black background, about (0.5, 0.45, 0.1), are too
        // far from kInk to count.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += NearRgb(frame.GetPixel(x, y), kInk, 0.05f) ? 1 : 0;
        return n;
    }
    static bool HaveFonts() {
        return std::filesystem::exists(std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" /
                                       "NotoSansCJKjp-Regular.otf");
    }
    // Pixels of [x0, x1) × [y0, y1) for which `pred` holds.
    template <class P>
    static int Count(const Texture& frame, glm::ivec4 box, P pred) {
        // The box holds x0, y0, x1, y1 in x, y, z, w. It is clipped to the frame, so a margin may
        // reach past the edge, and an empty or inverted box counts 0.
        int n = 0;
        for (int y = std::max(box.y, 0); y < std::min(box.w, frame.height()); ++y)
            for (int x = std::max(box.x, 0); x < std::min(box.z, frame.width()); ++x)
                n += pred(frame.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    // The screen pixels [x0, y0, x1, y1) covering a rectangle (x, y, width, height) of a text's plane, grown
    // by `margin` pixels.
    static glm::ivec4 ScreenBox(const Camera& camera, const TextMesh& text, glm::vec4 r, int margin = 0) {
        // Two opposite corners are enough only while the text is not rotated. Rounding goes
        // outwards: corners at 40.3 and 52.1 give the half-open range 40 to 53, which keeps partly
        // covered edge pixels.
        const glm::vec3 lo = camera.WorldToScreenPoint(text.transform().TransformPoint({r.x, r.y, 0.f}));
        const glm::vec3 hi =
            camera.WorldToScreenPoint(text.transform().TransformPoint({r.x + r.z, r.y + r.w, 0.f}));
        return {static_cast<int>(std::floor(lo.x)) - margin, static_cast<int>(std::floor(lo.y)) - margin,
                static_cast<int>(std::ceil(hi.x)) + margin, static_cast<int>(std::ceil(hi.y)) + margin};
    }
    // The brightest channel decides, with a low limit, so faint blended glyph edges count as ink
    // too and cannot hide outside a box.
    static bool AnyInk(const Color& c) { return std::max({c.r, c.g, c.b}) > 0.08f; }

    // The tests never name this member: the default glyph source looks for its font under the
    // current resources, which need these roots.
    Resources fonts{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
};

TEST_F(TextMeshRenderTest, FontGlyphsInkTheirBoxesInTheTextColourAndNothingElse) {
    if (!HaveFonts()) GTEST_SKIP() << "fonts were not generated";
    // The pixel minimum per glyph below depends on this resolution; a smaller frame leaves fewer
    // ink pixels in each quad.
    Screen::SetResolution(128, 128, false);
    Camera* camera = MakeCamera(kBackground);
    TextMesh* counter = MakeText("\u00D73", nullptr);
    counter->setCharacterSize(0.5f);
    counter->transform().setPosition({-0.2f, 0.45f, 0.f});
    TextMesh* word = MakeText("\u65E5\u672C\u8A9E", nullptr);  // "Japanese", in Japanese
    word->setCharacterSize(0.5f);
    // The centres are 0.9 apart, which is 1.8 em at size 0.5, to keep the blocks separate.
    // Overlapping boxes would count shared pixels twice in the sum below.
    word->transform().setPosition({0.f, -0.45f, 0.f});
    // Checked first because the vertex counts below assume one quad per glyph, while the stroke
    // font uses a quad per stroke.
    ASSERT_NE(dynamic_cast<const AtlasGlyphSource*>(counter->glyphSource().get()), nullptr)
        << "the font's atlas is the default source";
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);

    int inside = 0;
    for (TextMesh* text : {counter, word}) {
        SCOPED_TRACE(text->text());
        // Each glyph's quad holds ink in the text's colour; the atlas is white, so no pixel is whiter.
        const Mesh& m = *text->mesh();
        // Four vertices per glyph: two glyphs make 8, three make 12.
        ASSERT_EQ(m.vertexCount(), text == counter ? 8u : 12u);
        for (std::size_t v = 0; v < m.vertexCount(); v += 4) {
            // Vertices v and v + 2 are the quad's lower left and upper right corners.
            const glm::vec3 a = m.vertices()[v], b = m.vertices()[v + 2];
            const glm::ivec4 quad = ScreenBox(*camera, *text, {a.x, a.y, b.x - a.x, b.y - a.y});
            EXPECT_GT(Count(*frame, quad, [](const Color& c) { return NearRgb(c, kInk, 0.06f); }), 12)
                << "glyph " << v / 4;
            const int area = (quad.z - quad.x) * (quad.w - quad.y);
            // A 20 by 20 quad must have fewer than 300 inked pixels; one drawn without the glyph's
            // shape would have all 400.
            EXPECT_LT(Count(*frame, quad, AnyInk), area * 3 / 4) << "the glyph's shape, not a filled quad";
        }
        const glm::ivec4 box = ScreenBox(*camera, *text, text->localRect(), 1);
        inside += Count(*frame, box, AnyInk);
        // The limit is 0.2 + 0.1 = 0.3 in blue, which untinted white, with blue 1, would exceed.
        EXPECT_EQ(Count(*frame, box, [](const Color& c) { return c.b > kInk.b + 0.1f; }), 0) << "tinted";
    }
    // Equality catches both errors: stray ink raises the total, and overlapping boxes raise the
    // sum.
    EXPECT_EQ(Count(*frame, {0, 0, frame->width(), frame->height()}, AnyInk), inside)
        << "no ink outside the texts' boxes";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TextMeshRenderTest, TimesThreeDrawsInkForBothGlyphs) {
    Camera* camera = MakeCamera(kBackground);
    TextMesh* text = MakeText("\u00D73");
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const glm::vec4 rect = text->localRect();
    // The local rectangle serves as world coordinates here because this object is never moved from
    // the origin.
    const glm::vec3 lo = camera->WorldToScreenPoint({rect.x, rect.y, 0.f});
    const glm::vec3 hi = camera->WorldToScreenPoint({rect.x + rect.z, rect.y + rect.w, 0.f});
    // The stroke font gives both glyphs the same advance, so the middle of the block is the border
    // between them.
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
    // The point lies 0.31 × 0.8 = 0.248 right of and 0.4875 × 0.8 = 0.39 above the block's lower
    // left corner. The window of 3 by 3 pixels absorbs the truncation to whole pixels.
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
    // localRect ignores the object's position, so the point must go through the transform to
    // follow the move.
    const glm::vec3 centre = camera->WorldToScreenPoint(text->transform().TransformPoint(
        {rect.x + 0.31f * 0.8f, rect.y + (0.2f + 2.3f * 0.125f) * 0.8f, 0.f}));
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    EXPECT_GT(InkIn(*frame, cx - 1, cy - 1, cx + 2, cy + 2), 0) << "the bars cross";
    EXPECT_GT(InkIn(*frame, cx - 6, cy - 1, cx - 2, cy + 2), 0) << "left arm";
    EXPECT_GT(InkIn(*frame, cx - 1, cy + 2, cx + 2, cy + 6), 0) << "upper arm";
    // This patch lies up and to the left of the crossing, between the two arms tested above, so a
    // filled block would fail here.
    EXPECT_EQ(InkIn(*frame, cx - 6, cy + 3, cx - 3, cy + 6), 0) << "open between the arms";
    EXPECT_EQ(InkIn(*frame, 0, 0, kSize / 2, kSize / 2), 0) << "nothing at the old place";
}

}  // namespace
}  // namespace easel
