#include "game/scene/SampledPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace Corvane {
namespace {

using glm::vec2;
using glm::vec4;

constexpr int kGrid = 4;  // samples a pixel along each axis
constexpr float kStep = 1.f / kGrid;
constexpr float kFirst = kStep * 0.5f;  // the first sample's offset into its pixel
// A pixel's estimate is kept when its centre sample is this close to it in every premultiplied channel (well
// below a step of the 8-bit result) and its corners are this close to each other (no hard edge crosses it).
constexpr float kCentreTolerance = 0.25f / 255.f;
constexpr float kCornerSpread = 0.2f;

vec4 Premultiplied(const easel::Color& c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Store(std::vector<std::uint8_t>& rgba, std::size_t at, vec4 sum) {
    const float a = sum.a;
    const glm::vec3 rgb = a > 0.f ? glm::vec3(sum) / a : glm::vec3(1.f);
    const std::array<float, 4> values{rgb.r, rgb.g, rgb.b, a};
    for (std::size_t i = 0; i < 4; ++i)
        rgba[at + i] = static_cast<std::uint8_t>(std::lround(std::clamp(values[i], 0.f, 1.f) * 255.f));
}

float Spread(vec4 a, vec4 b) {
    const vec4 d = glm::abs(a - b);
    return std::max(std::max(d.r, d.g), std::max(d.b, d.a));
}

// The sixteen samples of pixel (x, y), the first of which is already known.
vec4 AllSamples(int x, int y, vec2 centre, vec4 first, const SampledPicture::ColorAt& color) {
    vec4 sum = first;
    for (int s = 1; s < kGrid * kGrid; ++s) {
        const vec2 p = vec2(static_cast<float>(x) + kFirst + static_cast<float>(s % kGrid) * kStep,
                            static_cast<float>(y) + kFirst + static_cast<float>(s / kGrid) * kStep) -
                       centre;
        sum += Premultiplied(color(p));
    }
    return sum / static_cast<float>(kGrid * kGrid);
}

std::size_t ByteCount(int width, int height) {
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

}  // namespace

std::vector<std::uint8_t> SampledPicture::PaintEverySample(int width, int height, const ColorAt& color) {
    std::vector<std::uint8_t> rgba(ByteCount(width, height));
    const vec2 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 4) {
            const vec4 first = Premultiplied(
                color(vec2(static_cast<float>(x) + kFirst, static_cast<float>(y) + kFirst) - centre));
            Store(rgba, at, AllSamples(x, y, centre, first, color));
        }
    return rgba;
}

std::vector<std::uint8_t> SampledPicture::Paint(int width, int height, const ColorAt& color) {
    std::vector<std::uint8_t> rgba(ByteCount(width, height));
    if (width <= 0 || height <= 0) return rgba;
    const vec2 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // Each pixel's first sample; a pixel's sixteen lie between its own first sample and those of the pixels
    // to its right, above and above right, so one row and one column more are sampled.
    const auto stride = static_cast<std::size_t>(width) + 1;
    std::vector<vec4> first(stride * (static_cast<std::size_t>(height) + 1));
    for (int y = 0; y <= height; ++y)
        for (int x = 0; x <= width; ++x)
            first[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = Premultiplied(
                color(vec2(static_cast<float>(x) + kFirst, static_cast<float>(y) + kFirst) - centre));
    auto corner = [&](int x, int y) -> const vec4& {
        return first[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    };

    // Each pixel as flat (one colour at its four corners), smooth (close corners, and a centre sample on the
    // bilinear estimate) or an edge.
    enum Kind : std::uint8_t { kFlat, kSmooth, kEdge };
    // The sixteen samples' mean is the value at the pixel's centre for a colour that runs linearly; the
    // centre lies 3/8 of the way from the pixel's first sample towards the next ones.
    constexpr float kFar = 0.5f - kFirst, kNear = 1.f - kFar;
    auto estimate = [&](int x, int y) {
        return (corner(x, y) * kNear + corner(x + 1, y) * kFar) * kNear +
               (corner(x, y + 1) * kNear + corner(x + 1, y + 1) * kFar) * kFar;
    };
    const auto w = static_cast<std::size_t>(width);
    std::vector<Kind> kinds(w * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const vec4 &c00 = corner(x, y), &c10 = corner(x + 1, y), &c01 = corner(x, y + 1),
                       &c11 = corner(x + 1, y + 1);
            Kind kind = kEdge;
            if (c00 == c10 && c00 == c01 && c00 == c11) {
                kind = kFlat;
            } else if (const float spread =
                           std::max(std::max(Spread(c00, c10), Spread(c00, c01)), Spread(c00, c11));
                       spread <= kCentreTolerance) {
                kind = kSmooth;  // nothing between the corners strays by more than a fraction of a step
            } else if (spread <= kCornerSpread) {
                const vec4 middle = Premultiplied(
                    color(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre));
                if (Spread(estimate(x, y), middle) <= kCentreTolerance) kind = kSmooth;
            }
            kinds[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = kind;
        }

    // A sharp corner of a shape may reach into a pixel between its corner samples; it comes from a
    // neighbouring edge pixel, so the pixels next to an edge take every sample too.
    auto nearEdge = [&](int x, int y) {
        for (int j = std::max(y - 1, 0); j <= std::min(y + 1, height - 1); ++j)
            for (int i = std::max(x - 1, 0); i <= std::min(x + 1, width - 1); ++i)
                if (kinds[static_cast<std::size_t>(j) * w + static_cast<std::size_t>(i)] == kEdge)
                    return true;
        return false;
    };
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 4) {
            const Kind kind = kinds[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
            if (kind == kEdge || nearEdge(x, y))
                Store(rgba, at, AllSamples(x, y, centre, corner(x, y), color));
            else
                Store(rgba, at, kind == kFlat ? corner(x, y) : estimate(x, y));
        }
    return rgba;
}

namespace {

struct Made {
    std::shared_ptr<const easel::Texture> texture;
    SampledPicture::ColorAt color;
};

std::map<std::string, Made>& MadePictures() {
    static std::map<std::string, Made> made;
    return made;
}

}  // namespace

std::shared_ptr<const easel::Texture> SampledPicture::Make(const std::string& name, int width, int height,
                                                           ColorAt color) {
    Made& made = MadePictures()[name];
    if (!made.texture) {
        width = std::max(width, 1);
        height = std::max(height, 1);
        made.color = std::move(color);
        made.texture = std::make_shared<easel::Texture>(
            name, width, height, easel::Texture::PixelSource([width, height, paint = made.color] {
                return Paint(width, height, paint);
            }));
    }
    return made.texture;
}

std::vector<std::uint8_t> SampledPicture::PaintEverySample(const easel::Texture& texture) {
    const auto it = MadePictures().find(texture.path());
    if (it == MadePictures().end() || it->second.texture.get() != &texture) return {};
    return PaintEverySample(texture.width(), texture.height(), it->second.color);
}

easel::Sprite SampledPicture::AsSprite(std::shared_ptr<const easel::Texture> texture) {
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    std::string name = texture->name();
    return easel::Sprite{std::move(texture), {0.f, 0.f, w, h}, 100.f, std::move(name)};
}

}  // namespace Corvane
