// Feeds arbitrary bytes to the prefs loader. Whatever loads must save to a text that loads back to the same
// text; arbitrary keys, texts and float bits must be storable and savable too.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/storage/Prefs.h"

namespace {

void RequireRoundTrip() {
    const std::string saved = easel::Prefs::ToText();
    if (easel::Prefs::LoadFromText(saved) || easel::Prefs::ToText() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        easel::Debug::SetEcho(false);
        easel::Prefs::OpenInMemory();
        return true;
    }();
    (void)ready;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    easel::Prefs::DeleteAll();
    if (!easel::Prefs::LoadFromText(bytes)) RequireRoundTrip();

    easel::Prefs::SetString(bytes, bytes);
    if (size >= sizeof(float)) {
        float f;
        std::memcpy(&f, data, sizeof f);
        easel::Prefs::SetFloat(bytes.substr(sizeof f), f);
        const float back = easel::Prefs::GetFloat(bytes.substr(sizeof f));
        if (std::isfinite(f) && std::bit_cast<uint32_t>(back) != std::bit_cast<uint32_t>(f)) std::abort();
    }
    RequireRoundTrip();
    return 0;
}
