#pragma once
// A JSON record (.json): level records, the localisation setting. Member order is kept as in the file.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/Asset.h"

namespace easel {

class JsonAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "JsonAsset";

    JsonAsset(std::string path, nlohmann::ordered_json data);

    // Parses the file's bytes; throws nlohmann::json::parse_error (with line and column) when they are not
    // one JSON value, which the loader reports as a failed load.
    static std::shared_ptr<JsonAsset> Parse(std::string path, std::string_view bytes);

    const nlohmann::ordered_json& data() const { return data_; }

    std::string_view typeName() const override { return kTypeName; }

private:
    nlohmann::ordered_json data_;
};

}  // namespace easel
