#pragma once
// SoundManager::Channel: one audio source (on a child object of its own) and the request it plays: the start
// delay, the wait for the clip, the fades, and the end. A busy channel holds exactly one reference on its
// clip, taken with the request and released exactly once when the channel stops.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/Error.h"
#include "engine/core/Ref.h"
#include "game/sound/SoundManager.h"

namespace easel {
class Transform;
}

namespace Varnek {

class SoundManager::Channel {
public:
    // Creates the child object `name` under `parent`, with the channel's audio source.
    Channel(easel::Transform& parent, std::string name);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool Playing = false;                      // the source has been started for the current sound
    std::shared_ptr<SoundManager::Clip> Clip;  // the current request's clip while busy; none when idle
    easel::MaybeError Exception;               // an error slot for callers; the manager never sets it
    float BaseVolume = 0.f;                    // dB, as requested
    // dB, last applied to the source (faded level + group modifier).
    float Volume = 0.f;
    // Request time + clip length on the engine's clock; the maximum date when looping.
    easel::DateTime EstimatedEndTime;

    bool Busy() const { return playRequested || Playing; }
    std::optional<std::string> ClipName() const;
    bool Looping() const;
    bool Paused() const { return paused; }
    // The faded level in dB (before the group modifier).
    float FadedVolume() const { return fadedVolume; }
    const easel::Ref<easel::AudioSource>& Source() const { return source; }

    // Plays `clip` after `delay` seconds (or once it has loaded), replacing whatever the channel had. A clip
    // that failed to load is refused and the channel keeps its sound.
    void Request(const std::shared_ptr<SoundManager::Clip>& clip, float baseVolume, float groupModifier,
                 bool loop, float pitch, float delay, float fadeInDuration, bool startPaused,
                 float silenceDb);
    void Update(float deltaTime, float groupModifier, float silenceDb);
    // Stops at once and releases the clip.
    void Stop();
    // Fades from the base volume to silence over `duration`; 0 (or less) stops at the next update.
    void FadeOut(float duration, float silenceDb);
    void UnPause() { paused = false; }
    // Stops and destroys the audio object.
    void Dispose();

    // The EstimatedEndTime of a looping sound.
    static easel::DateTime MaxDate();

private:
    void StartSource(float groupModifier);
    void Fade(float deltaTime, float silenceDb);
    void ApplyLevel(float level);

    easel::Ref<easel::AudioSource> source;
    bool playRequested = false;  // waiting for the delay or the clip
    float delay = 0.f;           // seconds left before the start
    float fadeSpeed = 0.f;       // dB per second: 0 none, > 0 fading in, < 0 fading out
    float fadedVolume = 0.f;     // dB
    bool paused = false;         // does not advance at all (reserved music)
    bool stopPending = false;    // a fade of no length: stop at the next update
};

}  // namespace Varnek
