#pragma once
// OggDecoder: Ogg Vorbis files (through stb_vorbis), 1 to AudioClip::kMaxChannels channels. Before decoding,
// the Ogg pages are walked: a file that does not start with a page, whose last page runs past the end, or
// whose stream never reaches its end-of-stream page is truncated or corrupt and is refused, since the decoder
// alone would quietly return the part it could read. Sounds longer than kMaxSeconds are refused so a small
// crafted file cannot make it allocate without bound. Errors are Invalid, saying what is wrong. Pure function
// of its input: safe on any thread.
#include <string_view>

#include "engine/audio/DecodedAudio.h"
#include "engine/core/Result.h"

namespace easel {

class OggDecoder {
public:
    static constexpr double kMaxSeconds = 600.0;

    static Result<DecodedAudio> Decode(std::string_view bytes);
};

}  // namespace easel
