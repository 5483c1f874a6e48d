#pragma once
// AudioClip: a named sound and, once decoded, its PCM (16-bit signed, channels interleaved). It is a resource
// asset: Resources::Load<AudioClip>("Sounds/Se/8Exactly! 2") decodes the .ogg or .wav of that path (the
// loaders are registered by AudioClipLoader::RegisterLoaders). Clips made in code take their name as their
// path.
//
// A clip starts Unloaded, goes Loading while its data is being produced, and ends Loaded or Failed.
// Only a Loaded clip has a length; before that length() is 0. A Loaded clip never changes again, so a backend
// may hand its data to the sound device once and keep it. Main thread only.
//
// Clips from files: a decoder (OggDecoder, WavDecoder) turns a file into the PCM, channel count and rate that
// FinishLoading takes; AudioClipLoader drives the steps.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "engine/resources/Asset.h"

namespace easel {

class AudioClip : public Asset {
public:
    static constexpr std::string_view kTypeName = "AudioClip";

    enum class LoadState { Unloaded, Loading, Loaded, Failed };

    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;
    // Silent clips are mono at this rate; longer ones than kMaxSilentSeconds are refused (they are for tests
    // and placeholders, and would otherwise allocate without bound).
    static constexpr int kSilentFrequency = 44100;
    static constexpr float kMaxSilentSeconds = 600.f;

    // An Unloaded clip; `path` is its resource path, or just a name for a clip made in code.
    explicit AudioClip(std::string path);

    // A Loaded clip holding `samples` (interleaved). Bad input logs an error and gives a Failed clip.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<std::int16_t> samples,
                                              int channels, int frequency);
    // A Loaded mono clip of silence lasting `seconds` (rounded to whole samples).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

    std::string_view typeName() const override { return kTypeName; }
    LoadState loadState() const { return state_; }
    bool loaded() const { return state_ == LoadState::Loaded; }

    // Seconds of sound; 0 unless Loaded.
    float length() const { return static_cast<float>(lengthAsDouble()); }
    double lengthAsDouble() const;
    // 0 unless Loaded.
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel (one frame holds a sample of every channel); 0 unless Loaded.
    std::int64_t samples() const { return frames_; }
    // The decoded PCM, interleaved; empty unless Loaded.
    std::span<const std::int16_t> pcm() const { return pcm_; }

    // Loading steps, as a loader drives them.
    // Unloaded or Failed → Loading; ignored in other states.
    void BeginLoading();
    // Unloaded or Loading → Loaded. Bad data, or a clip already Loaded, gives an Invalid error (also logged);
    // bad data leaves the clip Failed, an already Loaded clip keeps its data.
    MaybeError FinishLoading(std::vector<std::int16_t> samples, int channels, int frequency);
    // Unloaded or Loading → Failed, with one error line naming the clip and `reason`. A Loaded clip stays.
    void FailLoading(std::string_view reason);

private:
    LoadState state_ = LoadState::Unloaded;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> pcm_;
};

std::string_view ToString(AudioClip::LoadState state);

}  // namespace easel
