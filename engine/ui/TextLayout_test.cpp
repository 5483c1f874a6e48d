// Text layout with fixed glyph metrics: every CJK character is 10 wide, every other one 5, ascent 8,
// descent -2 (line height 10) at a pixel size of 10, so positions are exact.
#include "engine/ui/TextLayout.h"

#include <limits>
#include <unordered_map>

#include <gtest/gtest.h>

namespace easel {
namespace {

class FixedGlyphs : public GlyphSet {
public:
    int pixelSize() const override { return 10; }
    FontMetrics metrics() const override { return {8.f, -2.f, 0.f}; }
    const GlyphInfo& Glyph(char32_t c) override {
        GlyphInfo& g = glyphs_[c];
        g.advance = TextLayout::IsCjk(c) ? 10.f : 5.f;
        if (c != U' ') g.max = {g.advance, 7.f};
        return g;
    }

private:
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
};

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutResult Lay(std::string_view text, float width, TextAnchor anchor = TextAnchor::UpperLeft,
                         bool wrap = true, float lineSpacing = 1.f) {
        TextLayoutSettings s;
        s.rect = {0.f, 0.f, width, 50.f};
        s.fontSize = 10.f;
        s.alignment = anchor;
        s.wrap = wrap;
        s.lineSpacing = lineSpacing;
        return TextLayout::Layout(text, s, glyphs);
    }
    // The text of each line, rebuilt from the glyphs' baselines (tops of their ink).
    std::vector<std::u32string> Lines(const TextLayoutResult& r) {
        std::vector<std::u32string> lines;
        float lastTop = 1e9f;
        for (const PlacedGlyph& q : r.glyphs) {
            if (q.max.y < lastTop - 0.5f) lines.emplace_back();
            lastTop = q.max.y;
            lines.back() += q.codePoint;
        }
        return lines;
    }

    FixedGlyphs glyphs;
};

TEST_F(TextLayoutTest, NineAnchorsPlaceTheBlockInTheRect) {
    struct Case {
        TextAnchor anchor;
        float x, y;  // expected bottom left of the bounds of "ab" (10 × 10) in a 100 × 50 rect
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 40},     {TextAnchor::UpperCenter, 45, 40},
        {TextAnchor::UpperRight, 90, 40},   {TextAnchor::MiddleLeft, 0, 20},
        {TextAnchor::MiddleCenter, 45, 20}, {TextAnchor::MiddleRight, 90, 20},
        {TextAnchor::LowerLeft, 0, 0},      {TextAnchor::LowerCenter, 45, 0},
        {TextAnchor::LowerRight, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayoutResult r = Lay("ab", 100.f, c.anchor);
        EXPECT_FLOAT_EQ(r.bounds.x, c.x);
        EXPECT_FLOAT_EQ(r.bounds.y, c.y);
        EXPECT_FLOAT_EQ(r.bounds.width, 10.f);
        EXPECT_FLOAT_EQ(r.bounds.height, 10.f);
        ASSERT_EQ(r.glyphs.size(), 2u);
        // The first glyph's ink starts at the pen on the baseline, 2 above the bounds' bottom.
        EXPECT_FLOAT_EQ(r.glyphs[0].min.x, c.x);
        EXPECT_FLOAT_EQ(r.glyphs[0].min.y, c.y + 2.f);
    }
}

TEST_F(TextLayoutTest, EachLineIsAlignedOnItsOwn) {
    const TextLayoutResult r = Lay("a\nabcd", 100.f, TextAnchor::UpperRight);
    ASSERT_EQ(r.glyphs.size(), 5u);
    EXPECT_FLOAT_EQ(r.glyphs[0].min.x, 95.f);
    EXPECT_FLOAT_EQ(r.glyphs[1].min.x, 80.f);
    EXPECT_FLOAT_EQ(r.bounds.x, 80.f);
    EXPECT_FLOAT_EQ(r.bounds.width, 20.f);
}

TEST_F(TextLayoutTest, ExplicitBreaksAndLineSpacing) {
    for (const std::string_view text : {"ab\ncd", "ab\r\ncd", "ab\rcd"}) {
        const TextLayoutResult r = Lay(text, 100.f);
        EXPECT_EQ(r.lineCount, 2) << text;
        EXPECT_FLOAT_EQ(r.bounds.height, 20.f);
        EXPECT_EQ(Lines(r), (std::vector<std::u32string>{U"ab", U"cd"}));
    }
    EXPECT_EQ(Lay("a\n\nb", 100.f).lineCount, 3) << "an empty line counts";
    const TextLayoutResult spaced = Lay("ab\ncd", 100.f, TextAnchor::UpperLeft, true, 2.f);
    EXPECT_FLOAT_EQ(spaced.bounds.height, 30.f);
    EXPECT_FLOAT_EQ(spaced.glyphs[0].min.y - spaced.glyphs[2].min.y, 20.f);
}

TEST_F(TextLayoutTest, WrapsLatinAtSpacesAndLongWordsAnywhere) {
    struct Case {
        std::string_view text;
        float width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"aa bb cc", 25.f, {U"aabb", U"cc"}},  // "aa bb" is exactly 25: it fits
        {"aa bb cc", 24.f, {U"aa", U"bb", U"cc"}},
        {"aa   bb", 12.f, {U"aa", U"bb"}},       // spaces at the break are dropped
        {"aaaaaaaa", 22.f, {U"aaaa", U"aaaa"}},  // a word wider than the rect breaks inside
        {"a bbbbbbbb", 22.f, {U"a", U"bbbb", U"bbbb"}},
        {"abc", 1.f, {U"a", U"b", U"c"}},  // at least one character per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const TextLayoutResult r = Lay(c.text, c.width);
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
    }
}

