#pragma once
// Audio: the backend in use and its per-frame update. The frame loop calls Update once per frame with the
// frame's unscaled time, so sound is not slowed by Time::timeScale. Until SetBackend is called (by the
// platform, through OpenDefaultBackend) the NullAudioBackend plays. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace easel {

class Audio {
public:
    // Replaces the backend; null puts a fresh NullAudioBackend in. Every voice of the old backend goes with
    // it: sources that were playing read as stopped and get a new voice when they next play.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // Changes with every SetBackend, so a source can tell that its voice belonged to an earlier backend.
    static std::uint64_t backendGeneration();

    // Puts an OpenAL backend on the system's default sound device (or the one named) in, and returns true.
    // When no device opens, the backend in use stays (the null one, unless replaced) and the first such
    // failure logs a warning.
    static bool OpenDefaultBackend(const std::string& deviceName = {});

    // Advances every voice by `unscaledDeltaTime` seconds (NaN, infinities and negative values count as 0).
    static void Update(float unscaledDeltaTime);
};

}  // namespace easel
