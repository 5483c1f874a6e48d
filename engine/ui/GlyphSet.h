#pragma once
// GlyphSet: what text layout needs to know about the glyphs of one font at one pixel size. GlyphAtlas is
// the real one (it rasterizes on first use); tests give fixed metrics.
#include <glm/glm.hpp>

#include "engine/ui/Font.h"

namespace easel {

struct GlyphInfo {
    float advance = 0.f;  // pixels the pen moves
    // The ink box relative to the pen on the baseline, pixels, y up; empty (min == max) for blanks.
    glm::vec2 min{0.f}, max{0.f};
    // Where the ink lies in the atlas: page and pixel rectangle (x, y, width, height; y from the bottom).
    int page = 0;
    glm::ivec4 texels{0};
    // The font has no glyph for the code point; this is its missing-glyph box.
    bool missing = false;
};

class GlyphSet {
public:
    virtual ~GlyphSet() = default;
    virtual int pixelSize() const = 0;
    virtual FontMetrics metrics() const = 0;
    virtual const GlyphInfo& Glyph(char32_t codePoint) = 0;
};

}  // namespace easel
