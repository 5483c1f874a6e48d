/*
 * Blends colours and converts them to and from hex text. Parsing divides each byte by 255 and
 * writing clamps and rounds, so an eight-digit colour survives the round trip.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace easel {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float v) {
    // Clamping first lets an overshooting 1.2 write FF; 0.5 gives 127.5, which rounds to 128, or
    // 80 in hex.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
}

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour.
    float ch[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::string Color::ToHex() const {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

}  // namespace easel
