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
    if (bitmap.width > 0 && bitmap.height > 0) {
        slot->min = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - bitmap.height)};
        slot->max = {static_cast<float>(bitmap.left + bitmap.width), static_cast<float>(bitmap.top)};
        Place(bitmap, *slot);
    }
    return *slot;
}

void GlyphAtlas::Place(const GlyphBitmap& bitmap, GlyphInfo& info) {
    if (pages_.empty()) NewPage();
    std::optional<glm::ivec2> at = pages_.back().packer.Insert(bitmap.width, bitmap.height);
    if (!at) {
        NewPage();
        at = pages_.back().packer.Insert(bitmap.width, bitmap.height);
    }
    if (!at) {
        Debug::LogWarningf("Font '{}' at {} px: a {}x{} glyph does not fit an atlas page; not drawn",
                           font_.path(), pixelSize_, bitmap.width, bitmap.height);
        info.min = info.max = glm::vec2(0.f);
        return;
    }
    Page& page = pages_.back();
    if (page.packer.height() != page.texture->height()) Grow(page);
    info.page = pageCount() - 1;
    info.texels = {at->x, at->y, bitmap.width, bitmap.height};
    for (int row = 0; row < bitmap.height; ++row) {
        const int y = at->y + bitmap.height - 1 - row;  // bitmaps run top row first, textures bottom first
        for (int col = 0; col < bitmap.width; ++col) {
            const float a = bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + col)] / 255.f;
            if (a > 0.f) page.texture->SetPixel(at->x + col, y, Color(1.f, 1.f, 1.f, a));
        }
    }
}

void GlyphAtlas::NewPage() {
    Page page;
    const auto bytes = static_cast<std::size_t>(page.packer.width()) * page.packer.height() * 4;
    std::vector<std::uint8_t> rgba(bytes, 0);
    // White with no coverage, so bilinear filtering at glyph edges never pulls in a dark colour.
    for (std::size_t i = 0; i < bytes; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    page.texture =
        std::make_shared<Texture>(fmt::format("{} {}px atlas {}", font_.name(), pixelSize_, pages_.size()),
                                  page.packer.width(), page.packer.height(), std::move(rgba));
    pages_.push_back(std::move(page));
}

void GlyphAtlas::Grow(Page& page) {
    const Texture& old = *page.texture;
    std::vector<std::uint8_t> rgba = old.pixels();
    const auto bytes = static_cast<std::size_t>(page.packer.width()) * page.packer.height() * 4;
    const std::size_t from = rgba.size();
    rgba.resize(bytes, 0);  // new rows go on top: bottom-first storage keeps every old pixel where it was
    for (std::size_t i = from; i < bytes; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    page.texture =
        std::make_shared<Texture>(old.name(), page.packer.width(), page.packer.height(), std::move(rgba));
}

}  // namespace easel
