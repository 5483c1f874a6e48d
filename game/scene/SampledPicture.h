#pragma once
// SampledPicture: pictures painted in code from a colour function, averaged over a 4×4 grid of samples per
// pixel for soft edges. The textures are made once per name and painted when first read, so the renderer may
// drop their pixels once uploaded (and an idle GPU copy) and paint them again when needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Corvane {

class SampledPicture {
public:
    // The colour at a point, in pixels from the picture's centre, y up.
    using ColorAt = std::function<easel::Color(glm::vec2)>;

    // RGBA8 pixels, bottom row first. Where the colour runs smoothly across a pixel, one sample at its
    // centre checks a bilinear estimate from the pixel's corners and the estimate is kept; the other
    // pixels (edges, corners, small shapes) take all sixteen samples.
    static std::vector<std::uint8_t> Paint(int width, int height, const ColorAt& color);
    // The same picture from all sixteen samples of every pixel (the reference the fast path keeps to).
    static std::vector<std::uint8_t> PaintEverySample(int width, int height, const ColorAt& color);

    // The shared, reloadable texture of this name, painted by Paint when first read. The first call for a
    // name settles its size and colour function.
    static std::shared_ptr<const easel::Texture> Make(const std::string& name, int width, int height,
                                                      ColorAt color);
    // A texture made by Make painted from every sample (empty for any other texture).
    static std::vector<std::uint8_t> PaintEverySample(const easel::Texture& texture);
    // A sprite over the whole of a texture made by Make.
    static easel::Sprite AsSprite(std::shared_ptr<const easel::Texture> texture);
};

}  // namespace Corvane
