#pragma once
// ColorBlock: the tints a Selectable puts on its target graphic per state, multiplied with the graphic's own
// colour when the UI is drawn (then by colorMultiplier). The defaults dim a pressed control and fade a
// disabled one to half alpha.
#include "engine/render/Color.h"

namespace easel {

struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
};

}  // namespace easel
