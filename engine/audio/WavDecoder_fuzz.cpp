// Feeds arbitrary bytes to the WAV decoder: it must return PCM or an error, never crash or read out of
// bounds, and what it returns must be a whole number of frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const easel::Result<easel::DecodedAudio> decoded =
        easel::WavDecoder::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded) {
        const easel::DecodedAudio& audio = decoded.value();
        if (audio.channels < 1 || audio.channels > 2) std::abort();
        if (audio.samples.size() % static_cast<std::size_t>(audio.channels) != 0) std::abort();
        if (audio.samples.size() > size) std::abort();  // never more samples than bytes
    }
    return 0;
}
