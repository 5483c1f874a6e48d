#pragma once
// LevelInfo: one level's record — the item colour and the ordered paint layers (mask texture and roller
// colour, bottom layer first), whether the painting order matters and each mask's use limit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Corvane {

struct LevelInfo {
    std::string Name = "これが表示されているのはおかしい";
    easel::Color TshirtColor = easel::Color::white();
    std::vector<std::shared_ptr<const easel::Texture>>
        maskTextures;                        // one per layer; its length is the layer count
    std::vector<easel::Color> rollerColors;  // at least as long as maskTextures
    bool IsConsiderOrder = false;
    std::int32_t LimitMaskCount = 0;  // 0 is read as 1
};

}  // namespace Corvane
