// TextMesh layout on the CPU: glyphs of the stroke font, anchors, lines and alignment, stand-ins for missing
// or malformed characters, a custom glyph source and what goes into the draw list, and the default source
// (the font's atlas, or the stroke font without fonts).
#include <filesystem>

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

namespace easel {
namespace {

// The tests change a TextMesh through its setters, then read localRect, the mesh or the draw list
// and compare them with values worked out from glyph metrics in em. No update call is needed
// between a change and a read, since reading lays the text out again when something changed. Most
// tests use the shared stroke font, so their numbers do not depend on installed fonts. FakeAtlas
// replaces it where a test must control pages, texture coordinates and the source's version. The
// last test switches the current resources to see which default source results.
constexpr float kEps = 1e-4f;

class TextMeshTest : public ::testing::Test {
protected:
    // Size 1, the upper left anchor and left alignment stay at their defaults, so expected values
    // can be written directly in em until a test changes them.
    TextMesh* Make(std::string text) {
        TextMesh* t = scene.CreateObject("Label")->AddComponent<TextMesh>();
        t->setGlyphSource(StrokeGlyphSource::Shared());
        t->setText(std::move(text));
        return t;
    }
    // Extent of the mesh's vertices: min x, min y, max x, max y.
    static glm::vec4 Ink(const Mesh& m) {
        // The extents start inverted so that the first vertex replaces all four. An empty mesh
        // would return these start values, so call this only on text that has vertices.
        glm::vec4 r(1e9f, 1e9f, -1e9f, -1e9f);
        for (const glm::vec3& v : m.vertices())
            r = {std::min(r.x, v.x), std::min(r.y, v.y), std::max(r.z, v.x), std::max(r.w, v.y)};
        return r;
    }

