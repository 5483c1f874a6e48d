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

#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

namespace easel {
namespace {

// Swaps rows so the first becomes the last (PNG top-first ↔ Texture bottom-first).
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

Result<std::shared_ptr<Texture>> PngCodec::Decode(std::string_view bytes, std::string name) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Error::Invalid(name + ": file too large");
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) return Error::Invalid(fmt::format("{}: not a readable PNG ({})", name, stbi_failure_reason()));
    std::vector<std::uint8_t> pixels(
        data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    FlipRows(pixels, width, height);
    return std::make_shared<Texture>(std::move(name), width, height, std::move(pixels));
}

Result<std::string> PngCodec::Encode(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().empty())
        return Error::Invalid(fmt::format("{}: no pixels to write", texture.name()));
    std::vector<std::uint8_t> pixels = texture.pixels();
    FlipRows(pixels, texture.width(), texture.height());
    std::string out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, texture.width(), texture.height(), 4, pixels.data(),
                                texture.width() * 4))
        return Error::Io(fmt::format("{}: PNG encoding failed", texture.name()));
    return out;
}

MaybeError PngCodec::Save(const Texture& texture, const std::filesystem::path& file) {
    Result<std::string> png = Encode(texture);
    if (!png) return png.error();
    return Files::WriteAll(file, png.value());
}

void PngCodec::RegisterLoader() {
    Resources::RegisterLoader("png", std::string(Texture::kTypeName),
                              [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
                                  Result<std::shared_ptr<Texture>> texture = Decode(bytes, path);
                                  if (!texture) throw std::runtime_error(texture.error().message);
                                  Texture& t = *texture.value();
                                  t.setWrapMode(TextureWrapMode::Repeat);
                                  t.setFilterMode(FilterMode::Trilinear);
                                  t.setMipmaps(true);
                                  return texture.value();
                              });
}

}  // namespace easel
