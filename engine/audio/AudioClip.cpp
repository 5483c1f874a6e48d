/*
 * Carries a clip through its load states and guards the data it ends up with. FromPcm and Silent
 * both go through FinishLoading, the one place that checks PCM and stores it, so clips made in
 * code obey the same rules as decoded ones. The format fields and samples are written only on the
 * way to Loaded, and nothing here changes them afterwards.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace easel {
namespace {

// Why this PCM cannot make a clip, or nothing when it can.
std::optional<std::string> PcmProblem(std::size_t sampleCount, int channels, int frequency) {
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return fmt::format("{} channels (1 to {} allowed)", channels, AudioClip::kMaxChannels);
    if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency)
        return fmt::format("a rate of {} Hz ({} to {} allowed)", frequency, AudioClip::kMinFrequency,
                           AudioClip::kMaxFrequency);
    // The channel check above rules out a division by zero here. Five samples in two channels
    // leave one over and are refused; no samples at all pass, and give a Loaded clip of length 0.
    if (sampleCount % static_cast<std::size_t>(channels) != 0)
        return fmt::format("{} samples, not a whole number of {}-channel frames", sampleCount, channels);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(AudioClip::LoadState state) {
    switch (state) {
        case AudioClip::LoadState::Unloaded:
            return "Unloaded";
        case AudioClip::LoadState::Loading:
            return "Loading";
        case AudioClip::LoadState::Loaded:
            return "Loaded";
        case AudioClip::LoadState::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

AudioClip::AudioClip(std::string path) : Asset(std::move(path)) {}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<std::int16_t> samples,
                                              int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    // The returned error can be dropped: it is already logged, and the clip's Failed state tells
    // the caller.
    clip->FinishLoading(std::move(samples), channels, frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(seconds) || seconds < 0.f || seconds > kMaxSilentSeconds) {
        auto clip = std::make_shared<AudioClip>(std::move(name));
        clip->FailLoading(
            fmt::format("a silent clip of {} s (0 to {} s allowed)", seconds, kMaxSilentSeconds));
        return clip;
    }
    // 0.25 s gives 11025 frames. The product is taken in double because 600 s needs 26,460,000
    // frames, beyond the range where float holds every whole number.
    const auto frames =
        static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * kSilentFrequency));
    return FromPcm(std::move(name), std::vector<std::int16_t>(frames, 0), 1, kSilentFrequency);
}

double AudioClip::lengthAsDouble() const {
    // Until the clip is Loaded the frequency is 0, and the division would give NaN.
    if (state_ != LoadState::Loaded) return 0.0;
    return static_cast<double>(frames_) / frequency_;
}

void AudioClip::BeginLoading() {
    // Accepting Failed lets a load be tried again.
    if (state_ == LoadState::Unloaded || state_ == LoadState::Failed) state_ = LoadState::Loading;
}

MaybeError AudioClip::FinishLoading(std::vector<std::int16_t> samples, int channels, int frequency) {
    // Tested before the data, so bad samples offered to a Loaded clip cannot turn it Failed.
    if (state_ == LoadState::Loaded) {
        Error error = Error::Invalid(fmt::format("AudioClip '{}' is already loaded; its data stays", name()));
        Debug::LogError(error.message);
        return error;
    }
    if (const auto problem = PcmProblem(samples.size(), channels, frequency)) {
        Error error = Error::Invalid(fmt::format("AudioClip '{}' failed to load: {}", name(), *problem));
        Debug::LogError(error.message);
        state_ = LoadState::Failed;
        return error;
    }
    channels_ = channels;
    frequency_ = frequency;
    // Counted before the move below empties `samples`: 44100 samples in 2 channels are 22050
    // frames.
    frames_ = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    pcm_ = std::move(samples);
    state_ = LoadState::Loaded;
    return std::nullopt;
}

void AudioClip::FailLoading(std::string_view reason) {
    if (state_ == LoadState::Loaded) {
        Debug::LogError(
            fmt::format("AudioClip '{}' is already loaded; ignoring a load failure ({})", name(), reason));
        return;
    }
    Debug::LogError(fmt::format("AudioClip '{}' failed to load: {}", name(), reason));
    state_ = LoadState::Failed;
}

}  // namespace easel