    Scene scene;
};

TEST_F(TextMeshTest, TheStrokeFontHasDigitsLatinAndTheCounterSigns) {
    StrokeGlyphSource& font = *StrokeGlyphSource::Shared();
    // The cast in the messages prints the code point as a number.
    for (const char32_t c : std::u32string(U"0123456789\u00D7+-.,!?:/%ABCXYZabcxyz")) {
        Glyph g;
        ASSERT_TRUE(font.GetGlyph(c, g)) << static_cast<unsigned>(c);
        EXPECT_FALSE(g.quads.empty()) << static_cast<unsigned>(c);
        EXPECT_GT(g.advance, 0.f);
    }
    Glyph g;
    EXPECT_FALSE(font.GetGlyph(U'\u3042', g)) << "no kana in the stroke font";
    // A space is found but has no quads, only an advance. That differs from a failed lookup, which
    // makes the text draw the missing-glyph box.
    ASSERT_TRUE(font.GetGlyph(U' ', g));
    EXPECT_TRUE(g.quads.empty());
}

TEST_F(TextMeshTest, AnchorsPlaceTheTextBlockOnTheOrigin) {
    TextMesh* t = Make("\u00D73");
    t->setCharacterSize(2.f);
    // At size 2, two glyphs are four advances wide, and a single line is 2 × 1.05 = 2.1 high, with
    // no line spacing added. The middle anchors therefore put the bottom at -1.05 and the upper
    // ones at -2.1.
    const float w = 2.f * 2.f * StrokeGlyphSource::kAdvance, h = 2.f * (0.85f + 0.2f);
    struct Case {
        TextMesh::Anchor anchor;
        glm::vec2 bottomLeft;
    };
    for (const Case& c :
         {Case{TextMesh::Anchor::UpperLeft, {0.f, -h}},
          Case{TextMesh::Anchor::MiddleCenter, {-w / 2, -h / 2}},
          Case{TextMesh::Anchor::LowerRight, {-w, 0.f}}, Case{TextMesh::Anchor::MiddleLeft, {0.f, -h / 2}},
          Case{TextMesh::Anchor::UpperCenter, {-w / 2, -h}}}) {
        t->setAnchor(c.anchor);
        // Reading the rectangle lays the text out for the anchor just set; the case number in the
        // messages tells which anchor failed.
        const glm::vec4 rect = t->localRect();
        EXPECT_NEAR(rect.x, c.bottomLeft.x, kEps) << static_cast<int>(c.anchor);
        EXPECT_NEAR(rect.y, c.bottomLeft.y, kEps) << static_cast<int>(c.anchor);
        EXPECT_NEAR(rect.z, w, kEps);
        EXPECT_NEAR(rect.w, h, kEps);
        // The strokes have thickness, so their outer edges are checked against the block too, not
        // just the glyph origins.
        const glm::vec4 ink = Ink(*t->mesh());
        EXPECT_GE(ink.x, rect.x - kEps);
        EXPECT_LE(ink.z, rect.x + rect.z + kEps);
        EXPECT_GE(ink.y, rect.y - kEps);
        EXPECT_LE(ink.w, rect.y + rect.w + kEps);
    }
    // Two glyphs: the "×" (two strokes) left of the middle, the "3" right of it.
    t->setAnchor(TextMesh::Anchor::MiddleCenter);
    const Mesh& m = *t->mesh();
    // The two strokes of "×" take 8 vertices, so more than 8 means the last vertex belongs to the
    // "3".
    ASSERT_GT(m.vertexCount(), 8u);
    EXPECT_LT(m.vertices()[0].x, 0.f);
    EXPECT_GT(m.vertices().back().x, 0.f);
    EXPECT_EQ(m.normals()[0], glm::vec3(0.f, 0.f, -1.f)) << "faces a camera looking along +z";
}

TEST_F(TextMeshTest, LinesStackAndAlign) {
    TextMesh* t = Make("+3\n1");
    t->setLineSpacing(2.f);
    const glm::vec4 rect = t->localRect();
    // The line spacing scales only the step to the second line: 1.05 + 1.2 × 2 = 3.45.
    EXPECT_NEAR(rect.w, 0.85f + 0.2f + 1.2f * 2.f, kEps);
    EXPECT_NEAR(rect.z, 2.f * StrokeGlyphSource::kAdvance, kEps) << "as wide as the widest line";
    // The second line's glyph ("1") comes last in the mesh; right alignment moves it by one advance.
    const auto lastX = [&] { return t->mesh()->vertices().back().x; };
    const float left = lastX();
    t->setAlignment(TextMesh::Alignment::Right);
    EXPECT_NEAR(lastX() - left, StrokeGlyphSource::kAdvance, kEps);
    t->setAlignment(TextMesh::Alignment::Center);
    // The second line is one advance narrower than the first. Centring shifts it by half of that,
    // measured from the left-aligned position and not from the right-aligned one.
    EXPECT_NEAR(lastX() - left, StrokeGlyphSource::kAdvance / 2.f, kEps);
}

TEST_F(TextMeshTest, MissingAndMalformedCharactersDrawTheBoxAndNothingBreaks) {
    // Vertices in one missing-glyph box, at four per quad. The test below accepts any multiple, so
    // it does not fix how many boxes a malformed sequence becomes.
    const std::size_t box = StrokeGlyphSource::Missing().quads.size() * 4;
    // In order: a valid kana the font lacks, a lead byte without its continuation, two bytes that
    // UTF-8 never uses, an encoded surrogate (U+D800) and an overlong form of "/".
    for (const std::string& text : {std::string("\xE3\x81\x82"), std::string("\xC3"), std::string("\xFF\xFE"),
                                    std::string("\xED\xA0\x80"), std::string("\xC0\xAF")}) {
        TextMesh* t = Make(text);
        const std::size_t n = t->mesh()->vertexCount();
        EXPECT_GT(n, 0u);
        EXPECT_EQ(n % box, 0u) << "only boxes";
        DestroyImmediate(&t->gameObject());
    }
    TextMesh* t = Make("");
    // Empty text still has a mesh, just without vertices, so AddDraws has to leave it out of the
    // list.
    EXPECT_EQ(t->mesh()->vertexCount(), 0u);
    ShaderRegistry shaders;
    DrawList list;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    t->AddDraws(*camera, list);
    EXPECT_EQ(list.size(), 0u) << "no text, no draw";
}

// A font-atlas stand-in: one quad per glyph, uv from the code point, and an atlas that can grow.
class FakeAtlas : public GlyphSource {
public:
    // Glyphs are 0.5 wide with an advance of 0.5, so neighbours touch. B and C share the same
    // texture coordinates and differ only in their page. Other characters return false and leave
    // the output untouched.
    bool GetGlyph(char32_t c, Glyph& out) override {
        if (c != U'A' && c != U'B' && c != U'C') return false;
        const float u = c == U'A' ? 0.f : 0.5f;
        out.advance = 0.5f;
        out.quads = {GlyphQuad{{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}},
                               {{u, 0}, {u + 0.5f, 0}, {u + 0.5f, 1}, {u, 1}}}};
        out.quads[0].page = c == U'C' ? 1 : 0;  // C lives on a second atlas page
        return true;
    }
    // Every page except 0 returns the second texture.
    std::shared_ptr<const Texture> texture(int page) const override { return page == 0 ? atlas : secondPage; }
    float ascent() const override { return 1.f; }
    float descent() const override { return 0.f; }
    float lineHeight() const override { return 1.f; }
    // Nothing raises this by itself; a test assigns version_ to imitate an atlas that changed.
    std::uint64_t version() const override { return version_; }