TEST_F(TextLayoutTest, CjkBreaksBetweenAnyCharactersButKeepsPunctuationAttached) {
    struct Case {
        std::string_view text;
        float width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"日本語中文", 25.f, {U"日本", U"語中", U"文"}},
        {"日本。", 20.f, {U"日", U"本。"}},      // no line starts with "。"
        {"日「本」", 30.f, {U"日", U"「本」"}},  // "「" stays with what follows, "」" with what precedes
        {"abc日本", 20.f, {U"abc", U"日本"}},    // Latin may break before a CJK character
        {"プレイ ok", 30.f, {U"プレイ", U"ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Lines(Lay(c.text, c.width)), c.lines);
    }
}

TEST_F(TextLayoutTest, BoundsTellWhetherTheTextFits) {
    const Rect rect{0.f, 0.f, 20.f, 50.f};
    EXPECT_TRUE(Lay("ab cd", 20.f).FitsIn(rect));
    const TextLayoutResult unwrapped = Lay("ab cd ef", 20.f, TextAnchor::UpperLeft, false);
    EXPECT_EQ(unwrapped.lineCount, 1);
    EXPECT_FLOAT_EQ(unwrapped.bounds.width, 40.f);
    EXPECT_FALSE(unwrapped.FitsIn(rect));
    // Six lines of 10 do not fit 50 high.
    EXPECT_FALSE(Lay("a\nb\nc\nd\ne\nf", 20.f).FitsIn(rect));
    // Trailing spaces take no room: right aligned, the ink ends at the rect's edge.
    const TextLayoutResult right = Lay("ab  ", 100.f, TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(right.bounds.x + right.bounds.width, 100.f);
    EXPECT_FLOAT_EQ(right.glyphs[1].max.x, 100.f);
}

TEST_F(TextLayoutTest, CaretsFollowThePenAcrossLines) {
    const TextLayoutResult r = Lay("ab\ncd", 100.f);
    ASSERT_EQ(r.carets.size(), 6u);
    const float first = 42.f, second = 32.f;  // baselines: 50 - ascent, then one line lower
    EXPECT_EQ(r.carets[0], glm::vec2(0.f, first));
    EXPECT_EQ(r.carets[2], glm::vec2(10.f, first)) << "before the newline: the end of line one";
    EXPECT_EQ(r.carets[3], glm::vec2(0.f, second));
    EXPECT_EQ(r.carets[5], glm::vec2(10.f, second));
    EXPECT_FLOAT_EQ(r.ascent, 8.f);
    EXPECT_FLOAT_EQ(r.descent, -2.f);
}

TEST_F(TextLayoutTest, EmptyAndBrokenText) {
    const TextLayoutResult empty = Lay("", 100.f, TextAnchor::MiddleCenter);
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_FLOAT_EQ(empty.bounds.width, 0.f);
    EXPECT_FLOAT_EQ(empty.bounds.x, 50.f);
    ASSERT_EQ(empty.carets.size(), 1u);
    EXPECT_FLOAT_EQ(empty.carets[0].x, 50.f);

    EXPECT_EQ(TextLayout::Decode("a\xFF"
                                 "b\xE6\x97"),
              (std::vector<char32_t>{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(TextLayout::Decode("日×+"), (std::vector<char32_t>{U'日', U'×', U'+'}));
    // A zero or broken font size draws nothing but does not fail.
    TextLayoutSettings s;
    s.rect = {0, 0, 100, 50};
    s.fontSize = std::numeric_limits<float>::quiet_NaN();
    const TextLayoutResult nan = TextLayout::Layout("ab", s, glyphs);
    for (const PlacedGlyph& q : nan.glyphs) EXPECT_EQ(q.min, q.max);
}

}  // namespace
}  // namespace easel
