/*
 * Simulates playback without producing sound, by keeping a state and a position for each voice and
 * moving them on by frame time. Play, Pause, Seek and the like change a voice at once, while
 * Update alone lets time pass, through Advance. Find looks up the id for calls on a voice, so an
 * unknown or destroyed id is ignored or answered with a default. A voice that is playing or paused
 * holds a clip, and Halt drops it; Advance relies on this.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace easel {
namespace {

// Frame times summed in floating point land a hair short of the exact end (30 × 1/60 s may fall just
// under 0.5 s); a microsecond is far below one sample, so counting it as the end loses nothing audible.
constexpr double kEndTolerance = 1e-6;

double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

NullAudioBackend::NullAudioBackend(std::size_t maxVoices) : maxVoices_(maxVoices) {}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
    // None tells the caller that the limit is reached; a maximum of 0 refuses the first voice too.
    if (voices_.size() >= maxVoices_) return VoiceId::None;
    // Ids count upwards and are not reused after DestroyVoice, so an old id does not come to mean
    // a newer voice.
    const auto id = static_cast<VoiceId>(nextId_++);
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

// Volume, pitch and loop stay as they are for the next Play. Letting go of the clip means a
// stopped voice does not keep it alive.
void NullAudioBackend::Halt(Voice& v) {
    v.state = VoiceState::Stopped;
    v.position = 0;
    v.clip.reset();
}

// Puts the voice at `time`, clamped (or wrapped, when looping) to a clip whose length is known.
void NullAudioBackend::Place(Voice& v, double time) {
    v.position = std::max(0.0, Finite(time));
    // With the length still unknown the position stays unclamped, and Advance deals with it once
    // the clip is loaded.
    if (!v.clip || !v.clip->loaded()) return;
    const double length = v.clip->lengthAsDouble();
    // A time of 0.75 s in a 0.5 s clip becomes 0.25 when looping and 0.5 when not. The length
    // check keeps fmod from dividing by zero, which would give NaN.
    if (v.loop && length > 0)
        v.position = std::fmod(v.position, length);
    else
        v.position = std::min(v.position, length);
}

void NullAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startTime) {
    Voice* v = Find(voice);
    if (!v) return;
    if (!clip) {
        Halt(*v);
        return;
    }
    // The clip has to be in place before Place, which reads its length.
    v->clip = std::move(clip);
    v->state = VoiceState::Playing;
    Place(*v, startTime);
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) Halt(*v);
}

void NullAudioBackend::Pause(VoiceId voice) {
    // Only a playing voice can be paused, so a stopped one cannot be brought back by Pause and
    // then UnPause.
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::UnPause(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void NullAudioBackend::Seek(VoiceId voice, double time) {
    if (Voice* v = Find(voice); v && v->state != VoiceState::Stopped) Place(*v, time);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : v->volume;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice))
        v->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.f, kMaxPitch) : v->pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

AudioBackend::VoiceState NullAudioBackend::state(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->state != VoiceState::Stopped ? v->position : 0.0;
}

float NullAudioBackend::volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 1.f;
}

float NullAudioBackend::pitch(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 1.f;
}

bool NullAudioBackend::loop(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->loop;
}

const AudioClip* NullAudioBackend::clip(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip.get() : nullptr;
}

void NullAudioBackend::Advance(Voice& v, double dt) {
    // The load state is checked before the length, because a clip without its data has length 0
    // and would be halted below as if it were empty.
    switch (v.clip->loadState()) {
        case AudioClip::LoadState::Unloaded:
        case AudioClip::LoadState::Loading:
            return;  // holds until the data is there
        case AudioClip::LoadState::Failed:
            Debug::LogWarning(fmt::format("AudioClip '{}' failed to load; its sound stops", v.clip->name()));
            Halt(v);
            return;
        case AudioClip::LoadState::Loaded:
            break;
    }
    const double length = v.clip->lengthAsDouble();
    // Pitch scales the step: at pitch 2 a 1/60 s frame moves 1/30 s into the clip, and at 0 the
    // position holds.
    const double position = v.position + dt * v.pitch;
    if (length <= 0) {
        Halt(v);
    } else if (v.loop) {
        // fmod copes with a step longer than the whole clip, which a subtraction of one length
        // would not.
        v.position = std::fmod(position, length);
        // A sum just short of the end would otherwise stay there for a frame instead of counting
        // as wrapped.
        if (length - v.position < kEndTolerance) v.position = 0;
    } else if (position >= length - kEndTolerance) {
        Halt(v);
    } else {
        v.position = position;
    }
}

void NullAudioBackend::Update(float unscaledDeltaTime) {
    // A negative or non-finite frame time counts as 0, so positions never run backwards or turn
    // into NaN. Voices are still visited, so a failed or empty clip stops even then.
    const double dt = std::max(0.0, Finite(unscaledDeltaTime));
    for (auto& [id, v] : voices_)
        if (v.state == VoiceState::Playing) Advance(v, dt);
}

}  // namespace easel
