#pragma once
// A 2-D image: its pixels (RGBA8, bottom row first), size and sampling settings. The GPU copy is kept by the
// renderer, which uploads again whenever version() changes. Textures loaded from .png files are shared
// resources (Resources::Load<Texture>) whose pixels are decoded on first use; textures made in code may
// change their pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/resources/Asset.h"

namespace easel {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture : public Asset {
public:
    static constexpr std::string_view kTypeName = "Texture";

    // `rgba` holds width * height * 4 bytes, bottom row first; anything else is logged and replaced by
    // transparent black.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba = {});

    // Makes the pixels of a texture whose size is known before them (width * height * 4 bytes, as above).
    using PixelSource = std::function<std::vector<std::uint8_t>()>;
    // A texture whose pixels come from `source` when first read: an image file's texture costs its encoded
    // bytes until drawn. Such a texture is reloadable: the renderer drops its CPU pixels once uploaded and
    // may drop its GPU copy when unused, since the source makes them again. SetPixels makes it plain.
    Texture(std::string name, int width, int height, PixelSource source);

    std::string_view typeName() const override { return kTypeName; }

    int width() const { return width_; }
    int height() const { return height_; }
    // For a reloadable texture the first read after a release decodes again; the reference lasts until the
    // next ReleasePixels (the renderer calls it when it uploads).
    const std::vector<std::uint8_t>& pixels() const;

    // Whether the pixels can be made again from a source (a texture loaded from a file).
    bool reloadable() const { return static_cast<bool>(source_); }
    // Whether the CPU pixels are in memory now (always for a plain texture).
    bool pixelsResident() const { return !source_ || resident_; }
    // Frees the CPU pixels of a reloadable texture; no-op for a plain one. The version does not change: the
    // picture is the same when it is read again.
    void ReleasePixels() const;
    // For a reloadable texture whose source now makes a different picture (it draws from data that changed):
    // drops the CPU pixels and bumps the version, so the next read and the renderer take the new picture.
    // No-op for a plain one.
    void SourceChanged();

    // Replaces every pixel (same size rule as the constructor).
    void SetPixels(std::vector<std::uint8_t> rgba);
    // One pixel; coordinates outside the image are ignored.
    void SetPixel(int x, int y, const Color& color);
    // Transparent black outside the image.
    Color GetPixel(int x, int y) const;

    FilterMode filterMode() const { return filterMode_; }
    void setFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(TextureWrapMode mode);
    // Whether the GPU copy gets a mip chain (used by Trilinear filtering).
    bool mipmaps() const { return mipmaps_; }
    void setMipmaps(bool mipmaps);

    // Bumped on every change of pixels or sampling settings.
    std::uint64_t version() const { return version_; }

protected:
    // A texture whose pixels live on the GPU only (render textures).
    struct GpuOnly {};
    Texture(GpuOnly, std::string name, int width, int height);

private:
    int width_ = 0, height_ = 0;
    // Decoded on demand for a reloadable texture, hence mutable behind the const readers.
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool resident_ = false;
    mutable PixelSource source_;  // dropped when it fails or the pixels are edited
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
    bool mipmaps_ = false;
    std::uint64_t version_ = 0;
};

// A region of a texture drawn as a 2-D image.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    glm::vec4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels
    float pixelsPerUnit = 100.f;
    std::string name;
    // Left, bottom, right, top in texture pixels: the edges a sliced or tiled UI image keeps unstretched.
    glm::vec4 border{0, 0, 0, 0};
};

}  // namespace easel
