#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GlyphAtlas.h"

// stb_truetype is compiled here and only here. It is C code written to its own standards, so our warning
// set is switched off around it rather than for the whole build.
#include "engine/core/ThirdPartyBegin.h"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#include "engine/core/ThirdPartyEnd.h"

namespace easel {

struct Font::Face {
    std::string bytes;  // stbtt_fontinfo points into these
    stbtt_fontinfo info{};

    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

Result<std::shared_ptr<Font>> Font::FromBytes(std::string path, std::string bytes) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
    // A collection (.ttc) is not a font file of ours: the build extracts single faces.
    const int offset = face->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset != 0 || !stbtt_InitFont(&face->info, data, offset))
        return Error::Invalid(fmt::format("{}: not a TrueType or OpenType font", path));
    return std::shared_ptr<Font>(new Font(std::move(path), std::move(face)));
}

void Font::RegisterLoader() {
    const auto loader = [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
        auto font = FromBytes(path, std::move(bytes));
        if (!font) throw std::runtime_error(font.error().message);
        return std::move(font).value();
    };
    Resources::RegisterLoader("ttf", std::string(kTypeName), loader);
    Resources::RegisterLoader("otf", std::string(kTypeName), loader);
}

Font::Font(std::string path, std::unique_ptr<Face> face) : Asset(std::move(path)), face_(std::move(face)) {}

Font::~Font() = default;

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
}

FontMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    // The hhea metrics: the CJK faces' typographic ones span exactly one em, too tight for lines of kana.
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = face_->Scale(pixelSize);
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(lineGap) * s};
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * face_->Scale(pixelSize);
}

GlyphBitmap Font::Rasterize(int glyph, float pixelSize) const {
    GlyphBitmap out;
    const float s = face_->Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.left = x0;
    out.top = -y0;  // stb's boxes are y down
    if (out.width == 0 || out.height == 0) return out;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&face_->info, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
    return out;
}

void Font::ReportMissing(char32_t codePoint) const {
    if (!reportedMissing_.insert(codePoint).second) return;
    Debug::LogWarningf("Font '{}': no glyph for U+{:04X}; drawing the missing-glyph box", path(),
                       static_cast<std::uint32_t>(codePoint));
}

GlyphAtlas& Font::Atlas(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& slot = atlases_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

}  // namespace easel
