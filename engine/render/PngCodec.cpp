/*
 * Turns PNG bytes into bottom-first RGBA8 textures and back. Both decoders go through
 * DecodePixels: Decode runs it at once, while DecodeOnUse checks only the header and hands the
 * texture a closure that runs it later. Encode flips a copy of the pixels before writing, and Save
 * stores its result in a file. Failures come back as Error values, except in the deferred closure,
 * which logs and returns no pixels, and in the Resources loader, which throws.
 */
#include "engine/render/PngCodec.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

// The one place stb_image and stb_image_write are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

namespace easel {
namespace {

// Swaps rows so the first becomes the last (PNG top-first ↔ Texture bottom-first).
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    // Rows are tightly packed, four bytes a pixel; the buffer must hold height of them.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops at the middle: with height 5 it swaps rows 0 and 4, then 1 and 3, and row 2 stays.
    // Zero or one row is left as it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Write callback for stb_image_write. The context is the string Encode passes in; appending keeps
// the output whole however many calls deliver it.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// An error when the header's size is past the limits (checked before decoding allocates for it).
MaybeError CheckSize(int width, int height, std::string_view name) {
    // Both limits must hold. 8192x2048 is exactly 16,777,216 pixels and passes; 4097x4096 has
    // legal sides but 4,096 pixels too many.
    if (width <= PngCodec::kMaxSide && height <= PngCodec::kMaxSide &&
        static_cast<long long>(width) * height <= PngCodec::kMaxPixels)
        return std::nullopt;
    return Error::Invalid(fmt::format("{}: {}x{} is too large for a texture (at most {} a side, {} pixels)",
                                      name, width, height, PngCodec::kMaxSide, PngCodec::kMaxPixels));
}

// The image's RGBA8 pixels, bottom row first, with its size.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Shared by Decode and the deferred closure, so both apply the same limits and row order.
Result<DecodedImage> DecodePixels(std::string_view bytes, std::string_view name) {
    // stb_image takes the length as an int, so a longer input must be turned away before the cast
    // below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return Error::Invalid(fmt::format("{}: file too large", name));
    DecodedImage out;
    int channels = 0;
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // An unreadable header is no error yet: the load below then fails too and supplies the reason
    // for the message.
    if (stbi_info_from_memory(encoded, length, &out.width, &out.height, &channels)) {
        if (MaybeError tooLarge = CheckSize(out.width, out.height, name)) return *tooLarge;
    }
    // The last argument asks for four channels whatever the file has; channels receives the file's
    // own count and is not used for the buffer's size.
    stbi_uc* data = stbi_load_from_memory(encoded, length, &out.width, &out.height, &channels, 4);
    if (!data) return Error::Invalid(fmt::format("{}: not a readable PNG ({})", name, stbi_failure_reason()));
    // The pixels are copied into the vector because stb_image owns its buffer, which has to go
    // back through stbi_image_free.
    out.pixels.assign(data,
                      data + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    stbi_image_free(data);
    FlipRows(out.pixels, out.width, out.height);
    return out;
}

}  // namespace

Result<std::shared_ptr<Texture>> PngCodec::Decode(std::string_view bytes, std::string name) {
    Result<DecodedImage> image = DecodePixels(bytes, name);
    if (!image) return image.error();
    DecodedImage& d = image.value();
    return std::make_shared<Texture>(std::move(name), d.width, d.height, std::move(d.pixels));
}

Result<std::shared_ptr<Texture>> PngCodec::DecodeOnUse(std::string bytes, std::string name) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Error::Invalid(name + ": file too large");
    int width = 0, height = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // Unlike in DecodePixels, a bad header must fail here, since the texture takes its size from
    // it before any pixel exists.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels))
        return Error::Invalid(fmt::format("{}: not a readable PNG ({})", name, stbi_failure_reason()));
    if (MaybeError tooLarge = CheckSize(width, height, name)) return *tooLarge;
    // Held by shared pointer, so copies of the closure share one copy of the file's bytes, which
    // lives as long as any of them.
    auto encoded = std::make_shared<const std::string>(std::move(bytes));
    // Captures copies of name and size, as the closure outlives this call. It has to be built
    // before name is moved into the texture below.
    Texture::PixelSource source = [encoded, name, width, height]() -> std::vector<std::uint8_t> {
        Result<DecodedImage> image = DecodePixels(*encoded, name);
        if (!image) {
            Debug::LogError(image.error().message);
            return {};
        }
        // The texture was already created with the header's size, so pixels of another size would
        // not fit it.
        if (image.value().width != width || image.value().height != height) {
            Debug::LogErrorf("{}: decoded as {}x{}, its header says {}x{}", name, image.value().width,
                             image.value().height, width, height);
            return {};
        }
        return std::move(image.value().pixels);
    };
    return std::make_shared<Texture>(std::move(name), width, height, std::move(source));
}

Result<std::string> PngCodec::Encode(const Texture& texture) {
    // Calling pixels() here can run a deferred decode. A texture without CPU pixels ends as an
    // error.
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().empty())
        return Error::Invalid(fmt::format("{}: no pixels to write", texture.name()));
    // A copy, because the flip works in place and the caller's texture must keep its bottom-first
    // rows.
    std::vector<std::uint8_t> pixels = texture.pixels();
    FlipRows(pixels, texture.width(), texture.height());
    std::string out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, texture.width(), texture.height(), 4, pixels.data(),
                                texture.width() * 4))
        return Error::Io(fmt::format("{}: PNG encoding failed", texture.name()));
    return out;
}

// Encodes fully before touching the disk, so a failed encoding leaves an existing file as it was.
MaybeError PngCodec::Save(const Texture& texture, const std::filesystem::path& file) {
    Result<std::string> png = Encode(texture);
    if (!png) return png.error();
    return Files::WriteAll(file, png.value());
}

void PngCodec::RegisterLoader() {
    // The path doubles as the texture's name, so decode errors tell which file failed. The loader
    // returns a plain pointer, so it reports an error by throwing.
    Resources::RegisterLoader("png", std::string(Texture::kTypeName),
                              [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
                                  Result<std::shared_ptr<Texture>> texture =
                                      DecodeOnUse(std::move(bytes), path);
                                  if (!texture) throw std::runtime_error(texture.error().message);
                                  Texture& t = *texture.value();
                                  t.setWrapMode(TextureWrapMode::Repeat);
                                  t.setFilterMode(FilterMode::Trilinear);
                                  t.setMipmaps(true);
                                  return texture.value();
                              });
}

}  // namespace easel
