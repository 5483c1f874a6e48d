// Feeds arbitrary bytes to the PNG decoder, at once and on first use: it must answer with a texture or an
// error, never crash or read out of bounds; a decoded texture holds exactly width × height RGBA pixels, and
// the deferred decode agrees with the direct one (a body that fails then is transparent, of the header's
// size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/render/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        easel::Debug::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto now = easel::PngCodec::Decode(bytes, "fuzz.png");
    if (now) {
        const easel::Texture& t = *now.value();
        if (t.width() <= 0 || t.height() <= 0) std::abort();
        if (t.pixels().size() !=
            static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4)
            std::abort();
    }
    const auto onUse = easel::PngCodec::DecodeOnUse(std::string(bytes), "fuzz.png");
    if (onUse) {
        // A body that fails to decode is drawn transparent: still the size the header promised.
        const easel::Texture& t = *onUse.value();
        if (t.pixels().size() !=
            static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4)
            std::abort();
        if (now && (t.width() != now.value()->width() || t.height() != now.value()->height() ||
                    t.pixels() != now.value()->pixels()))
            std::abort();
    }
    return 0;
}
