/*
 * Drives one backend voice from a scene component. Settings live in the members here and are
 * forwarded while a voice exists. The voice is created by the first Play that passes its checks;
 * from then on the backend holds the play state and position, which isPlaying and time read back.
 * startTime_ matters only while nothing sounds. Calls on voice_ depend on HasVoice, so after the
 * backend is replaced the source reads as stopped until Play gets a voice from the new one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace easel {

using VoiceId = AudioBackend::VoiceId;
using VoiceState = AudioBackend::VoiceState;

AudioSource::~AudioSource() {
    ReleaseVoice();
}

// --- voice ------------------------------------------------------------------------------------------------

bool AudioSource::HasVoice() const {
    // The id alone is not enough: after a backend change the same number could name another
    // source's voice, so the generation must match too.
    return voice_ != VoiceId::None && voiceGeneration_ == Audio::backendGeneration();
}

// Voices are made on the first Play, so sources that never sound hold none of a device's few sources.
bool AudioSource::EnsureVoice() {
    if (HasVoice()) return true;
    AudioBackend& backend = Audio::backend();
    voice_ = backend.CreateVoice();
    voiceGeneration_ = Audio::backendGeneration();
    if (voice_ == VoiceId::None) return false;
    // Setters called before this point changed only the members, so a new voice has to be given
    // the current values.
    backend.SetVolume(voice_, effectiveVolume());
    backend.SetPitch(voice_, pitch_);
    backend.SetLoop(voice_, loop_);
    return true;
}

void AudioSource::ReleaseVoice() {
    // A voice from a replaced backend is just forgotten, not destroyed through the new one.
    // Clearing the id makes a second call harmless, as happens when OnDestroy is followed by the
    // destructor.
    if (HasVoice()) Audio::backend().DestroyVoice(voice_);
    voice_ = VoiceId::None;
}

VoiceId AudioSource::voice() const {
    return HasVoice() ? voice_ : VoiceId::None;
}

VoiceState AudioSource::voiceState() const {
    return HasVoice() ? Audio::backend().state(voice_) : VoiceState::Stopped;
}

// --- settings ---------------------------------------------------------------------------------------------

bool AudioSource::Refused(std::string_view what, float value, float kept) const {
    if (std::isfinite(value)) return false;
    Debug::LogWarning(fmt::format("AudioSource '{}': {} {} refused; keeping {}", name(), what, value, kept));
    return true;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // Stop also clears startTime_, so a start chosen for the old clip does not carry over; call
    // setTime after setClip.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (HasVoice()) Audio::backend().SetLoop(voice_, loop_);
}

void AudioSource::setPitch(float pitch) {
    if (Refused("pitch", pitch, pitch_)) return;
    // Clamping comes after the finite check because std::clamp would let NaN through.
    pitch_ = std::clamp(pitch, 0.f, AudioBackend::kMaxPitch);
    if (HasVoice()) Audio::backend().SetPitch(voice_, pitch_);
}

void AudioSource::setVolume(float volume) {
    if (Refused("volume", volume, volume_)) return;
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (HasVoice()) Audio::backend().SetVolume(voice_, effectiveVolume());
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // Mute sends 0 through effectiveVolume and leaves volume_ alone, so unmuting brings the old
    // volume back.
    if (HasVoice()) Audio::backend().SetVolume(voice_, effectiveVolume());
}

// --- playback ---------------------------------------------------------------------------------------------

void AudioSource::Play() {
    if (!clip_) {
        Debug::LogWarning(fmt::format("AudioSource '{}': Play() without a clip", name()));
        return;
    }
    const auto state = clip_->loadState();
    // Loading is let through on purpose: the voice is started now and the backend holds it until
    // the data arrives.
    if (state == AudioClip::LoadState::Unloaded || state == AudioClip::LoadState::Failed) {
        Debug::LogWarning(fmt::format("AudioSource '{}': cannot play clip '{}', it is {}", name(),
                                      clip_->name(), ToString(state)));
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(fmt::format("AudioSource '{}': cannot play while disabled or inactive", name()));
        return;
    }
    if (!EnsureVoice()) {
        Debug::LogWarning(
            fmt::format("AudioSource '{}': the {} audio backend has no voice left for clip '{}'", name(),
                        Audio::backend().name(), clip_->name()));
        return;
    }
    // The chosen start is used up by one Play. It is taken only after the checks above, so a
    // refused Play leaves it for the next try.
    const double start = startTime_;
    startTime_ = 0;
    Audio::backend().Play(voice_, clip_, start);
}

void AudioSource::Stop() {
    startTime_ = 0;
    if (HasVoice()) Audio::backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (HasVoice()) Audio::backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (HasVoice()) Audio::backend().UnPause(voice_);
}

bool AudioSource::isPlaying() const {
    return voiceState() == VoiceState::Playing;
}

float AudioSource::time() const {
    // Paused counts here as well as Playing, so a paused source reports where it is held.
    if (voiceState() != VoiceState::Stopped) return static_cast<float>(Audio::backend().position(voice_));
    return static_cast<float>(startTime_);
}

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogWarning(fmt::format("AudioSource '{}': time {} refused", name(), seconds));
        return;
    }
    double time = std::max(0.0, static_cast<double>(seconds));
    // Only a loaded clip has a usable length: 10 s on a loaded 0.5 s clip becomes 0.5, while on a
    // loading clip 10 is kept as it is.
    if (clip_ && clip_->loaded()) time = std::min(time, clip_->lengthAsDouble());
    if (voiceState() != VoiceState::Stopped)
        Audio::backend().Seek(voice_, time);
    else
        startTime_ = time;
}

// --- lifecycle --------------------------------------------------------------------------------------------

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // The voice is kept for later use; only OnDestroy and the destructor give it back.
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace easel
