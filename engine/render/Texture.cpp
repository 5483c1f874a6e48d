/*
 * Holds pixels in one of two ways. A plain texture owns its bytes, while a reloadable one has a
 * source that pixels() runs when they are read and not resident. ReleasePixels drops bytes that
 * the source can make again and leaves the version alone; edits, setting changes and SourceChanged
 * raise it. SetPixels and SetPixel also discard the source, turning the texture plain.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace easel {
namespace {

// Non-finite input becomes 0 first, because NaN would pass through clamp. Rounding is to nearest:
// 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f));
}

// The factors are widened before multiplying, so a large image does not overflow int.
std::size_t ByteCount(int width, int height) {
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Asset(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width < 0 || height < 0)
        Debug::LogErrorf("Texture '{}': invalid size {}x{}; made {}x{}", this->name(), width, height, width_,
                         height_);
    SetPixels(std::move(rgba));
    // SetPixels has just raised the version to 1; a new texture starts at 0.
    version_ = 0;
}

Texture::Texture(std::string name, int width, int height, PixelSource source)
    : Asset(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      source_(std::move(source)) {
    if (width < 0 || height < 0)
        Debug::LogErrorf("Texture '{}': invalid size {}x{}; made {}x{}", this->name(), width, height, width_,
                         height_);
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (source_ && !resident_) {
        std::vector<std::uint8_t> rgba = source_();
        const std::size_t expected = ByteCount(width_, height_);
        if (rgba.size() != expected) {
            // A picture of the promised size keeps every reader in bounds; kept, so this is logged once.
            Debug::LogErrorf("Texture '{}': its source gave {} bytes for {}x{} (needs {}); drawn transparent",
                             name(), rgba.size(), width_, height_, expected);
            rgba.assign(expected, 0);
            source_ = nullptr;
        }
        pixels_ = std::move(rgba);
        resident_ = true;
    }
    return pixels_;
}

void Texture::ReleasePixels() const {
    if (!source_ || !resident_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    resident_ = false;
}

void Texture::SourceChanged() {
    if (!source_) return;
    std::vector<std::uint8_t>().swap(pixels_);
    resident_ = false;
    // Raised even when no CPU pixels were resident, since a GPU copy of the old picture may exist.
    ++version_;
}

// With neither pixels nor a source, pixels() is empty, GetPixel returns clear and SetPixel does
// nothing.
Texture::Texture(GpuOnly, std::string name, int width, int height)
    : Asset(std::move(name)), width_(width), height_(height) {}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    const std::size_t expected = ByteCount(width_, height_);
    if (rgba.size() != expected) {
        // An empty vector is the silent way to ask for transparent black; a 2x2 texture otherwise
        // needs 16 bytes.
        if (!rgba.empty())
            Debug::LogErrorf("Texture '{}': {} bytes of pixels for {}x{} (needs {}); cleared", name(),
                             rgba.size(), width_, height_, expected);
        rgba.assign(expected, 0);
    }
    pixels_ = std::move(rgba);
    source_ = nullptr;
    resident_ = true;
    ++version_;
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (source_) {
        // Edited pixels cannot be made again: the texture becomes plain.
        pixels();
        source_ = nullptr;
    }
    if (pixels_.empty()) return;
    // Rows are stored without padding, four bytes per pixel: in a texture 4 wide, (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    // The bounds are tested before pixels(), so a read outside the image never triggers a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels().empty()) return Color::clear();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

void Texture::setFilterMode(FilterMode mode) {
    filterMode_ = mode;
    ++version_;
}

void Texture::setWrapMode(TextureWrapMode mode) {
    wrapMode_ = mode;
    ++version_;
}

void Texture::setMipmaps(bool mipmaps) {
    mipmaps_ = mipmaps;
    ++version_;
}

}  // namespace easel
