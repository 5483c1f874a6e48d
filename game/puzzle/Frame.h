#pragma once
// Frame: the grid frame around the play area, shown while a level is played and hidden for the clear.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace easel {
class Renderer;
}

namespace Corvane {

class Frame : public easel::Component {
public:
    // Scene setting: its material has the float properties "Alpha" and "UVSpeed".
    easel::Ref<easel::Renderer> _frameRenderer;

    static constexpr float kShownAlpha = 0.9f;
    static constexpr float kHiddenAlpha = -1.f;

    // Enables the renderer if needed; "Alpha" 0.9.
    void FrameFadeIn();
    // "Alpha" -1.
    void FrameFadeOut();
    // "UVSpeed" = val.
    void SetGridSpeed(float val);
};

}  // namespace Corvane
