#pragma once
// LocalizationSetting: the packaged record "Localization/LocalizationSetting" naming the font file of each
// language (a name F is the font resource "Fonts/" + F). Stored as a JSON object with the three members
// "_enFontFileName", "_jaFontFileName", "_cnFontFileName".
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace Varnek::Localization {

class LocalizationSetting {
public:
    static constexpr const char* kResourcePath = "Localization/LocalizationSetting";

    LocalizationSetting() = default;
    LocalizationSetting(std::string enFontFileName, std::string jaFontFileName, std::string cnFontFileName);

    // The record from its JSON form; an error naming the member when one is absent, not a text, or empty
    // (an empty name would point at the font folder itself).
    static easel::Result<LocalizationSetting> FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;

    // The record from the resources: none when it does not exist; an error when it is malformed.
    static easel::Result<std::optional<LocalizationSetting>> Load();

    const std::string& enFontFileName() const { return _enFontFileName; }
    const std::string& jaFontFileName() const { return _jaFontFileName; }
    const std::string& cnFontFileName() const { return _cnFontFileName; }

private:
    std::string _enFontFileName;
    std::string _jaFontFileName;
    std::string _cnFontFileName;
};

}  // namespace Varnek::Localization
