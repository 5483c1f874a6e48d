/*
 * Takes sRGB colours through linear light and XYZ to CIELAB and measures the straight-line
 * distance between two results. DeltaE converts both colours with ToLab; neither function keeps
 * state.
 */
#include "tools/level_checker/ColorDifference.h"

#include <cmath>

namespace Corvane::Tools {

std::array<double, 3> ColorDifference::ToLab(const easel::Color& color) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.r), g = linear(color.g), b = linear(color.b);
    // sRGB to XYZ, each relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    // Near black a straight line replaces the cube root and meets it at kEpsilon. For t = 0 it
    // gives 16/116, so black gets L* = 116 * 16/116 - 16 = 0.
    const auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColorDifference::DeltaE(const easel::Color& a, const easel::Color& b) {
    const auto p = ToLab(a), q = ToLab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

}  // namespace Corvane::Tools
