/*
 * Rasterizes glyphs on first request and packs their coverage into pages. Glyph resolves a code
 * point, ForGlyphIndex builds the entry for the font's glyph, and Place copies its bitmap into the
 * last page, calling NewPage or Grow when room runs out. Textures read the shared coverage buffer
 * on demand, so a write to it has to be followed by SourceChanged. The atlas refers to its font
 * without owning it, so the font must outlive it.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), metrics_(font.Metrics(static_cast<float>(pixelSize))) {}

const GlyphInfo& GlyphAtlas::Glyph(char32_t codePoint) {
    if (const auto it = byCodePoint_.find(codePoint); it != byCodePoint_.end()) return *it->second;
    const int glyph = font_.GlyphIndex(codePoint);
    if (glyph == 0) font_.ReportMissing(codePoint);
    const GlyphInfo& info = ForGlyphIndex(glyph);
    // The pointer leads to a heap object owned by byGlyph_, so it survives rehashing of either
    // map. Code points with the same glyph share one entry, as all missing ones share glyph 0.
    byCodePoint_.emplace(codePoint, &info);
    return info;
}

const GlyphInfo& GlyphAtlas::ForGlyphIndex(int glyph) {
    auto& slot = byGlyph_[glyph];
    if (slot) return *slot;
    slot = std::make_unique<GlyphInfo>();
    const float size = static_cast<float>(pixelSize_);
    slot->advance = font_.Advance(glyph, size);
    slot->missing = glyph == 0;
    const GlyphBitmap bitmap = font_.Rasterize(glyph, size);
    // A blank such as a space keeps its advance but gets an empty box and takes no room on a page.
    if (bitmap.width > 0 && bitmap.height > 0) {
        // With top 20 and height 24 the box runs from y = -4 to y = 20 around the baseline.
        slot->min = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - bitmap.height)};
        slot->max = {static_cast<float>(bitmap.left + bitmap.width), static_cast<float>(bitmap.top)};
        Place(bitmap, *slot);
    }
    return *slot;
}

void GlyphAtlas::Place(const GlyphBitmap& bitmap, GlyphInfo& info) {
    if (pages_.empty()) NewPage();
    // Only the last page is tried; room left on earlier pages is not used again.
    std::optional<glm::ivec2> at = pages_.back().packer.Insert(bitmap.width, bitmap.height);
    if (!at) {
        NewPage();
        at = pages_.back().packer.Insert(bitmap.width, bitmap.height);
    }
    if (!at) {
        Debug::LogWarningf("Font '{}' at {} px: a {}x{} glyph does not fit an atlas page; not drawn",
                           font_.path(), pixelSize_, bitmap.width, bitmap.height);
        // The advance stays, so the pen still moves past the glyph and leaves a gap.
        info.min = info.max = glm::vec2(0.f);
        return;
    }
    Page& page = pages_.back();
    // Insert may have raised the packer's height. The buffer has to grow before the copy below,
    // whose rows may lie past its old end.
    if (page.packer.height() != page.texture->height()) Grow(page);
    info.page = pageCount() - 1;
    info.texels = {at->x, at->y, bitmap.width, bitmap.height};
    std::vector<std::uint8_t>& coverage = *page.coverage;
    const auto stride = static_cast<std::size_t>(page.packer.width());
    for (int row = 0; row < bitmap.height; ++row) {
        // A bitmap 24 rows high placed at y = 10 has its row 0 at y = 33 and its row 23 at y = 10.
        const int y = at->y + bitmap.height - 1 - row;  // bitmaps run top row first, textures bottom first
        std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row * bitmap.width), bitmap.width,
                    coverage.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride +
                                                                   static_cast<std::size_t>(at->x)));
    }
    // Comes after the copy, so a reread of the texture finds the new glyph.
    page.texture->SourceChanged();
}

std::shared_ptr<Texture> GlyphAtlas::PageTexture(const Page& page, int index) const {
    const int width = page.packer.width(), height = page.packer.height();
    // White with the coverage in alpha: bilinear filtering at glyph edges never pulls in a dark colour.
    return std::make_shared<Texture>(fmt::format("{} {}px atlas {}", font_.name(), pixelSize_, index), width,
                                     height, Texture::PixelSource([coverage = page.coverage, width, height] {
                                         const std::size_t texels = static_cast<std::size_t>(width) *
                                                                    static_cast<std::size_t>(height);
                                         std::vector<std::uint8_t> rgba(texels * 4, 255);
                                         for (std::size_t i = 0; i < texels && i < coverage->size(); ++i)
                                             rgba[i * 4 + 3] = (*coverage)[i];
                                         return rgba;
                                     }));
}

void GlyphAtlas::NewPage() {
    Page page;
    page.coverage = std::make_shared<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(page.packer.width()) * static_cast<std::size_t>(page.packer.height()), 0);
    // Before the push, pageCount() equals the new page's index.
    page.texture = PageTexture(page, pageCount());
    pages_.push_back(std::move(page));
}

void GlyphAtlas::Grow(Page& page) {
    // New rows go on top: bottom-first storage keeps every old texel where it was. A texture of the old size
    // still held elsewhere reads only its own rows.
    page.coverage->resize(
        static_cast<std::size_t>(page.packer.width()) * static_cast<std::size_t>(page.packer.height()), 0);
    // The pointer difference is an index only if page is an element of pages_, not a copy.
    const auto index = static_cast<int>(&page - pages_.data());
    page.texture = PageTexture(page, index);
}

}  // namespace easel
