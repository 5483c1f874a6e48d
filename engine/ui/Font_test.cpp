// The real fonts of the build (extracted at configure time): loading, coverage of the scripts the game
// shows, missing glyphs, atlases. Skipped when the fonts were not generated.
#include "engine/ui/Font.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

namespace easel {
namespace {

// Gives each test the registered font loaders, a log to count messages in and the two asset roots.
// The members are constructed before SetUp runs, and log is declared first, so it exists before
// resources and outlives it.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Font::RegisterLoader();
        // One absent face skips every test of this fixture, including those that load only the JP
        // regular face.
        for (const char* face : {"NotoSansCJKjp-Regular", "NotoSansCJKsc-Regular", "NotoSansCJKjp-Bold"})
            if (!std::filesystem::exists(std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts" /
                                         (std::string(face) + ".otf")))
                GTEST_SKIP() << face << ".otf was not generated (fonts-noto-cjk, python3-fonttools)";
    }

    // Whether the glyph of a code point has ink in its atlas page.
    static bool HasInk(GlyphAtlas& atlas, char32_t c) {
        // Glyph must run before page: adding a glyph can start a page or replace a grown page's
        // texture. The reference g stays valid meanwhile, since the atlas keeps each GlyphInfo on
        // the heap.
        const GlyphInfo& g = atlas.Glyph(c);
        const auto& page = atlas.page(g.page);
        // texels holds x, y, width, height, so .w is the height here and .z the width below. A
        // blank glyph has a zero rectangle, so the loops do not run and the result is false.
        for (int y = g.texels.y; y < g.texels.y + g.texels.w; ++y)
            for (int x = g.texels.x; x < g.texels.x + g.texels.z; ++x)
                if (page->GetPixel(x, y).a > 0.5f) return true;
        return false;
    }

    LogCapture log;
    Resources resources{{EASEL_ASSETS_DIR, EASEL_GENERATED_ASSETS_DIR}};
};

TEST_F(FontTest, FacesCoverJapaneseChineseLatinAndTheSigns) {
    const auto jp = Resources::Load<Font>("Fonts/NotoSansCJKjp-Regular");
    const auto sc = Resources::Load<Font>("Fonts/NotoSansCJKsc-Regular");
    ASSERT_TRUE(jp);
    ASSERT_TRUE(sc);
    // The string view leaves out the literal's terminating null, which a loop over the array
    // itself would also test.
    for (const char32_t c : std::u32string_view(U"日本語のテキストAbc×+中文简体")) {
        EXPECT_NE(jp->GlyphIndex(c), 0) << "JP face lacks U+" << std::hex << static_cast<int>(c);
        EXPECT_NE(sc->GlyphIndex(c), 0) << "SC face lacks U+" << std::hex << static_cast<int>(c);
    }
    const FontMetrics m = jp->Metrics(40.f);
    EXPECT_GT(m.ascent, 30.f);
    EXPECT_LT(m.descent, -5.f);
    // lineHeight subtracts the negative descent; the bound asks for more than 1.25 em at 40 px.
    EXPECT_GT(m.lineHeight(), 50.f) << "room between lines of CJK text";
    GlyphAtlas& atlas = jp->Atlas(32);
    for (const char32_t c : std::u32string_view(U"日本語中文A×+")) EXPECT_TRUE(HasInk(atlas, c));
    EXPECT_EQ(&jp->Atlas(32), &atlas) << "one atlas per pixel size";
    EXPECT_NE(&jp->Atlas(33), &atlas);
}

TEST_F(FontTest, MissingGlyphsShowTheBoxAndAreLoggedOncePerCodePoint) {
    const auto jp = Resources::Load<Font>("Fonts/NotoSansCJKjp-Regular");
    ASSERT_TRUE(jp);
    GlyphAtlas& atlas = jp->Atlas(24);
    // Unicode assigns no character to U+0378, so GlyphIndex is expected to give 0.
    const char32_t unassigned = 0x0378;
    const GlyphInfo& g = atlas.Glyph(unassigned);
    EXPECT_TRUE(g.missing);
    EXPECT_GT(g.advance, 0.f);
    // Answered from the atlas's code point map, so it does not reach ReportMissing again.
    atlas.Glyph(unassigned);
    // The atlas for 25 px has its own empty map and does call ReportMissing; the set kept in the
    // font is what holds the count at 1.
    jp->Atlas(25).Glyph(unassigned);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no glyph for U+0378"), 1);
    // Shares glyph 0 with U+0378 but is a new code point, so it gets a warning of its own.
    atlas.Glyph(0x0379);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no glyph for U+0379"), 1);
}

