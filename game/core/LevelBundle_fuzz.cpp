// Bundle texts come from packaged files chosen by a remote value: any bytes must split without a crash into
// non-empty names free of line separators that, joined back, keep every other byte in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/core/LevelBundle.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        easel::Debug::SetEcho(false);
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Corvane::LevelBundle bundle = Corvane::LevelBundle::CreateByCombinedText(text);

    std::string joined;
    for (const std::string& name : bundle.GetLevelNames()) {
        Check(!name.empty());
        Check(name.find_first_of("\r\n") == std::string::npos);
        joined += name;
    }
    std::string expected;
    for (const char c : text)
        if (c != '\r' && c != '\n') expected += c;
    Check(joined == expected);

    // Every index, including negative and past-the-end ones, reads a name (or nothing from an empty bundle).
    const auto count = static_cast<std::int32_t>(bundle.GetLevelNames().size());
    for (const std::int32_t index : {0, 1, -1, count, count + 1, INT32_MAX, INT32_MIN}) {
        const std::string name = bundle.GetLevelName(index);
        Check(count == 0 ? name.empty() : !name.empty());
        std::int32_t id = -1;
        if (!bundle.TryGetIdFromLevelName(index, id)) Check(id == 0);
    }
    return 0;
}
