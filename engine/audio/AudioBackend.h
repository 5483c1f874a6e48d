#pragma once
// AudioBackend: what plays sound. Every AudioSource gets a voice of its own from the backend in use
// (Audio::backend()) and drives it through the calls below; Audio::Update calls Update once per frame.
//
// The contract every backend keeps, so that game code behaves the same on every one:
// - Play makes the voice Playing at once (state() reads Playing before any Update). After an Update with
//   dt > 0 and pitch > 0, position() has moved on by dt × pitch seconds of the clip.
// - A voice whose clip is not yet Loaded counts as Playing but holds its start position; it starts at the
//   first Update that finds the clip Loaded. If the clip Failed, that Update stops the voice.
// - A non-looping voice stops (state Stopped, position 0) at the Update where its position reaches the
//   clip's length; a looping one wraps around and keeps playing. A zero-length clip stops at the first
//   Update, looping or not.
// - Volume is linear in [0, 1], pitch in [0, 3] (0 holds the position). Out-of-range values are clamped.
// - Calls with a voice id the backend does not know (never made, destroyed, or from another backend) do
//   nothing; queries on them read Stopped and 0.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace easel {

class AudioClip;

class AudioBackend {
public:
    enum class VoiceId : std::uint64_t { None = 0 };
    enum class VoiceState { Stopped, Playing, Paused };

    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // For log lines ("null", "OpenAL").
    virtual std::string_view name() const = 0;

    // A new Stopped voice (volume 1, pitch 1, not looping), or None when the backend has no voice to spare.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual std::size_t voiceCount() const = 0;

    // Starts `clip` at `startTime` seconds into it (clamped to the clip). A null clip stops the voice.
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Pause holds a Playing voice where it is; UnPause carries a Paused one on. Other states are unchanged.
    virtual void Pause(VoiceId voice) = 0;
    virtual void UnPause(VoiceId voice) = 0;
    // Moves a Playing or Paused voice to `time` seconds into its clip; a Stopped voice is unchanged.
    virtual void Seek(VoiceId voice, double time) = 0;

    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    virtual VoiceState state(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when Stopped.
    virtual double position(VoiceId voice) const = 0;

    // Advances the voices by one frame of `unscaledDeltaTime` seconds (finite, ≥ 0).
    virtual void Update(float unscaledDeltaTime) = 0;

    static constexpr float kMaxPitch = 3.f;

protected:
    AudioBackend() = default;
};

}  // namespace easel
