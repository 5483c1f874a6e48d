// Feeds arbitrary bytes to the cache-file reader: it must answer with data or an error, never crash, and
// whatever it accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/analytics/FirebaseWrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = Varnek::FirebaseWrapper::ParseConfigData(text);
    if (!parsed) return 0;
    const auto written = Varnek::FirebaseWrapper::SerializeConfigData(parsed.value());
    const auto again = Varnek::FirebaseWrapper::ParseConfigData(written);
    if (!again || Varnek::FirebaseWrapper::SerializeConfigData(again.value()) != written) std::abort();
    return 0;
}
