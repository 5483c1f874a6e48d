/*
 * Prepares text for ParseNumber: NumberBody applies the options for space and signs, and
 * ClassifyInvariantWord then sorts out the non-finite words before from_chars can accept its own
 * spellings.
 */
#include "engine/text/ParseNumber.h"

namespace easel::text::detail {

std::optional<std::string_view> NumberBody(std::string_view text, const NumberFormat& format) {
    if (format.surroundingSpace) {
        static constexpr std::string_view kSpace = " \t\n\v\f\r";
        const std::size_t first = text.find_first_not_of(kSpace);
        if (first == std::string_view::npos) return std::nullopt;
        text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    }
    if (format.leadingPlus && text.starts_with('+')) {
        text.remove_prefix(1);
        // from_chars takes a '-' itself, so without this "+-5" would read as -5.
        if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    }
    if (!format.minus && text.starts_with('-')) return std::nullopt;
    // Also catches a lone "+", emptied above.
    if (text.empty()) return std::nullopt;
    return text;
}

InvariantWord ClassifyInvariantWord(std::string_view body) {
    // Compared before the sign is split off, so "-NaN" is refused.
    if (body == "NaN") return InvariantWord::NaN;
    const bool negative = body.starts_with('-');
    const std::string_view magnitude = negative ? body.substr(1) : body;
    if (magnitude == "Infinity")
        return negative ? InvariantWord::NegativeInfinity : InvariantWord::PositiveInfinity;
    // Any other word ("inf", "nan(1)", "infinity") is refused here, as from_chars would take it.
    if (!magnitude.empty() && ((magnitude[0] >= '0' && magnitude[0] <= '9') || magnitude[0] == '.'))
        return InvariantWord::Digits;
    // Digits judges only the first character after the sign; "3x" passes here and fails in
    // ParseNumber's whole-text check.
    return InvariantWord::Refused;
}

}  // namespace easel::text::detail
