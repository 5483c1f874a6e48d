/*
 * Turns the bytes of one font face into glyph indices, metrics and coverage bitmaps. FromBytes and
 * FromFile each fill a Face and pass it to Open, which checks the data before a Font can exist, so
 * the query methods make no checks of their own. Those queries go through an stbtt_fontinfo that
 * points into the Face's bytes, which must therefore neither move nor change while the font lives.
 * Atlas and ReportMissing fill mutable members from const methods, without a lock.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/ui/GlyphAtlas.h"

// stb_truetype is compiled here and only here. It is C code written to its own standards, so our warning
// set is switched off around it rather than for the whole build.
#include "engine/core/ThirdPartyBegin.h"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#include "engine/core/ThirdPartyEnd.h"

namespace easel {

// Holds the font's bytes in one of two ways; data() and size() prefer the mapping whenever there
// is one. A Face stays at one heap address from before stbtt_InitFont until its end, because a
// short string keeps its characters inside the object and info would point at the old place after
// a move.
struct Font::Face {
    std::string bytes;       // the font when read whole
    void* mapped = nullptr;  // or its file mapped
    std::size_t mappedSize = 0;
    stbtt_fontinfo info{};  // points into one of them

    Face() = default;
    // A copy would unmap the same region twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (mapped) munmap(mapped, mappedSize);
    }
    const unsigned char* data() const {
        return mapped ? static_cast<const unsigned char*>(mapped)
                      : reinterpret_cast<const unsigned char*>(bytes.data());
    }
    std::size_t size() const { return mapped ? mappedSize : bytes.size(); }
    // Pixels per font unit: with 1000 units to the em, 32 px gives 0.032, so an advance of 500
    // units is 16 px.
    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

namespace {

// stb_truetype reads the face's tables where their offsets point; a file shorter than its table directory
// says is refused here rather than read past its end.
bool TablesInside(const unsigned char* data, std::size_t size) {
    // The header before the table records takes 12 bytes; the table count at offset 4 may be read
    // only after this check.
    if (size < 12) return false;
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]); };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    const std::size_t tables = u16(4);
    // Each table record is 16 bytes, so 10 tables need 12 + 160 = 172 bytes before the loop may
    // read them.
    if (12 + tables * 16 > size) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        // The sum is taken in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass
        // the check below.
        const std::uint64_t offset = u32(12 + i * 16 + 8), length = u32(12 + i * 16 + 12);
        if (offset + length > size) return false;
    }
    return true;
}

}  // namespace

Result<std::shared_ptr<Font>> Font::FromBytes(std::string path, std::string bytes) {
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    return Open(std::move(path), std::move(face));
}

Result<std::shared_ptr<Font>> Font::FromFile(std::string path, const std::filesystem::path& file) {
    auto face = std::make_unique<Face>();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // mmap refuses a length of zero, so an empty file goes to the whole read below, as does one
    // that cannot be opened or mapped.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
        void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            face->mapped = at;
            face->mappedSize = static_cast<std::size_t>(st.st_size);
        }
    }
    // A mapping outlives its descriptor, so the descriptor is closed here whether or not mmap
    // succeeded.
    if (fd >= 0) ::close(fd);
    if (!face->mapped) {
        Result<std::string> bytes = Files::ReadAll(file);
        if (!bytes) return bytes.error();
        face->bytes = std::move(bytes).value();
    }
    return Open(std::move(path), std::move(face));
}

Result<std::shared_ptr<Font>> Font::Open(std::string path, std::unique_ptr<Face> face) {
    const unsigned char* data = face->data();
    // A collection (.ttc) is not a font file of ours: the build extracts single faces.
    const int offset = face->size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    // The order matters: TablesInside must pass before stbtt_InitFont follows the table offsets.
    // An offset of -1 means too short or an unknown signature.
    if (offset != 0 || !TablesInside(data, face->size()) || !stbtt_InitFont(&face->info, data, offset))
        return Error::Invalid(fmt::format("{}: not a TrueType or OpenType font", path));
    // The constructor is private, which rules out make_shared. Moving the unique_ptr leaves the
    // Face where it is, so the pointers in info stay good.
    return std::shared_ptr<Font>(new Font(std::move(path), std::move(face)));
}

void Font::RegisterLoader() {
    const auto loader = [](const std::string& path,
                           const std::filesystem::path& file) -> std::shared_ptr<Asset> {
        auto font = FromFile(path, file);
        // The loader's return type has no room for an error, so the message travels as an
        // exception.
        if (!font) throw std::runtime_error(font.error().message);
        return std::move(font).value();
    };
    Resources::RegisterFileLoader("ttf", std::string(kTypeName), loader);
    Resources::RegisterFileLoader("otf", std::string(kTypeName), loader);
}

Font::Font(std::string path, std::unique_ptr<Face> face) : Asset(std::move(path)), face_(std::move(face)) {}

// Defined here because Face and GlyphAtlas are incomplete types in the header.
Font::~Font() = default;

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
}

FontMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    // The hhea metrics: the CJK faces' typographic ones span exactly one em, too tight for lines of kana.
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = face_->Scale(pixelSize);
    // Descent keeps its negative sign, which FontMetrics::lineHeight relies on when it subtracts
    // it: 46 - (-12) + 0 = 58.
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
    // A box from y0 = -20 to y1 = 4 gives a height of 24 and a top of 20, so 4 rows lie below the
    // baseline.
    out.top = -y0;  // stb's boxes are y down
    if (out.width == 0 || out.height == 0) return out;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // The stride equals the width: rows are stored without padding, and GlyphAtlas::Place copies
    // them on that basis.
    stbtt_MakeGlyphBitmap(&face_->info, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
    return out;
}

void Font::ReportMissing(char32_t codePoint) const {
    // The set belongs to the font, so atlases of different sizes share it and a code point is
    // logged once among them.
    if (!reportedMissing_.insert(codePoint).second) return;
    Debug::LogWarningf("Font '{}': no glyph for U+{:04X}; drawing the missing-glyph box", path(),
                       static_cast<std::uint32_t>(codePoint));
}

GlyphAtlas& Font::Atlas(int pixelSize) const {
    // Clamping comes before the lookup, so requests for 600 and 512 share one atlas.
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The map owns each atlas through a pointer, so a returned reference stays valid as other
    // sizes are added.
    auto& slot = atlases_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

}  // namespace easel
