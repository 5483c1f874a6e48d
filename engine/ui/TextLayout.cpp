/*
 * Turns a UTF-8 string into positioned glyphs, caret points and a bounding box. The text is
 * decoded to code points and split at newlines, and each paragraph is broken into lines that fit
 * the width. The block is then placed by its alignment and a pen walks each line from left to
 * right, y pointing up. Code point indices tie lines, glyphs and carets together, so they refer to
 * the decoded text and not to bytes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace easel {
namespace {

// Newline is not included: paragraphs are split before lines are broken. 0x3000 is the ideographic
// space.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters that may not start a line (closing brackets, stops, small kana, the long vowel mark).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．,.！？!?：；:;）)」』】］]〕〉》｝}"
        U"ー…‥々ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・"
        U"％%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that may not end a line (opening brackets).
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（(「『【［[〔〈《｛{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// A wrapped line keeps the spaces before its break inside [begin, end), though `width` leaves them
// out.
struct Line {
    std::size_t begin = 0, end = 0;  // code point indices; `end` excludes the break character
    float width = 0.f;               // trailing spaces excluded
};

// Holds references to the text and the glyph set, so both must outlive it.
class Breaker {
public:
    Breaker(const std::vector<char32_t>& text, GlyphSet& glyphs, float scale, float maxWidth, bool wrap)
        : text_(text), glyphs_(glyphs), scale_(scale), maxWidth_(maxWidth), wrap_(wrap) {}

    float Advance(std::size_t i) const { return glyphs_.Glyph(text_[i]).advance * scale_; }

    // Lines of the paragraph [begin, end).
    void Paragraph(std::size_t begin, std::size_t end, std::vector<Line>& out) const {
        std::size_t start = begin;
        while (true) {
            const std::size_t stop = LineEnd(start, end);
            // Pushed before the end test, so an empty paragraph still yields one line and blank
            // lines take up height.
            out.push_back({start, stop, Width(start, stop)});
            if (stop >= end) return;
            start = stop;
            while (start < end && IsSpace(text_[start])) ++start;  // the space a line broke at is dropped
            if (start >= end) return;
        }
    }

private:
    // Reads the character before `i`, so `i` must be above 0; LineEnd calls it only past the
    // line's start.
    bool CanBreakBefore(std::size_t i) const {
        const char32_t prev = text_[i - 1], c = text_[i];
        return (TextLayout::IsCjk(prev) || TextLayout::IsCjk(c)) && !NoBreakBefore(c) && !NoBreakAfter(prev);
    }

    // Where the line that starts at `start` ends.
    std::size_t LineEnd(std::size_t start, std::size_t end) const {
        // Without wrapping the whole paragraph is one line, however wide.
        if (!wrap_) return end;
        float x = 0.f;
        std::size_t lastBreak = start;
        constexpr float kTolerance = 1e-3f;
        for (std::size_t i = start; i < end; ++i) {
            const float advance = Advance(i);
            if (IsSpace(text_[i])) {
                x += advance;
                // Spaces never trigger a break, so they may run past the width. With 5-wide
                // letters and a width of 24, "aa bb" overflows at the second b (20 + 5) and breaks
                // at index 3, after the space.
                lastBreak = i + 1;
                continue;
            }
            if (i > start && CanBreakBefore(i)) lastBreak = i;
            // The break before `i` is noted first, so it can be used at once. With no break found
            // the word is cut at `i`; as `i` is past `start`, each line takes at least one
            // character and Paragraph always advances. For "日本。" at width 20, "。" overflows but
            // may not start a line, so the break falls back to index 1.
            if (i > start && x + advance > maxWidth_ + kTolerance) return lastBreak > start ? lastBreak : i;
            x += advance;
        }
        return end;
    }

    float Width(std::size_t begin, std::size_t end) const {
        while (end > begin && IsSpace(text_[end - 1])) --end;
        float w = 0.f;
        for (std::size_t i = begin; i < end; ++i) w += Advance(i);
        return w;
    }

    const std::vector<char32_t>& text_;
    GlyphSet& glyphs_;
    float scale_, maxWidth_;
    bool wrap_;
};

// The share of the free width that goes to the left of a line: 0 left, 0.5 centre, 1 right.
float HorizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1.f;
    }
}

// 0 for the top, 0.5 for the middle, 1 for the bottom.
float VerticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 1.f;
    }
}

}  // namespace

// Compares the box built from ascent, descent and advances, not the ink of the glyphs.
bool TextLayoutResult::FitsIn(const Rect& rect) const {
    constexpr float kTolerance = 0.01f;
    return bounds.x >= rect.x - kTolerance && bounds.y >= rect.y - kTolerance &&
           bounds.x + bounds.width <= rect.x + rect.width + kTolerance &&
           bounds.y + bounds.height <= rect.y + rect.height + kTolerance;
}

// The ranges include CJK punctuation, so breaking next to a character also needs the NoBreak
// checks.
bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<char32_t> TextLayout::Decode(std::string_view utf8) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const text::Utf8Char decoded = text::DecodeUtf8At(utf8, i);
        char32_t c = decoded.codePoint;
        i += decoded.length;
        if (c == U'\r') {
            // "\r\n" becomes a single code point, and so takes a single caret index.
            if (i < utf8.size() && utf8[i] == '\n') ++i;
            c = U'\n';
        }
        out.push_back(c);
    }
    return out;
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextLayoutSettings& s, GlyphSet& glyphs) {
    TextLayoutResult result;
    const std::vector<char32_t> text = Decode(utf8);
    // A NaN, infinite or non-positive size becomes 0: the glyphs shrink to points and no NaN
    // reaches the positions through the scale.
    const float fontSize = std::isfinite(s.fontSize) && s.fontSize > 0.f ? s.fontSize : 0.f;
    const float scale = fontSize / static_cast<float>(std::max(glyphs.pixelSize(), 1));
    const FontMetrics m = glyphs.metrics();
    result.ascent = m.ascent * scale;
    result.descent = m.descent * scale;
    const float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.f;
    const float lineHeight = m.lineHeight() * scale * spacing;

    const Breaker breaker(text, glyphs, scale, s.rect.width, s.wrap);
    std::vector<Line> lines;
    // Text ending in a newline gets a last empty line, since `begin` then equals the text's size
    // and Paragraph still runs.
    for (std::size_t begin = 0;;) {
        const auto newline = std::find(text.begin() + static_cast<std::ptrdiff_t>(begin), text.end(), U'\n');
        const auto end = static_cast<std::size_t>(newline - text.begin());
        breaker.Paragraph(begin, end, lines);
        if (newline == text.end()) break;
        begin = end + 1;
    }
    // The loop above yields one line even for empty text, which should count none.
    if (text.empty()) lines.clear();
    result.lineCount = static_cast<int>(lines.size());

    const float hx = HorizontalFactor(s.alignment), vy = VerticalFactor(s.alignment);
    // Line spacing applies only between baselines: two lines with ascent 8, descent -2 and line
    // height 20 make 10 + 20 = 30.
    const float blockHeight =
        lines.empty() ? 0.f
                      : result.ascent - result.descent + lineHeight * static_cast<float>(lines.size() - 1);
    // A block of 10 in the middle of a rect from 0 to 50 has its top at 50 - 40 * 0.5 = 30. A
    // block taller than the rect makes the free height negative and sticks out on the side away
    // from its anchor, or on both when centred.
    const float top = s.rect.y + s.rect.height - (s.rect.height - blockHeight) * vy;
    float baseline = top - result.ascent;

    // One entry more than the text, for the caret after the last character; for empty text this
    // aligned point is the only one.
    result.carets.assign(text.size() + 1, glm::vec2(s.rect.x + s.rect.width * hx, baseline));
    float minX = 0.f, maxX = 0.f;
    glm::vec2 pen{0.f};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        pen = {s.rect.x + (s.rect.width - line.width) * hx, baseline};
        // The first line sets both extremes, since starting from 0 would stretch the bounds to the
        // origin.
        minX = l == 0 ? pen.x : std::min(minX, pen.x);
        maxX = l == 0 ? pen.x + line.width : std::max(maxX, pen.x + line.width);
        // Characters a break skipped (dropped spaces after the first) put the caret where this line starts.
        const std::size_t skippedFrom = l == 0 ? 0 : lines[l - 1].end + 1;
        for (std::size_t i = skippedFrom; i < line.begin; ++i) result.carets[i] = pen;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            result.carets[i] = pen;
            const GlyphInfo& g = glyphs.Glyph(text[i]);
            // Spaces and glyphs without a box are not emitted, but the pen still moves past them
            // below.
            if (g.max.x > g.min.x && g.max.y > g.min.y && !IsSpace(text[i])) {
                PlacedGlyph q;
                q.min = pen + g.min * scale;
                q.max = pen + g.max * scale;
                q.texels = g.texels;
                q.page = g.page;
                q.codePoint = text[i];
                q.index = static_cast<int>(i);
                q.missing = g.missing;
                result.glyphs.push_back(q);
            }
            pen.x += g.advance * scale;
        }
        // After a wrap the next line begins at this same index and overwrites the entry, so the
        // caret shows at the start of that line. After a newline the next line begins one further
        // on and both carets stay.
        result.carets[line.end] = pen;  // the line's end: before its break character
        baseline -= lineHeight;
    }
    if (!lines.empty()) {
        for (std::size_t i = lines.back().end; i <= text.size(); ++i) result.carets[i] = pen;
        // The rect's y is its bottom edge. For "a" over "abcd", right aligned in 100 with 5-wide
        // letters, minX is 80 and maxX 100, so the width is 20.
        result.bounds = {minX, top - blockHeight, maxX - minX, blockHeight};
    } else {
        result.bounds = {s.rect.x + s.rect.width * hx, top, 0.f, 0.f};
    }
    return result;
}

}  // namespace easel
