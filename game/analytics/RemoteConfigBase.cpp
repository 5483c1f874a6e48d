#include "game/analytics/RemoteConfigBase.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include "game/analytics/FirebaseWrapper.h"

namespace Varnek {
namespace {

// The white space .NET's number parsing skips around a number.
constexpr std::string_view kSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// The trimmed text with a leading '+' dropped (from_chars only takes '-'); none when nothing is left to
// parse or a second sign follows the first.
std::optional<std::string_view> NumberBody(std::string_view text) {
    text = Trim(text);
    std::size_t signs = 0;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        ++signs;
    }
    const std::size_t after = (!text.empty() && text.front() == '-') ? 1 : 0;
    if (text.size() <= after) return std::nullopt;
    if (signs + after > 1 || text[after] == '+' || text[after] == '-') return std::nullopt;
    return text;
}

template <typename T>
T ClampTo(T value, T min, T max) {
    // Not std::clamp: a remote setting with min above max must not be undefined behaviour.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

std::optional<std::int32_t> RemoteConfigBase::ParseInt(std::string_view text) {
    const auto body = NumberBody(text);
    if (!body) return std::nullopt;
    std::int32_t value = 0;
    const char* const end = body->data() + body->size();
    const auto [ptr, ec] = std::from_chars(body->data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> RemoteConfigBase::ParseFloat(std::string_view text) {
    const auto body = NumberBody(text);
    if (!body) return std::nullopt;
    float value = 0.0f;
    const char* const end = body->data() + body->size();
    const auto [ptr, ec] = std::from_chars(body->data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::int32_t RemoteConfigBase::GetIntFromOption(std::optional<std::string_view> option, std::int32_t min,
                                                std::int32_t max, std::int32_t defaultValue) {
    if (!option || option->empty()) return defaultValue;
    const auto value = ParseInt(*option);
    return value ? ClampTo(*value, min, max) : defaultValue;
}

float RemoteConfigBase::GetFloatFromOption(std::optional<std::string_view> option, float min, float max,
                                           float defaultValue) {
    if (!option || option->empty()) return defaultValue;
    const auto value = ParseFloat(*option);
    if (!value || std::isnan(*value)) return defaultValue;
    return ClampTo(*value, min, max);
}

bool RemoteConfigBase::GetBoolFromOption(std::optional<std::string_view> option, bool defaultValue) {
    if (!option) return defaultValue;
    if (*option == "on") return true;
    if (*option == "off") return false;
    return defaultValue;
}

void RemoteConfigBase::SetUserProperties(const std::vector<std::string>& values) {
    std::vector<std::pair<std::string, std::string>> properties;
    properties.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        properties.emplace_back("test_group_" + std::to_string(i), values[i]);
    }
    firebase.SetUserProperty(properties);
}

}  // namespace Varnek