TEST_F(FontTest, AtlasPagesGrowAndKeepEarlierGlyphs) {
    const auto jp = Resources::Load<Font>("Fonts/NotoSansCJKjp-Regular");
    ASSERT_TRUE(jp);
    GlyphAtlas& atlas = jp->Atlas(64);
    // Placed first, so that it already lies on the page when the page grows.
    ASSERT_TRUE(HasInk(atlas, U'日'));
    // Taken as a number, because growing replaces the page's texture object.
    const int heightBefore = atlas.page(0)->height();
    // Enough ideographs to fill more than the first page height.
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) atlas.Glyph(c);
    EXPECT_GT(atlas.page(0)->height(), heightBefore);
    EXPECT_TRUE(HasInk(atlas, U'日')) << "a grown page keeps its glyphs where they were";
    EXPECT_GE(atlas.pageCount(), 1);
}

TEST_F(FontTest, BadBytesAreAnErrorNotACrash) {
    // At 17 characters this passes the 12-byte minimum and fails on its signature, while the empty
    // string below fails on length.
    EXPECT_FALSE(Font::FromBytes("Fonts/Broken", "not a font at all"));
    EXPECT_FALSE(Font::FromBytes("Fonts/Empty", ""));
    Resources broken({std::filesystem::temp_directory_path() / "easel_font_test"});
    std::filesystem::create_directories(std::filesystem::temp_directory_path() / "easel_font_test");
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before Load opens it.
        std::ofstream(std::filesystem::temp_directory_path() / "easel_font_test" / "Bad.ttf")
            << "garbage bytes";
    }
    EXPECT_FALSE(Resources::Load<Font>("Bad"));
    // The loader's exception must end as a null result and a single logged error, not escape from
    // Load.
    EXPECT_EQ(log.Count(LogLevel::Error, "Bad"), 1);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "easel_font_test");
}

TEST_F(FontTest, AMappedFileDrawsAsTheBytesDoAndATruncatedOneIsRefused) {
    const auto file = std::filesystem::path(EASEL_GENERATED_ASSETS_DIR) / "Fonts/NotoSansCJKjp-Regular.otf";
    const auto mapped = Font::FromFile("Fonts/NotoSansCJKjp-Regular", file);
    ASSERT_TRUE(mapped);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto read = Font::FromBytes("Fonts/NotoSansCJKjp-Regular", bytes);
    ASSERT_TRUE(read);
    // The indices are compared first, so the mapped font's index can then serve to rasterize from
    // both.
    for (const char32_t c : {U'A', U'あ', U'漢'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const int glyph = mapped.value()->GlyphIndex(c);
        EXPECT_EQ(glyph, read.value()->GlyphIndex(c));
        EXPECT_EQ(mapped.value()->Rasterize(glyph, 32.f).coverage,
                  read.value()->Rasterize(glyph, 32.f).coverage);
    }
    // A file cut short: its tables point past its end.
    const auto cut = std::filesystem::temp_directory_path() / "easel_font_cut.otf";
    // The first half still holds a valid signature and table directory, so the refusal has to come
    // from TablesInside.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(Font::FromFile("Fonts/Cut", cut));
    EXPECT_FALSE(Font::FromBytes("Fonts/Cut", bytes.substr(0, bytes.size() / 2)));
    std::filesystem::remove(cut);
}

// The renderer drops a page's pixels once it has uploaded them; a glyph added later must still reach the
// page (a new version, read again from the atlas's coverage) and the glyphs before it must stay.
TEST_F(FontTest, AGlyphAddedAfterThePagePixelsWereDroppedShowsWithTheEarlierOnes) {
    const auto jp = Resources::Load<Font>("Fonts/NotoSansCJKjp-Regular");
    ASSERT_TRUE(jp);
    GlyphAtlas& atlas = jp->Atlas(30);
    ASSERT_TRUE(HasInk(atlas, U'日'));
    // A reference into the atlas's page list. The checks after the next glyph call page(0) again,
    // since adding one can replace the texture or move the list.
    const auto& page = atlas.page(0);
    EXPECT_TRUE(page->reloadable());
    const std::uint64_t before = page->version();
    page->ReleasePixels();
    EXPECT_FALSE(page->pixelsResident());
    // This must be a character the atlas has not seen: a known one is answered from the map and
    // writes nothing to the page.
    EXPECT_TRUE(HasInk(atlas, U'本'));
    EXPECT_GT(atlas.page(0)->version(), before);
    EXPECT_TRUE(HasInk(atlas, U'日'));
    // Rows run from the bottom, so this is the left end of the top row, which two glyphs of 30 px
    // leave empty.
    EXPECT_EQ(atlas.page(0)->GetPixel(0, atlas.page(0)->height() - 1), Color(1.f, 1.f, 1.f, 0.f))
        << "white where there is no ink, so filtering never darkens an edge";
}

}  // namespace
}  // namespace easel
