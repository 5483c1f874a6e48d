/*
 * Ties the two decoders to Resources: each registered loader passes the file's bytes to Load with
 * its own format, and Load walks a new clip through BeginLoading to either FinishLoading or
 * FailLoading, so callers get a clip in both cases.
 */
#include "engine/audio/AudioClipLoader.h"

#include <fmt/format.h>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace easel {

void AudioClipLoader::RegisterLoaders() {
    const auto loaderFor = [](Format format) {
        // Captures the format by value, because the registered function outlives this call.
        return [format](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
            return Load(path, format, bytes);
        };
    };
    Resources::RegisterLoader("ogg", std::string(AudioClip::kTypeName), loaderFor(Format::Ogg));
    Resources::RegisterLoader("wav", std::string(AudioClip::kTypeName), loaderFor(Format::Wav));
}

std::shared_ptr<AudioClip> AudioClipLoader::Load(const std::string& path, Format format,
                                                 std::string_view bytes) {
    auto clip = std::make_shared<AudioClip>(path);
    clip->BeginLoading();
    Result<DecodedAudio> decoded =
        format == Format::Ogg ? OggDecoder::Decode(bytes) : WavDecoder::Decode(bytes);
    if (!decoded) {
        // The resource path has no extension, so it is put back to name the actual file in the
        // log.
        clip->FailLoading(fmt::format("{}: {}",
                                      ResourcePath::Quote(path + (format == Format::Ogg ? ".ogg" : ".wav")),
                                      decoded.error().message));
        return clip;
    }
    DecodedAudio& pcm = decoded.value();
    clip->FinishLoading(std::move(pcm.samples), pcm.channels, pcm.frequency);  // logs and fails on its own
    return clip;
}

}  // namespace easel
