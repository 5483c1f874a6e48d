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
        if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    }
    if (!format.minus && text.starts_with('-')) return std::nullopt;
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace easel::text::detail
