#pragma once
// RGBA colour with float channels in [0, 1] (linear interpolation, as tweens need).
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace easel {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 vec4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    // Unclamped interpolation (eases such as OutBack overshoot).
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); none for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // "#RRGGBBAA", upper case.
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace easel
