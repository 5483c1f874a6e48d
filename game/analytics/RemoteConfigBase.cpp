#include "game/analytics/RemoteConfigBase.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/text/ParseNumber.h"
#include "game/analytics/FirebaseWrapper.h"

namespace Varnek {
namespace {

template <typename T>
T ClampTo(T value, T min, T max) {
    // Not std::clamp: a remote setting with min above max must not be undefined behaviour.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

// White space around and a leading '+' allowed, as .NET's number parsing allows them; infinities and NaN
// only as its invariant culture spells them ("Infinity", "-Infinity", "NaN").
std::optional<std::int32_t> RemoteConfigBase::ParseInt(std::string_view text) {
    return easel::text::ParseNumber<std::int32_t>(text, easel::text::kInvariantCultureNumber);
}

std::optional<float> RemoteConfigBase::ParseFloat(std::string_view text) {
    return easel::text::ParseNumber<float>(text, easel::text::kInvariantCultureNumber);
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
