/*
 * Keeps one process-wide backend that is never null, so callers need no check. A device that opens
 * goes in through SetBackend, which also raises the generation; a failed open leaves both as they
 * were.
 */
#include "engine/audio/Audio.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Debug.h"

namespace easel {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::uint64_t generation = 1;
    bool reportedNoDevice = false;
};

// Built on first use, so calls made during static initialisation find it ready.
AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Raised for a null argument too, since the fresh silent backend does not know the old voice
    // ids either.
    ++s.generation;
}

AudioBackend& Audio::backend() {
    return *State().backend;
}

std::uint64_t Audio::backendGeneration() {
    return State().generation;
}

bool Audio::OpenDefaultBackend(const std::string& deviceName) {
    Result<std::unique_ptr<OpenALAudioBackend>> opened = OpenALAudioBackend::Open(deviceName);
    if (!opened) {
        AudioState& s = State();
        if (!s.reportedNoDevice)
            Debug::LogWarning(fmt::format("Audio: {}; sound stays silent ({} backend)",
                                          opened.error().message, s.backend->name()));
        s.reportedNoDevice = true;
        return false;
    }
    // Has to come before the move below, which takes the backend out of `opened`.
    Debug::Log(fmt::format("Audio: playing through OpenAL on '{}'", opened.value()->deviceName()));
    SetBackend(std::move(opened).value());
    return true;
}

void Audio::Update(float unscaledDeltaTime) {
    const bool usable = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.f;
    // An unusable time still reaches the backend, as a step of 0.
    State().backend->Update(usable ? unscaledDeltaTime : 0.f);
}

}  // namespace easel
