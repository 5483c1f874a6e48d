#pragma once
// GlyphAtlas: the glyphs of one font at one pixel size, rasterized the first time they are asked for and
// packed into pages of coverage (white, with the coverage in alpha) for the UI/Text shader. A page grows
// in height as it fills (AtlasPacker) and is then replaced by a taller Texture holding the same pixels at
// the same places, so quads keep their texel coordinates; when the tallest page is full a new page starts.
// The atlas keeps one coverage byte a texel; the page textures are made from it when read (reloadable).
// Code points the font lacks show its missing-glyph box and are logged once.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/AtlasPacker.h"
#include "engine/ui/GlyphSet.h"

namespace easel {

class GlyphAtlas : public GlyphSet {
public:
    static constexpr int kPageWidth = 1024;
    static constexpr int kInitialPageHeight = 128;
    static constexpr int kMaxPageHeight = 1024;

    GlyphAtlas(const Font& font, int pixelSize);

    int pixelSize() const override { return pixelSize_; }
    FontMetrics metrics() const override { return metrics_; }
    const GlyphInfo& Glyph(char32_t codePoint) override;

    // The current texture of each page (a page that grew is a new object).
    const std::shared_ptr<Texture>& page(int index) const {
        return pages_.at(static_cast<std::size_t>(index)).texture;
    }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    std::size_t glyphCount() const { return byCodePoint_.size(); }

private:
    struct Page {
        AtlasPacker packer{kPageWidth, kInitialPageHeight, kMaxPageHeight};
        // One coverage byte a texel, bottom row first; the texture makes white RGBA from it when read, so the
        // renderer keeps only its GPU copy.
        std::shared_ptr<std::vector<std::uint8_t>> coverage;
        std::shared_ptr<Texture> texture;
    };

    const GlyphInfo& ForGlyphIndex(int glyph);
    void Place(const GlyphBitmap& bitmap, GlyphInfo& info);
    void NewPage();
    void Grow(Page& page);
    std::shared_ptr<Texture> PageTexture(const Page& page, int index) const;

    const Font& font_;
    int pixelSize_;
    FontMetrics metrics_;
    std::vector<Page> pages_;
    std::unordered_map<char32_t, const GlyphInfo*> byCodePoint_;
    std::unordered_map<int, std::unique_ptr<GlyphInfo>> byGlyph_;  // code points may share a glyph
};

}  // namespace easel
