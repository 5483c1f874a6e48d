#pragma once
// GlyphSource: where a TextMesh gets the shapes of its characters. A glyph is one or more quads in em units
// (1 = the font's size), placed from the pen on the baseline (x right, y up), with texture coordinates into
// one of the source's textures (atlas pages). A font atlas gives one axis-aligned quad per glyph; the
// built-in stroke font (StrokeGlyphSource) gives a quad per stroke on plain white.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace easel {

struct GlyphQuad {
    // Counter-clockwise as seen from the front, starting at the bottom left.
    glm::vec2 corners[4];
    glm::vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    // Which texture the uv refer to (0 to 63).
    int page = 0;
};

struct Glyph {
    float advance = 0.f;  // em
    std::vector<GlyphQuad> quads;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // The glyph of a code point; false when the source has none (the caller draws a stand-in). Sources that
    // build their atlas on demand may add the glyph here.
    virtual bool GetGlyph(char32_t codepoint, Glyph& out) = 0;
    // What quads of a page sample; null for plain white.
    virtual std::shared_ptr<const Texture> texture(int page) const = 0;
    // Em units: above and below (positive) the baseline, and from one baseline to the next.
    virtual float ascent() const = 0;
    virtual float descent() const = 0;
    virtual float lineHeight() const = 0;
    // Changes whenever glyphs handed out earlier may have moved (an atlas rebuilt), so texts lay out again.
    virtual std::uint64_t version() const { return 0; }
};

}  // namespace easel
