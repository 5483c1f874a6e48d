// Feeds arbitrary bytes to the Ogg Vorbis decoder (our page walk, then stb_vorbis): it must return PCM or an
// error, never crash, and what it returns must be a whole number of frames within the length limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const easel::Result<easel::DecodedAudio> decoded =
        easel::OggDecoder::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded) {
        const easel::DecodedAudio& audio = decoded.value();
        const auto channels = static_cast<std::size_t>(audio.channels);
        if (channels < 1 || audio.samples.size() % channels != 0) std::abort();
        const double seconds = static_cast<double>(audio.samples.size() / channels) / audio.frequency;
        if (seconds > easel::OggDecoder::kMaxSeconds + 1.0) std::abort();
    }
    return 0;
}
