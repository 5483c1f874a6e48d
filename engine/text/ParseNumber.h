#pragma once
// Numbers from text in the invariant format: '.' is the decimal point whatever the device's locale, no
// digit grouping, no hex, and the whole text must be the number. A value the type cannot hold (too large,
// or for floats too small to be told from zero) is no number, never a clamped or wrapped one. The
// leniencies some inputs need are options of NumberFormat, so every caller reads numbers the same way.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace easel::text {

// How a float's infinities and NaN are spelled.
enum class NonFiniteWords {
    CLibrary,   // "inf", "infinity", "nan" and "nan(chars)", any case, as the C library reads them
    Invariant,  // exactly "Infinity", "-Infinity" and "NaN", as .NET's invariant culture writes them
};

struct NumberFormat {
    bool surroundingSpace = false;  // ASCII white space (" \t\n\v\f\r") allowed before and after
    bool leadingPlus = false;       // one '+' allowed instead of the '-' ("+5"; "+-5" stays no number)
    bool minus = true;              // a leading '-' allowed (unsigned types never take one)
    bool nonFinite = true;          // floats: infinities and NaN allowed, spelled as nonFiniteWords says
    NonFiniteWords nonFiniteWords = NonFiniteWords::CLibrary;
};

// "1.5" with white space and a '+' allowed: settings written by people or by other programs.
inline constexpr NumberFormat kLenientNumber{.surroundingSpace = true, .leadingPlus = true};

// kLenientNumber with the non-finite values spelled only as .NET's invariant culture writes them
// ("Infinity", "-Infinity", "NaN"): remote settings and other values written by such programs.
inline constexpr NumberFormat kInvariantCultureNumber{
    .surroundingSpace = true, .leadingPlus = true, .nonFiniteWords = NonFiniteWords::Invariant};

namespace detail {
// The text that from_chars must take whole, or none when the options already refuse it.
std::optional<std::string_view> NumberBody(std::string_view text, const NumberFormat& format);

// What a number's body spells under NonFiniteWords::Invariant.
enum class InvariantWord { Digits, PositiveInfinity, NegativeInfinity, NaN, Refused };
InvariantWord ClassifyInvariantWord(std::string_view body);
}  // namespace detail

// The number the whole text spells, or none. T is an integer type (base 10) or float/double.
template <class T>
std::optional<T> ParseNumber(std::string_view text, const NumberFormat& format = {}) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    const std::optional<std::string_view> body = detail::NumberBody(text, format);
    if (!body) return std::nullopt;
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        if (format.nonFiniteWords == NonFiniteWords::Invariant) {
            using detail::InvariantWord;
            const InvariantWord word = detail::ClassifyInvariantWord(*body);
            if (word == InvariantWord::Refused) return std::nullopt;
            if (word != InvariantWord::Digits) {
                if (!format.nonFinite) return std::nullopt;
                if (word == InvariantWord::NaN) return std::numeric_limits<T>::quiet_NaN();
                const T infinity = std::numeric_limits<T>::infinity();
                return word == InvariantWord::NegativeInfinity ? -infinity : infinity;
            }
        }
    }
    const char* const end = body->data() + body->size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(body->data(), end, value, std::chars_format::general);
    else
        result = std::from_chars(body->data(), end, value, 10);
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!format.nonFinite && !std::isfinite(value)) return std::nullopt;
    }
    return value;
}

}  // namespace easel::text
