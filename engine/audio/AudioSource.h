#pragma once
// AudioSource: plays an AudioClip on its object, through a voice of the audio backend in use.
//
// - isPlaying() is true from Play() on (before any frame has passed) until the clip ends, Stop() is called
//   or the source is disabled; it is false while paused. time() moves on at every Audio::Update after Play.
// - A non-looping clip ends at the update where its length has been played (pitch 2 takes half the time);
//   a looping one wraps and goes on.
// - Play() starts from 0, also when already playing or paused (UnPause resumes instead). setTime() while
//   stopped chooses where the next Play starts.
// - Play() does nothing but log a warning without a clip, with a clip that is Unloaded or Failed, on a
//   disabled or inactive source, or when the backend has no voice to spare.
// - A clip still Loading plays as soon as it is Loaded: isPlaying() is true meanwhile and time() stays at
//   the start. If the load fails the source stops (with a warning).
// - Disabling the source or deactivating its object stops it; enabling it again does not resume. With
//   playOnAwake, every enable starts the clip from 0 (set it, with the clip, inside a template build to
//   have the first activation play).
// - Assigning another clip stops the source. Destroying the source releases its voice.
// The clip is held const: sources only read it, and Resources hands clips out as shared const assets.
// Volume is linear, clamped to [0, 1]; pitch is clamped to [0, 3] (0 holds the position); mute silences
// without stopping. NaN or infinite values are refused with a warning.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace easel {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // Seconds into the clip: where the sound is while playing or paused, else where the next Play starts.
    float time() const;
    // Clamped to [0, the clip's length] (the length once the clip is Loaded).
    void setTime(float seconds);

    // The backend voice, or None before the first Play (and after the backend was replaced).
    AudioBackend::VoiceId voice() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool HasVoice() const;
    bool EnsureVoice();
    void ReleaseVoice();
    AudioBackend::VoiceState voiceState() const;
    float effectiveVolume() const { return mute_ ? 0.f : volume_; }
    bool Refused(std::string_view what, float value, float kept) const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    float pitch_ = 1.f;
    float volume_ = 1.f;
    double startTime_ = 0;  // where the next Play starts
    AudioBackend::VoiceId voice_ = AudioBackend::VoiceId::None;
    std::uint64_t voiceGeneration_ = 0;  // the backend the voice belongs to
};

}  // namespace easel
