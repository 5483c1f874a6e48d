#include "engine/text/FormatFloat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace easel::text {
namespace {

// Digits a float may need to read back as itself; the plain form is kept up to this many integer digits.
constexpr std::size_t kRoundTripDigits = 9;

}  // namespace

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";

    // The shortest round-trip digits in scientific form, "d.ddde±XX", split into digits and exponent.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.starts_with('+')) exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // `scale`: how many digits stand before the decimal point (negative: zeros after it first).
    const int scale = exponent + 1;
    const int plainLimit = static_cast<int>(std::max(digits.size(), kRoundTripDigits));
    std::string out = sign;
    if (scale > plainLimit || scale < -3) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    } else if (static_cast<std::size_t>(scale) >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(scale) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(scale)) + "." +
               digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}

}  // namespace easel::text
