/*
 * Wraps parsed JSON as a shared asset, with object keys kept in their written order.
 */
#include "engine/resources/JsonAsset.h"

namespace easel {

JsonAsset::JsonAsset(std::string path, nlohmann::ordered_json data)
    : Asset(std::move(path)), data_(std::move(data)) {}

// Malformed bytes make the parser throw, so failure reaches the caller as an exception, not as
// null.
std::shared_ptr<JsonAsset> JsonAsset::Parse(std::string path, std::string_view bytes) {
    return std::make_shared<JsonAsset>(std::move(path), nlohmann::ordered_json::parse(bytes));
}

}  // namespace easel
