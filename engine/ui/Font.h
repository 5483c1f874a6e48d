#pragma once
// Font: a TrueType / OpenType (CFF included) face loaded from a .ttf or .otf file, read with stb_truetype.
// A font file is mapped, not read: a CJK face is 16 MB, of which a run touches the few pages of the glyphs it
// draws. Sizes are em sizes in pixels. Glyph atlases for drawing are made on demand, one per pixel size, and
// live as long as the font. Main thread only (the atlases are a cache behind a const face).
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/resources/Asset.h"

namespace easel {

class GlyphAtlas;

// Vertical metrics in pixels: ascent above the baseline (positive), descent below it (negative).
struct FontMetrics {
    float ascent = 0.f;
    float descent = 0.f;
    float lineGap = 0.f;
    float lineHeight() const { return ascent - descent + lineGap; }
};

// A glyph's coverage (0..255), `width` × `height`, top row first; (left, top) is its top-left corner
// relative to the pen on the baseline, in pixels, y up.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<unsigned char> coverage;
};

class Font : public Asset {
public:
    static constexpr std::string_view kTypeName = "Font";

    // An error when the bytes are not a font stb_truetype can read.
    static Result<std::shared_ptr<Font>> FromBytes(std::string path, std::string bytes);
    // The font of a file, mapped read-only (read whole where mapping fails). The file must stay as it is
    // while the font lives, as packaged assets do.
    static Result<std::shared_ptr<Font>> FromFile(std::string path, const std::filesystem::path& file);
    // Registers the ".ttf" and ".otf" loaders with Resources (FromFile). Idempotent.
    static void RegisterLoader();

    ~Font() override;
    std::string_view typeName() const override { return kTypeName; }

    // The font's glyph for a code point; 0 (.notdef, drawn as the font's missing-glyph box) when it has none.
    int GlyphIndex(char32_t codePoint) const;
    FontMetrics Metrics(float pixelSize) const;
    float Advance(int glyph, float pixelSize) const;
    GlyphBitmap Rasterize(int glyph, float pixelSize) const;

    // Logs a warning the first time a code point is found missing from this font.
    void ReportMissing(char32_t codePoint) const;

    // The atlas for this pixel size (clamped to 1..512), made on first use.
    GlyphAtlas& Atlas(int pixelSize) const;

private:
    struct Face;
    Font(std::string path, std::unique_ptr<Face> face);
    static Result<std::shared_ptr<Font>> Open(std::string path, std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
    mutable std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
    mutable std::set<char32_t> reportedMissing_;
};

}  // namespace easel
