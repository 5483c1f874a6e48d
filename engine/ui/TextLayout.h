#pragma once
// TextLayout: places the glyphs of a UTF-8 text in a rectangle — the pure part of drawing a Text, usable
// without a GPU (to check that a label fits its button, to place a caret).
//
// Sizes: `fontSize` is the em size in rect units; glyph metrics come from a GlyphSet of some pixel size
// and are scaled by fontSize / pixelSize. Lines: "\n" (and "\r\n", "\r") break explicitly; with `wrap` a
// line breaks before it would pass the rect's width — at the last space in it (spaces at the end of a line
// take no width), or between two characters where either is CJK (but not before closing punctuation such
// as "。" or "）", nor after opening ones such as "「"), and inside a word only when the word alone is wider
// than the rect. Line height is the font's line height times lineSpacing; the block of lines is placed by
// the 9 TextAnchor values, each line aligned on its own. Invalid UTF-8 shows U+FFFD.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/ui/GlyphSet.h"
#include "engine/ui/Text.h"

namespace easel {

struct TextLayoutSettings {
    Rect rect;  // where the text goes, in local units
    float fontSize = 40.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool wrap = true;
};

struct PlacedGlyph {
    glm::vec2 min{0.f}, max{0.f};  // local units
    glm::ivec4 texels{0};          // atlas pixels: x, y, width, height
    int page = 0;
    char32_t codePoint = 0;
    int index = 0;  // code point index in the text
    bool missing = false;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    // The lines' boxes together: from the left of the leftmost line to the end of the longest (trailing
    // spaces excluded), from the first line's ascent to the last line's descent. Zero-sized at the aligned
    // point for an empty text.
    Rect bounds;
    int lineCount = 0;
    // The pen on the baseline before each code point, and after the last (size = code points + 1).
    std::vector<glm::vec2> carets;
    // Ascent above and descent below (negative) the baseline, local units.
    float ascent = 0.f, descent = 0.f;

    // Whether the text's box lies inside `rect` (with a small tolerance for rounding).
    bool FitsIn(const Rect& rect) const;
};

class TextLayout {
public:
    static TextLayoutResult Layout(std::string_view utf8, const TextLayoutSettings& settings,
                                   GlyphSet& glyphs);
    // The code points of a UTF-8 text, invalid bytes as U+FFFD and line ends as "\n".
    static std::vector<char32_t> Decode(std::string_view utf8);
    static bool IsCjk(char32_t c);
};

}  // namespace easel
