/*
 * Turns JSON level records into LevelInfo objects and registers a scene template for each accepted
 * one. Raw text enters through Parse and already parsed assets come from LoadAll, but both meet in
 * ParseJson, so the same checks apply to either route. Results then pass through a Collector,
 * where a bad record is logged and left out while the rest carry on. LoadAndRegister runs the
 * whole chain: loading must finish first, because the templates are built from the accepted list.
 */
#include "game/puzzle/LevelRecords.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace Corvane {
namespace {

using Json = nlohmann::ordered_json;
using easel::Error;
using easel::ResourcePath;

// The members of a record, in the order the files write them.
constexpr std::array<std::string_view, 6> kMembers = {"Name",         "TshirtColor",     "maskTextures",
                                                      "rollerColors", "IsConsiderOrder", "LimitMaskCount"};

std::string Quoted(std::string_view text) {
    return ResourcePath::Quote(text);
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<easel::Color> ParseColor(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text[0] != '#') return std::nullopt;
    return easel::Color::FromHex(text);
}

// Shortens a value for an error message. The replace handler keeps dump from throwing on invalid
// UTF-8. The limit counts bytes: 40 stay whole, while 41 become 37 plus three dots, again 40.
std::string Describe(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Checks run from cheap to costly and stop at the first failure. Textures are looked up last, so a
// record refused for any other reason never triggers a lookup.
easel::Result<std::shared_ptr<LevelInfo>> ParseJson(const std::string& name, const Json& record,
                                                    const LevelRecords::TextureLookup& textures) {
    if (!record.is_object()) return Error::Invalid("not a JSON object");
    // Runs before the missing-member check, so a misspelt "maskTexture" is reported as unknown
    // instead of as a missing "maskTextures".
    for (const auto& [key, value] : record.items()) {
        bool known = false;
        for (const std::string_view member : kMembers) known = known || key == member;
        if (!known) return Error::Invalid(fmt::format("unknown member {}", Quoted(key)));
    }
    // Once this loop passes, the record.at() calls below cannot throw.
    for (const std::string_view member : kMembers)
        if (!record.contains(std::string(member)))
            return Error::Invalid(fmt::format("missing member \"{}\"", member));

    const Json& nameValue = record.at("Name");
    if (!nameValue.is_string()) return Error::Invalid("\"Name\" is not a string");
    const auto& recordName = nameValue.get_ref<const std::string&>();
    // RegisterTemplates builds its key from Name, so this match keeps the template path in step
    // with the file name.
    if (recordName != name)
        return Error::Invalid(
            fmt::format("\"Name\" is {}, not the file's name {}", Quoted(recordName), Quoted(name)));

    const Json& masks = record.at("maskTextures");
    const Json& colors = record.at("rollerColors");
    if (!masks.is_array()) return Error::Invalid("\"maskTextures\" is not an array");
    if (!colors.is_array()) return Error::Invalid("\"rollerColors\" is not an array");
    if (masks.empty() || masks.size() > LevelRecords::kMaxLayers)
        return Error::Invalid(fmt::format("{} layers (\"maskTextures\"); a level has 1 to {}", masks.size(),
                                          LevelRecords::kMaxLayers));
    // Surplus colours are accepted and kept: 3 layers with 5 colours store all 5, while 3 layers
    // with 2 are refused.
    if (colors.size() < masks.size())
        return Error::Invalid(fmt::format("{} roller colours for {} layers", colors.size(), masks.size()));

    const Json& order = record.at("IsConsiderOrder");
    if (!order.is_boolean()) return Error::Invalid("\"IsConsiderOrder\" is not true or false");
    const Json& limit = record.at("LimitMaskCount");
    if (!limit.is_number_integer()) return Error::Invalid("\"LimitMaskCount\" is not an integer");
    constexpr auto kMaxLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    // The parser stores non-negative integers as unsigned, so each kind is compared in its own
    // type and a huge value cannot wrap to a negative one. For example, 4294967297 is refused
    // here; the narrowing cast below would otherwise turn it into 1.
    if (limit.is_number_unsigned() ? limit.get<std::uint64_t>() > kMaxLimit
                                   : limit.get<std::int64_t>() > static_cast<std::int64_t>(kMaxLimit))
        return Error::Invalid(fmt::format("\"LimitMaskCount\" {} is too large", Describe(limit)));
    // Zero passes; -1 is the first value refused.
    if (!limit.is_number_unsigned() && limit.get<std::int64_t>() < 0)
        return Error::Invalid(fmt::format("negative \"LimitMaskCount\" {}", Describe(limit)));

    auto info = std::make_shared<LevelInfo>();
    info->Name = recordName;
    const std::optional<easel::Color> item = ParseColor(record.at("TshirtColor"));
    if (!item)
        return Error::Invalid(fmt::format("bad colour {} in \"TshirtColor\" (#RRGGBB or #RRGGBBAA)",
                                          Describe(record.at("TshirtColor"))));
    info->TshirtColor = *item;
    for (const Json& color : colors) {
        const std::optional<easel::Color> parsed = ParseColor(color);
        if (!parsed)
            return Error::Invalid(
                fmt::format("bad colour {} in \"rollerColors\" (#RRGGBB or #RRGGBBAA)", Describe(color)));
        info->rollerColors.push_back(*parsed);
    }
    for (const Json& mask : masks) {
        if (!mask.is_string()) return Error::Invalid(fmt::format("texture {} is not a path", Describe(mask)));
        const auto& path = mask.get_ref<const std::string&>();
        // An invalid path never reaches the lookup, and an empty lookup function counts as finding
        // nothing. Both end in the same "missing texture" error as a failed load.
        std::shared_ptr<const easel::Texture> texture =
            ResourcePath::IsValid(path) && textures ? textures(path) : nullptr;
        if (!texture) return Error::Invalid(fmt::format("missing texture {}", Quoted(path)));
        info->maskTextures.push_back(std::move(texture));
    }
    info->IsConsiderOrder = order.get<bool>();
    info->LimitMaskCount = static_cast<std::int32_t>(limit.get<std::int64_t>());
    return info;
}

// Accepts records one after another: logs and skips refused ones and repeated names.
class Collector {
public:
    Collector() : data_(std::make_shared<LevelInfoData>()) {}

    // The name is claimed only after the record parsed, so a refused record does not block a later
    // one with the same name. Among good records with equal names the first wins.
    void Add(const std::string& name, easel::Result<std::shared_ptr<LevelInfo>> parsed) {
        if (!parsed) return Refuse(name, parsed.error().message);
        if (!names_.insert(name).second)
            return Refuse(name, fmt::format("repeated name {} (an earlier record has it)", Quoted(name)));
        data_->levelInfos.push_back(std::move(parsed).value());
    }

    // Call once, after the last Add: the move leaves data_ null, and Add writes through it.
    std::shared_ptr<LevelInfoData> Take() { return std::move(data_); }

private:
    static void Refuse(const std::string& name, const std::string& reason) {
        easel::Debug::LogError(fmt::format("level record {} refused: {}",
                                           Quoted(std::string(LevelRecords::kFolder) + "/" + name + ".json"),
                                           reason));
    }

    std::shared_ptr<LevelInfoData> data_;
    std::set<std::string, std::less<>> names_;
};

}  // namespace

// The PNG loader is registered before the lookup is handed out, so it is in place by the first
// texture load.
LevelRecords::TextureLookup LevelRecords::ResourceTextures() {
    easel::PngCodec::RegisterLoader();
    return [](const std::string& path) { return easel::Resources::Load<easel::Texture>(path); };
}

// Only malformed text throws here, and it becomes an error result. ParseJson checks each value's
// type before reading it.
easel::Result<std::shared_ptr<LevelInfo>> LevelRecords::Parse(const Source& source,
                                                              const TextureLookup& textures) {
    Json record;
    try {
        record = Json::parse(source.text);
    } catch (const Json::exception& e) {
        return Error::Invalid(fmt::format("not JSON ({})", e.what()));
    }
    return ParseJson(source.name, record, textures);
}

std::shared_ptr<LevelInfoData> LevelRecords::Load(const std::vector<Source>& sources,
                                                  const TextureLookup& textures) {
    Collector collector;
    for (const Source& source : sources) collector.Add(source.name, Parse(source, textures));
    return collector.Take();
}

std::shared_ptr<LevelInfoData> LevelRecords::LoadAll() {
    const TextureLookup textures = ResourceTextures();
    Collector collector;
    // These assets already hold parsed JSON, so Parse is bypassed and the asset's name serves as
    // the expected record name.
    for (const auto& asset : easel::Resources::LoadAll<easel::JsonAsset>(kFolder)) {
        const std::string& name = asset->name();
        collector.Add(name, ParseJson(name, asset->data(), textures));
    }
    std::shared_ptr<LevelInfoData> data = collector.Take();
    // An empty result is logged but still returned as a valid object, never null, which
    // LoadAndRegister relies on when it dereferences it.
    if (data->levelInfos.empty())
        easel::Debug::LogError(fmt::format("no level records loaded from \"{}\"", kFolder));
    return data;
}

void LevelRecords::RegisterTemplates(const LevelInfoData& data, LevelFactory factory) {
    // One factory is shared by all the templates, so any state it carries is common to them too.
    auto shared = std::make_shared<const LevelFactory>(std::move(factory));
    for (const std::shared_ptr<LevelInfo>& info : data.levelInfos) {
        if (!info) continue;
        // The callback holds its own reference to the record, so templates keep working after the
        // caller drops the data. An empty factory is detected only when the template runs, and
        // then yields a plain object named after the level.
        easel::Templates::Register(std::string(kFolder) + "/" + info->Name,
                                   [info, shared]() -> easel::SceneObject* {
                                       if (*shared) return (*shared)(info);
                                       return easel::CreateObject(info->Name);
                                   });
    }
}

// The returned list and the templates point to the same LevelInfo objects, so a later change to a
// record shows up in what its template passes to the factory.
std::shared_ptr<LevelInfoData> LevelRecords::LoadAndRegister(LevelFactory factory) {
    std::shared_ptr<LevelInfoData> data = LoadAll();
    RegisterTemplates(*data, std::move(factory));
    return data;
}

}  // namespace Corvane
