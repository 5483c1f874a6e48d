#pragma once
// What a decoder makes of a sound file: 16-bit signed PCM with the channels interleaved, ready for
// AudioClip::FinishLoading.
#include <cstdint>
#include <vector>

namespace easel {

struct DecodedAudio {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

}  // namespace easel
