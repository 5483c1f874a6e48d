#pragma once
// ColorDifference: how different two colours look, as the CIE 1976 distance ΔE*ab between their CIELAB
// values (sRGB, D65 white). About 2 is the smallest difference a trained eye sees side by side; 20 and more
// reads as two distinct colours at a glance on a small screen.
#include <array>

#include "engine/render/Color.h"

namespace Corvane::Tools {

class ColorDifference {
public:
    // L* (0 black to 100 white), a* (green to red), b* (blue to yellow) of an sRGB colour; alpha is ignored.
    static std::array<double, 3> ToLab(const easel::Color& color);
    // ΔE*ab between two colours (0 for equal ones, 100 between black and white).
    static double DeltaE(const easel::Color& a, const easel::Color& b);
};

}  // namespace Corvane::Tools
