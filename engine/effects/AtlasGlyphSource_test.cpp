// AtlasGlyphSource: font-atlas glyphs in em units — advances, bearings and metrics of the font, texture
// coordinates on the glyph's own texels — CJK and mixed text laid out by a TextMesh, and layouts that follow
// an atlas page when it grows.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/effects/AtlasGlyphSource.h"
#include "engine/effects/StrokeGlyphSource.h"
#include "engine/effects/TextMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace easel {
namespace {

// Tolerance for positions and advances in em or local units; texel comparisons use the coarser
// 1e-2.
constexpr float kEps = 1e-4f;

// UTF-8 of code points below U+10000.
std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: U+00D7 gives C3 97.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes: U+65E5 gives E6 97 A5.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Loads the default font for each test and lays texts out in a bare scene. Every test here is
// skipped when the generated font file is absent, including the one that uses no font, because the
// check sits in the shared SetUp. The resources member must be constructed before SetUp loads
// through Resources.
class AtlasGlyphSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader has to be registered before the Load below can produce a Font.
        Font::RegisterLoader();
        if (!std::filesystem::exists(std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" /
                                     "NotoSansCJKjp-Regular.otf"))
            GTEST_SKIP() << "fonts were not generated (fonts-noto-cjk, python3-fonttools)";
        font = Resources::Load<Font>(AtlasGlyphSource::kDefaultFont);
        ASSERT_TRUE(font);
    }

    TextMesh* Make(std::shared_ptr<GlyphSource> source, std::string text) {
        TextMesh* t = scene.CreateObject("Label")->AddComponent<TextMesh>();
        t->setGlyphSource(std::move(source));
        t->setText(std::move(text));
        return t;
    }
    // Texel coordinates of a uv on a page.
    static glm::vec2 Texels(glm::vec2 uv, const Texture& page) {
        return uv * glm::vec2(static_cast<float>(page.width()), static_cast<float>(page.height()));
    }

    LogCapture log;
    Resources resources{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
    Scene scene;
    std::shared_ptr<const Font> font;
};

TEST_F(AtlasGlyphSourceTest, GlyphsAreTheFontsInEmUnitsWithUvOnTheirTexels) {
    constexpr int kPx = 48;
    AtlasGlyphSource source(font, kPx);
    // The source asks the font for the same pixel size, so both sides read one atlas and their
    // pages can be compared by pointer.
    GlyphAtlas& atlas = font->Atlas(kPx);
    for (const char32_t c : std::u32string_view(U"\u00D7+3A\u65E5\u672C\u8A9E\u4E2D\u6587\u3042")) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        Glyph g;
        ASSERT_TRUE(source.GetGlyph(c, g));
        // GetGlyph has already rasterized this glyph, so the lookup gives the placement that the
        // source used.
        const GlyphInfo& info = atlas.Glyph(c);
        ASSERT_FALSE(info.missing);
        EXPECT_NEAR(g.advance, info.advance / kPx, kEps);
        ASSERT_EQ(g.quads.size(), 1u);
        const GlyphQuad& q = g.quads[0];
        EXPECT_NEAR(q.corners[0].x, info.min.x / kPx, kEps) << "left bearing";
        EXPECT_NEAR(q.corners[0].y, info.min.y / kPx, kEps);
        EXPECT_NEAR(q.corners[2].x, info.max.x / kPx, kEps);
        EXPECT_NEAR(q.corners[2].y, info.max.y / kPx, kEps);
        const auto page = source.texture(q.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(page, atlas.page(info.page));
        for (const glm::vec2 uv : q.uv) {
            EXPECT_GE(uv.x, 0.f);
            EXPECT_LE(uv.x, 1.f);
            EXPECT_GE(uv.y, 0.f);
            EXPECT_LE(uv.y, 1.f);
        }
        // Multiplying the uv by the page size undoes the source's normalisation; corners 0 and 2
        // are opposite, so their difference is the glyph's size in texels.
        const glm::vec2 lo = Texels(q.uv[0], *page), hi = Texels(q.uv[2], *page);
        EXPECT_NEAR(lo.x, static_cast<float>(info.texels.x), 1e-2f);
        EXPECT_NEAR(lo.y, static_cast<float>(info.texels.y), 1e-2f);
        EXPECT_NEAR(hi.x - lo.x, static_cast<float>(info.texels.z), 1e-2f);
        EXPECT_NEAR(hi.y - lo.y, static_cast<float>(info.texels.w), 1e-2f);
        // Matching rectangles alone would also pass on an empty part of the page, so the texels
        // inside must hold some coverage.
        int ink = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                ink += page->GetPixel(x, y).a > 0.5f ? 1 : 0;
        EXPECT_GT(ink, 4) << "the uv cover the glyph's ink";
    }
    Glyph space;
    ASSERT_TRUE(source.GetGlyph(U' ', space));
    EXPECT_TRUE(space.quads.empty());
    EXPECT_GT(space.advance, 0.1f);

    const FontMetrics m = font->Metrics(static_cast<float>(kPx));
    EXPECT_NEAR(source.ascent(), m.ascent / kPx, kEps);
    // The font's descent is negative, so the sign flips; the check that descent is above 0 guards
    // that convention.
    EXPECT_NEAR(source.descent(), -m.descent / kPx, kEps);
    EXPECT_NEAR(source.lineHeight(), m.lineHeight() / kPx, kEps);
    EXPECT_GT(source.descent(), 0.f);
    EXPECT_GE(source.lineHeight(), source.ascent() + source.descent() - kEps);

    // A code point the font lacks is its missing-glyph box, logged once by the font.
    Glyph missing;
    EXPECT_TRUE(source.GetGlyph(0x0378, missing));
    EXPECT_GT(missing.advance, 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "U+0378"), 1);
}

