#include "game/sound/Channel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/sound/Clip.h"
#include "game/sound/Decibel.h"

namespace Varnek {
namespace {

// Durations and delays from callers: NaN, infinities and negative values count as none.
float Seconds(float value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

}  // namespace

SoundManager::Channel::Channel(easel::Transform& parent, std::string name) {
    easel::SceneObject* object = parent.gameObject().scene().CreateObject(std::move(name), &parent);
    source = object->AddComponent<easel::AudioSource>();
}

easel::DateTime SoundManager::Channel::MaxDate() {
    return easel::DateTime::FromMilliseconds(std::numeric_limits<std::int64_t>::max());
}

std::optional<std::string> SoundManager::Channel::ClipName() const {
    if (!Clip) return std::nullopt;
    return Clip->Name;
}

bool SoundManager::Channel::Looping() const {
    return source && source->loop();
}

void SoundManager::Channel::Request(const std::shared_ptr<SoundManager::Clip>& clip, float baseVolume,
                                    float groupModifier, bool loop, float pitch, float delaySeconds,
                                    float fadeInDuration, bool startPaused, float silenceDb) {
    if (!clip || clip->Exception) return;
    Stop();
    BaseVolume = Volume = baseVolume;
    if (source) {
        source->setLoop(loop);
        source->setPitch(std::isfinite(pitch) ? pitch : 1.f);
    }
    Clip = clip;
    Clip->AddReference();
    playRequested = true;
    const float fadeIn = Seconds(fadeInDuration);
    // A level at or below silence has nothing to fade in to: it starts as it is.
    if (fadeIn == 0.f || !(baseVolume > silenceDb)) {
        fadeSpeed = 0.f;
        fadedVolume = baseVolume;
    } else {
        fadeSpeed = (baseVolume - silenceDb) / fadeIn;
        fadedVolume = silenceDb;
    }
    if (source) source->setVolume(Decibel::FromDecibel(fadedVolume + groupModifier));
    paused = startPaused;
    delay = Seconds(delaySeconds);
    Update(0.f, groupModifier, silenceDb);
    // A clip still loading has length 0 here, so it looks like the sound that ends soonest.
    EstimatedEndTime = loop ? MaxDate() : easel::Clock::Now().AddSeconds(clip->Length());
}

void SoundManager::Channel::Update(float deltaTime, float groupModifier, float silenceDb) {
    if (stopPending) {
        Stop();
        return;
    }
    if (paused) return;
    if (playRequested) {
        const float before = delay;
        delay -= deltaTime;
        if (before > 0.f || Clip->Loading()) return;
        playRequested = false;
        if (!Clip->AudioClip || !source) {  // the load failed (or the audio object is gone): dropped
            Stop();
            return;
        }
        StartSource(groupModifier);
    }
    if (!Playing) return;
    if (fadeSpeed != 0.f) {
        Fade(deltaTime, silenceDb);
        if (!Playing) return;
    }
    // A source that is not playing has ended (or could not start): the channel is free again.
    if (!source || !source->isPlaying()) {
        Stop();
        return;
    }
    ApplyLevel(fadedVolume + groupModifier);
}

void SoundManager::Channel::StartSource(float groupModifier) {
    source->setClip(Clip->AudioClip);
    source->Play();
    Playing = true;
    ApplyLevel(fadedVolume + groupModifier);
}

void SoundManager::Channel::Fade(float deltaTime, float silenceDb) {
    // A fade-in ends at the requested level, never above full level.
    const float ceiling = fadeSpeed > 0.f ? std::min(BaseVolume, 0.f) : 0.f;
    fadedVolume = std::clamp(fadedVolume + fadeSpeed * deltaTime, silenceDb, std::max(ceiling, silenceDb));
    if (fadeSpeed < 0.f && fadedVolume <= silenceDb) {
        Stop();
    } else if (fadeSpeed > 0.f && fadedVolume >= ceiling) {
        fadeSpeed = 0.f;
    }
}

void SoundManager::Channel::ApplyLevel(float level) {
    // Written only when the level changes: setting a source's volume reaches the audio device.
    if (level == Volume || !source) return;
    source->setVolume(Decibel::FromDecibel(level));
    Volume = level;
}

void SoundManager::Channel::Stop() {
    if (source) source->Stop();
    if (Clip) {
        Clip->ReleaseReference();
        Clip.reset();
    }
    Playing = false;
    playRequested = false;
    stopPending = false;
    fadeSpeed = 0.f;
}

void SoundManager::Channel::FadeOut(float duration, float silenceDb) {
    const float seconds = Seconds(duration);
    const float speed = seconds > 0.f ? (silenceDb - BaseVolume) / seconds : 0.f;
    // No length, nothing to fade down from, or held back and so never advancing: stop at the next update.
    if (speed >= 0.f || paused) {
        stopPending = true;
        return;
    }
    fadeSpeed = speed;
}

void SoundManager::Channel::Dispose() {
    Stop();
    if (source) source->gameObject().scene().Destroy(&source->gameObject());
    source.reset();
}

}  // namespace Varnek
