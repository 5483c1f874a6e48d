#pragma once
// AudioClipLoader: makes AudioClips from sound files for Resources. RegisterLoaders registers ".ogg"
// (OggDecoder) and ".wav" (WavDecoder) with the type name "AudioClip", so that
// Resources::Load<AudioClip>("Sounds/Se/8Exactly! 2") and LoadAsync find them; start-up calls it once
// (calling it again changes nothing).
//
// A file that does not decode still gives a clip: a Failed one, with one error line naming the file and the
// problem, so a bad sound is silent rather than missing or fatal. Load is a pure function of its arguments
// (the clip it builds is shared with no one until it returns), so Resources may run it on a worker thread.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace easel {

class AudioClipLoader {
public:
    enum class Format { Ogg, Wav };

    static void RegisterLoaders();

    // A Loaded clip with path `path`, or a Failed one when `bytes` do not decode as `format`.
    static std::shared_ptr<AudioClip> Load(const std::string& path, Format format, std::string_view bytes);
};

}  // namespace easel