// Rebuilds the expected layout by hand from the atlas: a pen in atlas pixels for each line, scaled
// to local units, compared with the mesh vertex by vertex.
TEST_F(AtlasGlyphSourceTest, MixedAndCjkLinesLayOutWithTheFontsAdvancesAndBearings) {
    constexpr int kPx = 40;
    constexpr float kSize = 0.5f;
    auto source = std::make_shared<AtlasGlyphSource>(font, kPx);
    const std::u32string lines[] = {U"\u65E5\u672C\u8A9E\u00D73", U"\u4E2D\u6587\u7B80\u4F53+"};
    TextMesh* t = Make(source, Utf8(lines[0]) + "\n" + Utf8(lines[1]));
    t->setCharacterSize(kSize);
    const Mesh& m = *t->mesh();
    // One quad of four vertices per character and none for the line break: two lines of five
    // characters make 40.
    ASSERT_EQ(m.vertexCount(), 4u * (lines[0].size() + lines[1].size()));

    GlyphAtlas& atlas = font->Atlas(kPx);
    // Atlas pixels to local units: 0.5 / 40 = 0.0125 per pixel.
    const float em = kSize / kPx;
    std::size_t v = 0;
    float width = 0.f;
    for (std::size_t i = 0; i < 2; ++i) {
        // The text hangs from y = 0, so the first baseline lies one ascent below it and the second
        // a further line height down.
        const float baseline = -(source->ascent() + source->lineHeight() * static_cast<float>(i)) * kSize;
        float pen = 0.f;
        for (const char32_t c : lines[i]) {
            SCOPED_TRACE(static_cast<unsigned>(c));
            const GlyphInfo& info = atlas.Glyph(c);
            EXPECT_NEAR(m.vertices()[v].x, (pen + info.min.x) * em, kEps);
            EXPECT_NEAR(m.vertices()[v].y, baseline + info.min.y * em, kEps);
            // Vertex v + 2 is the corner opposite v, so this is the quad's width: one atlas pixel
            // for each texel.
            EXPECT_NEAR(m.vertices()[v + 2].x - m.vertices()[v].x, info.texels.z * em, kEps);
            const auto& page = *atlas.page(info.page);
            EXPECT_NEAR(Texels(m.uv()[v], page).x, static_cast<float>(info.texels.x), 1e-2f);
            EXPECT_NEAR(Texels(m.uv()[v], page).y, static_cast<float>(info.texels.y), 1e-2f);
            // The pen moves by the advance, not by the quad's width, so the bearings stay part of
            // the spacing.
            pen += info.advance;
            v += 4;
        }
        // The longer of the two lines sets the width of the whole text.
        width = std::max(width, pen * em);
    }
    const glm::vec4 rect = t->localRect();
    EXPECT_NEAR(rect.z, width, kEps);
    // Two lines need one ascent, one descent and the single step between their baselines.
    EXPECT_NEAR(rect.w, (source->ascent() + source->descent() + source->lineHeight()) * kSize, kEps);
    t->setAnchor(TextMesh::Anchor::MiddleCenter);
    // Centring moves the left edge to minus half the width.
    EXPECT_NEAR(t->localRect().x, -width / 2.f, kEps);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every glyph is in the font";
}

