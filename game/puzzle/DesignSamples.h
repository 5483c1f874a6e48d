#pragma once
// Tests: reading a level's design where a picture of it is checked — which layer is on top at a point of
// the masks (and whether the same one is on top a little around it, clear of the shapes' soft edges), and
// how far apart two colours are.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "game/puzzle/LevelInfo.h"

namespace Corvane::testing {

// The largest difference of the red, green and blue channels.
inline float RgbDistance(const easel::Color& a, const easel::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The layer on top at mask coordinate (u, v) (bottom row first, as the textures hold them), or -1 for the
// bare item: a mask pixel of alpha >= 128 takes paint. Points off the masks read their nearest edge.
inline int TopLayerAt(const LevelInfo& info, float u, float v) {
    int top = -1;
    for (std::size_t i = 0; i < info.maskTextures.size(); ++i) {
        const easel::Texture& mask = *info.maskTextures[i];
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(mask.width())), 0, mask.width() - 1);
        const int y =
            std::clamp(static_cast<int>(v * static_cast<float>(mask.height())), 0, mask.height() - 1);
        if (mask.GetPixel(x, y).a >= 0.5f) top = static_cast<int>(i);
    }
    return top;
}

// The layer on top at (u, v) when the same one is on top `margin` to the left, right, above and below;
// nothing near an edge between layers.
inline std::optional<int> SettledTopLayerAt(const LevelInfo& info, float u, float v, float margin) {
    const int top = TopLayerAt(info, u, v);
    if (TopLayerAt(info, u + margin, v) != top || TopLayerAt(info, u - margin, v) != top ||
        TopLayerAt(info, u, v + margin) != top || TopLayerAt(info, u, v - margin) != top)
        return std::nullopt;
    return top;
}

}  // namespace Corvane::testing
