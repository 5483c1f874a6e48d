#pragma once
// PNG files to and from Textures (stb_image / stb_image_write). Texture rows run bottom first, PNG rows top
// first; both directions flip.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace easel {

class PngCodec {
public:
    // The largest image either decoder takes: a header of a few bytes can claim gigabytes of pixels, so a
    // bigger one is an error before anything is allocated (the game's largest pictures are 2 Mpx).
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096;

    // A texture of the image's pixels as RGBA8 (grey and RGB images get alpha 255); an error for an image
    // past the limits above.
    static Result<std::shared_ptr<Texture>> Decode(std::string_view bytes, std::string name);
    // A reloadable texture of the file: the header is read now (an error when it is not a PNG), the pixels
    // (as Decode's) when first read. The file's bytes are kept; a body that fails to decode then is logged
    // and drawn transparent.
    static Result<std::shared_ptr<Texture>> DecodeOnUse(std::string bytes, std::string name);
    static Result<std::string> Encode(const Texture& texture);
    // Writes through a temporary file in the same folder, so a reader never sees half a PNG.
    static MaybeError Save(const Texture& texture, const std::filesystem::path& file);

    // Registers the .png loader with Resources (Load<Texture>("Masks/Star")): DecodeOnUse, bilinear with
    // mipmaps (trilinear), repeating. Idempotent.
    static void RegisterLoader();
};

}  // namespace easel
