// Feeds arbitrary bytes to the remote-configuration file reader: it must answer with key → text pairs or an
// error, never crash or throw; what it accepts is valid UTF-8 with unique keys, and written back as a JSON
// object it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/text/Utf8.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

using pellimor::services::DesktopRemoteConfig;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = DesktopRemoteConfig::Parse(bytes, "fuzz.json");
    if (!parsed) {
        if (parsed.error().message.empty()) std::abort();
        return 0;
    }
    std::set<std::string> keys;
    nlohmann::ordered_json written = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parsed.value()) {
        if (!easel::text::IsValidUtf8(key) || !easel::text::IsValidUtf8(value)) std::abort();
        if (!keys.insert(key).second) std::abort();
        written[key] = value;
    }
    const auto again = DesktopRemoteConfig::Parse(written.dump(), "again.json");
    if (!again || again.value() != parsed.value()) std::abort();
    return 0;
}
