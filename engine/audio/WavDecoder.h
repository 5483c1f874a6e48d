#pragma once
// WavDecoder: RIFF/WAVE files holding integer PCM, 8-bit (unsigned) or 16-bit (signed little-endian), mono
// or stereo; WAVE_FORMAT_EXTENSIBLE is accepted when its sub-format is PCM. Anything else (float, ADPCM,
// 24-bit, more channels), a truncated file or a malformed header is an Invalid error saying what is wrong.
// Pure function of its input: safe on any thread.
#include <string_view>

#include "engine/audio/DecodedAudio.h"
#include "engine/core/Result.h"

namespace easel {

class WavDecoder {
public:
    static Result<DecodedAudio> Decode(std::string_view bytes);
};

}  // namespace easel