    std::shared_ptr<Texture> atlas = std::make_shared<Texture>("Atlas", 2, 1);
    std::shared_ptr<Texture> secondPage = std::make_shared<Texture>("Atlas 2", 2, 1);
    std::uint64_t version_ = 1;
};

TEST_F(TextMeshTest, ACustomGlyphSourceSuppliesQuadsTextureAndRelayouts) {
    auto atlas = std::make_shared<FakeAtlas>();
    TextMesh* t = Make("BA");
    t->setGlyphSource(atlas);
    t->setColor({1.f, 0.f, 0.f, 1.f});
    const Mesh& m = *t->mesh();
    ASSERT_EQ(m.vertexCount(), 8u);
    // Glyphs are stored in text order: vertex 0 starts B, in the right half of the atlas, and
    // vertex 4 starts A, in the left half, one advance of 0.5 further along x.
    EXPECT_EQ(m.uv()[0], glm::vec2(0.5f, 0.f));
    EXPECT_EQ(m.uv()[4], glm::vec2(0.f, 0.f));
    EXPECT_NEAR(m.vertices()[4].x, 0.5f, kEps);

    ShaderRegistry shaders;
    DrawList list;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    t->transform().setPosition({0.f, 0.f, 3.f});
    t->AddDraws(*camera, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].mainTexture, atlas->atlas);
    // The colour travels with the draw item and not in the mesh, so setColor needs no new layout.
    EXPECT_EQ(list.items()[0].tint, glm::vec4(1.f, 0.f, 0.f, 1.f));
    // Column 3 of a glm matrix holds the translation.
    EXPECT_EQ(list.items()[0].objectToWorld[3], glm::vec4(0.f, 0.f, 3.f, 1.f));

    // Unchanged text does not rebuild; an atlas change does.
    const auto before = t->mesh()->version();
    t->setText("BA");
    EXPECT_EQ(t->mesh()->version(), before);
    // The text object is not told about this; it notices the new number the next time its mesh is
    // requested.
    atlas->version_ = 2;
    EXPECT_NE(t->mesh()->version(), before);

    // Glyphs on another page draw as another submesh with that page's texture; unused pages draw nothing.
    t->setText("CA");
    // Begin also empties the list, so the sizes below count only the draws added after it.
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    t->AddDraws(*camera, list);
    ASSERT_EQ(list.size(), 2u);
    // C comes first in the text, yet the draw for page 0 comes first: the order follows the pages,
    // and the submesh index equals the page.
    EXPECT_EQ(list.items()[0].mainTexture, atlas->atlas);
    EXPECT_EQ(list.items()[1].mainTexture, atlas->secondPage);
    EXPECT_EQ(list.items()[1].submesh, 1);
    t->setText("A");
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    t->AddDraws(*camera, list);
    EXPECT_EQ(list.size(), 1u);

    t->setGlyphSource(nullptr);
    // The very same shared object is expected, whichever kind of source the current resources lead
    // to.
    EXPECT_EQ(t->glyphSource(), TextMesh::DefaultGlyphSource());
}

TEST_F(TextMeshTest, TheDefaultIsTheFontAtlasElseTheStrokeFontWithOneWarning) {
    {
        // A root of its own per run: the warning comes once per set of roots.
        static int run = 0;
        const auto empty =
            std::filesystem::temp_directory_path() / ("easel_textmesh_nofonts_" + std::to_string(++run));
        std::filesystem::create_directories(empty);
        Resources noFonts({empty});
        // The capture must exist before the first lookup of the default source, because the
        // warning is not repeated for later ones.
        LogCapture log;
        TextMesh* a = Make("");
        a->setGlyphSource(nullptr);
        // This text never had a source set, while the other had its source reset to null. Both
        // must end at the same fallback and cause one warning between them.
        TextMesh* b = scene.CreateObject("Other")->AddComponent<TextMesh>();
        EXPECT_EQ(a->glyphSource(), StrokeGlyphSource::Shared());
        EXPECT_EQ(b->glyphSource(), StrokeGlyphSource::Shared());
        EXPECT_EQ(log.Count(LogLevel::Warning, "stroke font"), 1);
        a->setText("\u00D73");
        Glyph times, three;
        StrokeGlyphSource::Shared()->GetGlyph(U'\u00D7', times);
        StrokeGlyphSource::Shared()->GetGlyph(U'3', three);
        // Each stroke is one quad of four vertices, so the mesh must hold exactly the strokes of
        // both glyphs.
        EXPECT_EQ(a->mesh()->vertexCount(), 4u * (times.quads.size() + three.quads.size()));
        std::filesystem::remove_all(empty);
    }
    // The skip comes after the fallback half, so that part runs even where the fonts were not
    // generated.
    if (!std::filesystem::exists(std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" /
                                 "NotoSansCJKjp-Regular.otf"))
        GTEST_SKIP() << "fonts were not generated";
    Resources fonts({EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR});
    TextMesh* a = scene.CreateObject("A")->AddComponent<TextMesh>();
    TextMesh* b = scene.CreateObject("B")->AddComponent<TextMesh>();
    // The pointer form of dynamic_cast gives null for another source type, which the assertion
    // reports before the pointer is used.
    const auto* atlas = dynamic_cast<const AtlasGlyphSource*>(a->glyphSource().get());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->font(), Resources::Load<Font>(AtlasGlyphSource::kDefaultFont));
    EXPECT_EQ(a->glyphSource(), b->glyphSource()) << "texts share one atlas source";
    a->setGlyphSource(StrokeGlyphSource::Shared());
    // Leaving the default and returning to it must find the existing shared source again, not
    // create a second atlas.
    a->setGlyphSource(nullptr);
    EXPECT_EQ(a->glyphSource(), b->glyphSource());
}

}  // namespace
}  // namespace easel
