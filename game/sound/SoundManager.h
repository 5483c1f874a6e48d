#pragma once
// SoundManager: the game's audio. Two music channels used in turn (one fades out while the next fades in),
// a fixed number of sound-effect channels, and a clip cache that loads clips asynchronously by name and keeps
// the recently requested ones. Volumes are decibels (0 dB full level) until they reach an audio source.
//
// A scene component on the object built from "Prefabs/SoundManager"; the template carries the settings below
// (the code only gives their defaults). Each channel plays through an AudioSource on a child object of its
// own ("BgmChannel0", "BgmChannel1", "SeChannel0" …), made once when the component wakes. Main thread only.
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/ClipLoader.h"

namespace Varnek {

class SoundManager : public easel::Component {
public:
    class Channel;
    class Clip;
    class ClipManager;

    // The overlap value of PlayBgm that means: start when the current music has ended.
    static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();

    // `loader` is where clips come from; none means the engine's resources.
    explicit SoundManager(std::shared_ptr<ClipLoader> loader = nullptr);
    ~SoundManager() override;

    // The live manager: set when it wakes, cleared when it is destroyed.
    static easel::Ref<SoundManager> Instance;

    // Settings (template data).
    int seChannelCount = 4;
    float masterVolume = 0.f;   // dB, added to every channel's level
    float bgmVolume = 0.f;      // dB, added to the music channels' levels
    float seVolume = 0.f;       // dB, added to the effect channels' levels
    bool muted = false;         // refuses new requests; what plays goes on
    std::string assetRootPath;  // put in front of every clip name; empty: names are full resource paths
    float silenceDb = -80.f;    // requests at or below it are refused; fades end at it
    int clipCacheSize = 32;     // clips kept beyond those in use
    bool autoUpdate = true;     // run ManualUpdate every frame

    bool Muted() const { return muted; }
    void setMuted(bool value) { muted = value; }
    float MasterVolume() const { return masterVolume; }
    void setMasterVolume(float value) { masterVolume = value; }

    // Either music channel is playing.
    bool BgmPlaying() const;
    // The current music channel is playing and loops.
    bool BgmLooping() const;
    // The current music channel's clip name, or none.
    std::optional<std::string> BgmName() const;

    // The cache holds `name` and it is still loading.
    bool IsClipLoading(std::string_view name) const;
    template <class Names>
    bool IsAnyClipLoading(const Names& names) const {
        for (const auto& name : names)
            if (IsClipLoading(name)) return true;
        return false;
    }
    bool IsAnyClipLoading(std::initializer_list<std::string_view> names) const {
        return IsAnyClipLoading<std::initializer_list<std::string_view>>(names);
    }

    // Plays an effect on a free channel; with `stopSame` an effect of the same name is restarted on its own
    // channel. When every channel is busy the one expected to end first is taken (never a looping one).
    void PlaySe(std::string_view name, float volume, bool loop, bool stopSame, float pitch, float delay);
    // Fades out every effect channel playing `name`; a duration of 0 stops them at the next update.
    void StopSe(std::string_view name, float fadeDuration);
    void StopAllLoopSe();
    void StopAllSe();

    // Changes the music: the current piece fades out over `fadeOutDuration`, the new one starts
    // `overlapDuration` before that fade ends and fades in over `fadeInDuration`. OverlapDurationUntilEnd
    // holds the new piece until the current one has ended.
    void PlayBgm(std::string_view name, float volume, bool loop, float fadeOutDuration, float fadeInDuration,
                 float overlapDuration, bool ignoreSame);
    // Queues music to start when the current music ends.
    void ReserveBgm(std::string_view name, float volume, bool loop, float fadeInDuration, bool ignoreSame);
    void StopBgm(float fadeDuration);
    // Stops the music (a 0.5 s fade, or at once) and every effect at once.
    void StopAll(bool immediately);

    // One update step of `deltaTime` seconds; Update runs it every frame when autoUpdate is set.
    void ManualUpdate(float deltaTime);
    // Unloads every cached clip that is neither in use nor loading.
    void UnloadUnused();
    // Releases the channels (destroying their audio objects) and the cache. Safe to call twice.
    void Dispose();

    // Inspection.
    const std::vector<std::unique_ptr<Channel>>& SeChannels() const { return seChannels; }
    const std::vector<std::unique_ptr<Channel>>& BgmChannels() const { return bgmChannels; }
    int NextBgmChannelIndex() const { return nextBgmChannelIndex; }
    bool BgmReserved() const { return bgmReserved; }
    // Null before the component wakes and after Dispose.
    const ClipManager* GetClipManager() const { return clipManager.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Refused(float groupVolume, float volume) const;
    // Stops a same-name channel it chooses.
    Channel* ChooseSeChannel(std::string_view name, bool stopSame);
    Channel* CurrentBgmChannel() const;
    // The music step shared by PlayBgm (after its refusal test) and StopBgm.
    void ChangeBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                   float fadeInDuration, float overlapDuration, bool ignoreSame);

    std::shared_ptr<ClipLoader> loader_;
    std::vector<std::unique_ptr<Channel>> seChannels;
    std::vector<std::unique_ptr<Channel>> bgmChannels;  // two while alive, none after Dispose
    int nextBgmChannelIndex = 0;                        // the music channel the next request uses
    std::unique_ptr<ClipManager> clipManager;
    bool bgmReserved = false;  // a reserved piece waits for the current one to end
};

}  // namespace Varnek