// A text built early must not keep stale texture coordinates when a different text sharing its
// source makes the page taller.
TEST_F(AtlasGlyphSourceTest, ABuiltTextFollowsItsPageWhenAnotherTextGrowsTheAtlas) {
    constexpr int kPx = 64;
    auto source = std::make_shared<AtlasGlyphSource>(font, kPx);
    GlyphAtlas& atlas = font->Atlas(kPx);
    TextMesh* counter = Make(source, "\u00D73");
    // Copied, because the counter's mesh is rebuilt later and the old coordinates are needed for
    // comparison.
    const std::vector<glm::vec2> uvBefore = counter->mesh()->uv();
    const auto meshBefore = counter->mesh()->version();
    const auto versionBefore = source->version();
    // The test is about a page growing, so it needs to start from exactly one page.
    ASSERT_EQ(atlas.pageCount(), 1);
    const int heightBefore = atlas.page(0)->height();

    std::u32string ideographs;
    // A hundred different ideographs at 64 pixels are meant to overflow the page's current height;
    // the assertion below stops the test if they didn't.
    for (char32_t c = 0x4E00; c < 0x4E00 + 100; ++c) ideographs += c;
    TextMesh* other = Make(source, "");
    other->setText(Utf8(ideographs));
    // Asking for the mesh has the text laid out, which is when its glyphs are requested and
    // rasterized.
    other->mesh();
    ASSERT_GT(atlas.page(0)->height(), heightBefore) << "the page grew";
    EXPECT_GT(source->version(), versionBefore);

    // The counter lays out again: its uv now address the same texels of the taller page.
    EXPECT_NE(counter->mesh()->version(), meshBefore);
    const Mesh& m = *counter->mesh();
    ASSERT_EQ(m.uv().size(), uvBefore.size());
    const GlyphInfo& times = atlas.Glyph(U'\u00D7');
    ASSERT_EQ(times.page, 0);
    EXPECT_NEAR(Texels(m.uv()[0], *atlas.page(0)).y, static_cast<float>(times.texels.y), 1e-2f);
    // The texel row is unchanged, so v shrinks by old height over new: 0.5 on a page 256 high
    // becomes 0.25 at 512.
    EXPECT_NEAR(m.uv()[0].y, uvBefore[0].y * heightBefore / atlas.page(0)->height(), 1e-5f);

    ShaderRegistry shaders;
    DrawList list;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    // The draw must carry the page's present texture as well as new coordinates, since the two
    // only fit together.
    counter->AddDraws(*camera, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].mainTexture, atlas.page(0)) << "the grown page is bound";

    // Unchanged text on an unchanged atlas does not lay out again.
    const auto settled = counter->mesh()->version();
    EXPECT_EQ(counter->mesh()->version(), settled);
}

TEST_F(AtlasGlyphSourceTest, WithoutAFontTextsShowStandInBoxesOnWhite) {
    auto source = std::make_shared<AtlasGlyphSource>(nullptr);
    // The error comes from the constructor, once per source and not once per glyph.
    EXPECT_EQ(log.Count(LogLevel::Error, "no font"), 1);
    Glyph g;
    EXPECT_FALSE(source->GetGlyph(U'A', g));
    EXPECT_EQ(source->texture(0), nullptr);
    TextMesh* t = Make(source, "AB");
    // Each of the two characters becomes the stroke font's missing glyph, with four vertices for
    // each of its quads.
    EXPECT_EQ(t->mesh()->vertexCount(), 2u * 4u * StrokeGlyphSource::Missing().quads.size());
    // The height is above 0 because the metrics fall back to the stroke font's.
    EXPECT_GT(t->localRect().w, 0.f);
}

}  // namespace
}  // namespace easel
