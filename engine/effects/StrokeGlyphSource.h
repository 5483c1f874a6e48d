#pragma once
// StrokeGlyphSource: the built-in stand-in font — digits, basic Latin (lower case drawn as small capitals),
// common punctuation, "×" and "+" as straight strokes, one quad each, on plain white. It needs no font file,
// so world-space counters ("×3", "+3") draw before any atlas exists.
#include <map>
#include <memory>
#include <vector>

#include "engine/effects/GlyphSource.h"

namespace easel {

class StrokeGlyphSource : public GlyphSource {
public:
    // One shared instance (the glyphs are built once).
    static const std::shared_ptr<StrokeGlyphSource>& Shared();

    StrokeGlyphSource();

    bool GetGlyph(char32_t codepoint, Glyph& out) override;
    std::shared_ptr<const Texture> texture(int /*page*/) const override { return nullptr; }
    float ascent() const override { return 0.85f; }
    float descent() const override { return 0.2f; }
    float lineHeight() const override { return 1.2f; }

    // A hollow box, for characters the font does not have.
    static Glyph Missing();

    static constexpr float kAdvance = 0.62f;
    static constexpr float kStroke = 0.08f;  // stroke thickness, em

private:
    std::map<char32_t, Glyph> glyphs_;
};

}  // namespace easel
