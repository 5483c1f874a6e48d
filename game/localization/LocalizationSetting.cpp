/*
 * Converts between the font setting record and JSON, and loads the record from the packaged
 * resources. Load passes the asset's data to FromJson, which checks the shape and then reads each
 * member through FontName. A failure travels up as an error value, so the caller decides whether
 * to log it.
 */
#include "game/localization/LocalizationSetting.h"

#include <fmt/format.h>

#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"

namespace Varnek::Localization {
namespace {

easel::Result<std::string> FontName(const nlohmann::ordered_json& json, const char* member) {
    const auto it = json.find(member);
    if (it == json.end())
        return easel::Error::Invalid(
            fmt::format("{}: member {} is missing", LocalizationSetting::kResourcePath, member));
    // The type is tested first because get_ref throws on a value that is not a string. A member
    // holding 7 gives an error ending in "_jaFontFileName is not a font file name: 7".
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        return easel::Error::Invalid(fmt::format("{}: member {} is not a font file name: {}",
                                                 LocalizationSetting::kResourcePath, member, it->dump()));
    return it->get<std::string>();
}

}  // namespace

LocalizationSetting::LocalizationSetting(std::string enFontFileName, std::string jaFontFileName,
                                         std::string cnFontFileName)
    : _enFontFileName(std::move(enFontFileName)),
      _jaFontFileName(std::move(jaFontFileName)),
      _cnFontFileName(std::move(cnFontFileName)) {}

easel::Result<LocalizationSetting> LocalizationSetting::FromJson(const nlohmann::ordered_json& json) {
    // Without this check, an array such as ["A", "B", "C"] would be reported as lacking
    // _enFontFileName, since find on a non-object gives end().
    if (!json.is_object())
        return easel::Error::Invalid(
            fmt::format("{}: not a JSON object: {}", kResourcePath, json.type_name()));
    auto en = FontName(json, "_enFontFileName");
    if (!en) return en.error();
    auto ja = FontName(json, "_jaFontFileName");
    if (!ja) return ja.error();
    auto cn = FontName(json, "_cnFontFileName");
    if (!cn) return cn.error();
    return LocalizationSetting(std::move(en).value(), std::move(ja).value(), std::move(cn).value());
}

nlohmann::ordered_json LocalizationSetting::ToJson() const {
    // The ordered type keeps insertion order, so the order of the assignments is the order in the
    // output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_enFontFileName"] = _enFontFileName;
    json["_jaFontFileName"] = _jaFontFileName;
    json["_cnFontFileName"] = _cnFontFileName;
    return json;
}

easel::Result<std::optional<LocalizationSetting>> LocalizationSetting::Load() {
    const auto asset = easel::Resources::Load<easel::JsonAsset>(kResourcePath);
    // An absent record is a success holding an empty optional, which callers must test separately
    // from the error case.
    if (!asset) return std::optional<LocalizationSetting>();
    auto setting = FromJson(asset->data());
    if (!setting) return setting.error();
    return std::optional<LocalizationSetting>(std::move(setting).value());
}

}  // namespace Varnek::Localization
