#pragma once
// RemoteConfigBase: what every game's remote settings share — the parsers that turn an A/B slot's option
// text into a bounded number or a switch, and the report of the stored slots as analytics user properties.
//
// Numbers are read in the invariant format ('.' as the decimal point, no grouping) whatever the device's
// locale, so one remote value means the same on every phone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varnek {

class FirebaseWrapper;

class RemoteConfigBase {
public:
    // `firebase` must outlive this object.
    explicit RemoteConfigBase(FirebaseWrapper& firebase) : firebase(firebase) {}
    virtual ~RemoteConfigBase() = default;
    RemoteConfigBase(const RemoteConfigBase&) = delete;
    RemoteConfigBase& operator=(const RemoteConfigBase&) = delete;

    // The option as a 32-bit decimal integer clamped into [min, max]; none, empty or unparseable text (an
    // out-of-range number included) gives `defaultValue`. White space around and one leading sign allowed.
    static std::int32_t GetIntFromOption(std::optional<std::string_view> option, std::int32_t min,
                                         std::int32_t max, std::int32_t defaultValue);
    // The same for a float; NaN gives `defaultValue`, infinities are clamped.
    static float GetFloatFromOption(std::optional<std::string_view> option, float min, float max,
                                    float defaultValue);
    // Exactly "on" → true, exactly "off" → false (case-sensitive); anything else gives `defaultValue`.
    static bool GetBoolFromOption(std::optional<std::string_view> option, bool defaultValue);

    // The whole text as a number in the invariant format, white space around and one leading sign allowed;
    // a float's infinities and NaN are "Infinity", "-Infinity" and "NaN", never "inf" or "nan".
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

protected:
    // Sends ("test_group_" + i, values[i]) for every i, in order, as one user-property set.
    void SetUserProperties(const std::vector<std::string>& values);

    FirebaseWrapper& firebase;
};

}  // namespace Varnek
