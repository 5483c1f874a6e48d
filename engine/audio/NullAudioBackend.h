#pragma once
// NullAudioBackend: plays nothing, but keeps every voice's position as a sound device would, advancing it by
// the frame's unscaled time × pitch. It is the default backend, the one headless runs and tests use, and
// the fallback when no sound device opens. Voices can be inspected, which tests use to see what a real
// device would have been told.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace easel {

class NullAudioBackend final : public AudioBackend {
public:
    // `maxVoices` mimics a device with a limited number of sources: CreateVoice returns None beyond it.
    explicit NullAudioBackend(std::size_t maxVoices = std::numeric_limits<std::size_t>::max());

    std::string_view name() const override { return "null"; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    std::size_t voiceCount() const override { return voices_.size(); }

    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startTime) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void UnPause(VoiceId voice) override;
    void Seek(VoiceId voice, double time) override;

    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;

    VoiceState state(VoiceId voice) const override;
    double position(VoiceId voice) const override;

    void Update(float unscaledDeltaTime) override;

    // Inspection: the values the voice holds (defaults for an unknown voice).
    float volume(VoiceId voice) const;
    float pitch(VoiceId voice) const;
    bool loop(VoiceId voice) const;
    const AudioClip* clip(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceState state = VoiceState::Stopped;
        double position = 0;
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void Advance(Voice& voice, double dt);
    static void Place(Voice& voice, double time);
    static void Halt(Voice& voice);

    std::map<VoiceId, Voice> voices_;  // ordered, so updates (and their log lines) run in creation order
    std::uint64_t nextId_ = 1;
    std::size_t maxVoices_;
};

}  // namespace easel
