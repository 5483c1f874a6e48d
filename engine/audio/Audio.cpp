#include "engine/audio/Audio.h"

#include <cmath>

#include "engine/audio/NullAudioBackend.h"

namespace easel {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::uint64_t generation = 1;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    ++s.generation;
}

AudioBackend& Audio::backend() {
    return *State().backend;
}

std::uint64_t Audio::backendGeneration() {
    return State().generation;
}

void Audio::Update(float unscaledDeltaTime) {
    const bool usable = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.f;
    State().backend->Update(usable ? unscaledDeltaTime : 0.f);
}

}  // namespace easel
