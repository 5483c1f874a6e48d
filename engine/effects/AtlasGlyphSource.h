#pragma once
// AtlasGlyphSource: TextMesh glyphs from a Font's glyph atlas at one pixel size — one textured quad per
// glyph, placed with the font's advance and bearing and sampling the atlas page (white, coverage in alpha,
// so the default text material draws it in the text's colour, alpha blended). Every code point gets a
// glyph: those the font lacks show its missing-glyph box (the font logs each once).
//
// Glyphs are rasterized into the atlas when first asked for. A page that grows taller keeps its texels but
// changes every normalised texture coordinate on it, so version() changes with each growth and the texts
// built earlier lay out again.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/effects/GlyphSource.h"

namespace easel {

class Font;
class GlyphAtlas;

class AtlasGlyphSource : public GlyphSource {
public:
    // The face TextMesh uses by default: it covers Latin, digits, signs, kana and the CJK ideographs.
    static constexpr std::string_view kDefaultFont = "Fonts/NotoSansCJKjp-Regular";
    static constexpr int kDefaultPixelSize = 64;

    // `pixelSize` is the em size in atlas pixels: the raster resolution only (a TextMesh's world size is its
    // characterSize), clamped to 1..512 as Font::Atlas does. A null font logs an error; every glyph is then
    // the caller's stand-in.
    explicit AtlasGlyphSource(std::shared_ptr<const Font> font, int pixelSize = kDefaultPixelSize);

    bool GetGlyph(char32_t codepoint, Glyph& out) override;
    std::shared_ptr<const Texture> texture(int page) const override;
    float ascent() const override;
    float descent() const override;
    float lineHeight() const override;
    // The sum of the atlas pages' heights: pages only ever grow or get added, so it rises with each change.
    std::uint64_t version() const override;

    const std::shared_ptr<const Font>& font() const { return font_; }
    int pixelSize() const { return pixelSize_; }

private:
    std::shared_ptr<const Font> font_;
    int pixelSize_;
    GlyphAtlas* atlas_ = nullptr;  // owned by the font, which lives as long as this
};

}  // namespace easel
