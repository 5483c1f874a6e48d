#pragma once
// FlyTextManager: pops a random word of praise at a screen point when the player paints a layer right. It
// holds the fly texts of the HUD and always uses the first, so a new word cuts the previous one short.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/FlyText.h"

namespace Corvane::UI {

class FlyTextManager : public easel::Component {
public:
    static constexpr std::array<std::string_view, 10> keys = {
        "fly_text_good",  "fly_text_nice",    "fly_text_goodjob", "fly_text_welldone",  "fly_text_wow",
        "fly_text_great", "fly_text_amazing", "fly_text_awesome", "fly_text_excellent", "fly_text_fantastic"};

    // Scene settings.
    std::vector<easel::Ref<FlyText>> pools;
    std::uint32_t currentIndex = 0;

    // Shows a random praise word at a screen point (pixels, origin bottom left); `progress` is not used.
    // Without a fly text at currentIndex nothing shows and an error is logged.
    void Play(float progress, glm::vec2 position);
};

}  // namespace Corvane::UI
