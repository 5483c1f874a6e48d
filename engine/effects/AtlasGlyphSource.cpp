/*
 * Turns a font atlas's pixel measurements into the em units and normalised texture coordinates
 * that a GlyphSource hands out. The constructor fetches the atlas for one pixel size, and the
 * other methods read from it. With no font the atlas pointer stays null: glyphs and textures are
 * then refused, and the metrics come from the stroke font so that lines still have a height.
 */
#include "engine/effects/AtlasGlyphSource.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/effects/StrokeGlyphSource.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace easel {

AtlasGlyphSource::AtlasGlyphSource(std::shared_ptr<const Font> font, int pixelSize)
    : font_(std::move(font)), pixelSize_(std::clamp(pixelSize, 1, 512)) {
    if (!font_) {
        Debug::LogError("AtlasGlyphSource: no font; texts show stand-in boxes");
        return;
    }
    atlas_ = &font_->Atlas(pixelSize_);
}

bool AtlasGlyphSource::GetGlyph(char32_t codepoint, Glyph& out) {
    if (!atlas_) return false;
    // Rasterizing may grow the glyph's page: its size is read after.
    const GlyphInfo& info = atlas_->Glyph(codepoint);
    const float em = 1.f / static_cast<float>(pixelSize_);
    out.advance = info.advance * em;
    out.quads.clear();
    if (info.max.x <= info.min.x || info.max.y <= info.min.y) return true;  // a blank

    const Texture& page = *atlas_->page(info.page);
    const glm::vec2 texels(static_cast<float>(page.width()), static_cast<float>(page.height()));
    // texels holds x, y, width and height. A glyph 16 texels wide at x = 128 on a page 512 wide
    // spans u from 0.25 to 0.28125.
    const glm::vec2 t0 = glm::vec2(info.texels.x, info.texels.y) / texels;
    const glm::vec2 t1 = glm::vec2(info.texels.x + info.texels.z, info.texels.y + info.texels.w) / texels;
    const glm::vec2 p0 = info.min * em, p1 = info.max * em;
    GlyphQuad q;
    // Corners and uv are filled in the same order from the bottom left, so the glyph's lowest
    // texel y goes with its lowest edge.
    q.corners[0] = p0;
    q.corners[1] = {p1.x, p0.y};
    q.corners[2] = p1;
    q.corners[3] = {p0.x, p1.y};
    q.uv[0] = t0;
    q.uv[1] = {t1.x, t0.y};
    q.uv[2] = t1;
    q.uv[3] = {t0.x, t1.y};
    q.page = info.page;
    out.quads.push_back(q);
    return true;
}

std::shared_ptr<const Texture> AtlasGlyphSource::texture(int page) const {
    if (!atlas_ || page < 0 || page >= atlas_->pageCount()) return nullptr;
    return atlas_->page(page);
}

float AtlasGlyphSource::ascent() const {
    if (!atlas_) return StrokeGlyphSource::Shared()->ascent();
    return atlas_->metrics().ascent / static_cast<float>(pixelSize_);
}

float AtlasGlyphSource::descent() const {
    if (!atlas_) return StrokeGlyphSource::Shared()->descent();
    // The font's descent is negative below the baseline, while GlyphSource wants it positive.
    return -atlas_->metrics().descent / static_cast<float>(pixelSize_);
}

float AtlasGlyphSource::lineHeight() const {
    if (!atlas_) return StrokeGlyphSource::Shared()->lineHeight();
    return atlas_->metrics().lineHeight() / static_cast<float>(pixelSize_);
}

std::uint64_t AtlasGlyphSource::version() const {
    if (!atlas_) return 0;
    std::uint64_t sum = 0;
    for (int p = 0; p < atlas_->pageCount(); ++p)
        sum += static_cast<std::uint64_t>(atlas_->page(p)->height());
    return sum;
}

}  // namespace easel
