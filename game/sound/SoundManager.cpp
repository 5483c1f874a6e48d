/*
 * Turns play and stop requests into work for a set of channels, which then advance one step at a
 * time. A request is first tested against mute and silence, then given a channel, and only then is
 * its clip asked for from the cache. ManualUpdate drives everything afterwards: loads first, then
 * the channels, then the hand-over to reserved music. The two music channels swap roles at each
 * change, so nextBgmChannelIndex decides both where new music goes and which channel counts as
 * current.
 */
#include "game/sound/SoundManager.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/sound/Channel.h"
#include "game/sound/Clip.h"
#include "game/sound/ClipManager.h"
#include "game/sound/ResourcesClipLoader.h"

namespace Varnek {

easel::Ref<SoundManager> SoundManager::Instance;

namespace {

constexpr int kDefaultSeChannelCount = 4;
constexpr int kDefaultClipCacheSize = 32;
constexpr float kStopAllFadeDuration = 0.5f;

bool IsUntilEnd(float overlap) {
    // Only negative infinity is the marker; positive infinity is treated by ChangeBgm as no
    // overlap.
    return std::isinf(overlap) && overlap < 0.f;
}

// Template data out of range falls back to the default, with a line saying so.
int CountSetting(std::string_view what, int value, int fallback) {
    if (value >= 0) return value;
    easel::Debug::LogError(fmt::format("SoundManager: {} {} is negative; using {}", what, value, fallback));
    return fallback;
}

}  // namespace

SoundManager::SoundManager(std::shared_ptr<ClipLoader> loader)
    : loader_(loader ? std::move(loader) : std::make_shared<ResourcesClipLoader>()) {}

// Defined here because the header only forward-declares Channel and ClipManager, and unique_ptr
// needs the complete types to destroy them.
SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    // The settings are corrected before anything is built from them. Channels are made only here,
    // so changing seChannelCount later adds none.
    seChannelCount = CountSetting("seChannelCount", seChannelCount, kDefaultSeChannelCount);
    clipCacheSize = CountSetting("clipCacheSize", clipCacheSize, kDefaultClipCacheSize);
    for (int i = 0; i < 2; ++i)
        bgmChannels.push_back(std::make_unique<Channel>(transform(), fmt::format("BgmChannel{}", i)));
    for (int i = 0; i < seChannelCount; ++i)
        seChannels.push_back(std::make_unique<Channel>(transform(), fmt::format("SeChannel{}", i)));
    clipManager = std::make_unique<ClipManager>(assetRootPath, clipCacheSize, loader_);
    Instance = this;
}

void SoundManager::Update() {
    // With autoUpdate off, someone else must call ManualUpdate, or loads, delays and fades stand
    // still.
    if (autoUpdate) ManualUpdate(easel::Time::unscaledDeltaTime());
}

void SoundManager::OnDestroy() {
    Dispose();
    // If another manager has woken since and taken the place, it keeps it.
    if (!Instance || Instance.get() == this) Instance.reset();
}

void SoundManager::Dispose() {
    // Channels go before the cache because they hold its clips. With the lists empty, later play
    // and stop calls find no channel and do nothing.
    for (const auto& channel : bgmChannels) channel->Dispose();
    for (const auto& channel : seChannels) channel->Dispose();
    bgmChannels.clear();
    seChannels.clear();
    if (clipManager) clipManager->Dispose();
    clipManager.reset();
}

// --- queries ----------------------------------------------------------------------------------------------

SoundManager::Channel* SoundManager::CurrentBgmChannel() const {
    if (bgmChannels.size() != 2) return nullptr;
    // The current channel is the one the next request will not use: with the index at 1, channel 0
    // is current. A change swaps the index at once, so new music is current even while it still
    // waits to start.
    return bgmChannels[static_cast<std::size_t>(1 - nextBgmChannelIndex)].get();
}

bool SoundManager::BgmPlaying() const {
    // Both channels count, since the outgoing piece may still be fading after it has stopped being
    // current.
    for (const auto& channel : bgmChannels)
        if (channel->Playing) return true;
    return false;
}

bool SoundManager::BgmLooping() const {
    const Channel* current = CurrentBgmChannel();
    return current && current->Playing && current->Looping();
}

std::optional<std::string> SoundManager::BgmName() const {
    const Channel* current = CurrentBgmChannel();
    return current ? current->ClipName() : std::nullopt;
}

bool SoundManager::IsClipLoading(std::string_view name) const {
    const Clip* clip = clipManager ? clipManager->Find(name) : nullptr;
    return clip && clip->Loading();
}

bool SoundManager::Refused(float groupVolume, float volume) const {
    // NaN levels are refused too: they would never compare above silence.
    return muted || !(masterVolume + groupVolume + volume > silenceDb);
}

// --- effects ----------------------------------------------------------------------------------------------

void SoundManager::PlaySe(std::string_view name, float volume, bool loop, bool stopSame, float pitch,
                          float delay) {
    if (Refused(seVolume, volume)) return;
    // The channel is chosen before the clip is loaded, so a dropped effect loads nothing. After
    // Dispose there is no channel either, which keeps the null clipManager below from being
    // reached.
    Channel* channel = ChooseSeChannel(name, stopSame);
    if (!channel) return;  // every channel holds a looping sound
    channel->Request(clipManager->Load(name), volume, masterVolume + seVolume, loop, pitch, delay, 0.f, false,
                     silenceDb);
}

SoundManager::Channel* SoundManager::ChooseSeChannel(std::string_view name, bool stopSame) {
    Channel* free = nullptr;
    Channel* earliest = nullptr;
    // The strict comparison with MaxDate passes over playing loops, whose end is MaxDate, and lets
    // the first of equal ends win. Ends in 2, 0.5, 3 and 1 s select the second channel.
    easel::DateTime earliestEnd = Channel::MaxDate();
    for (const auto& channel : seChannels) {
        if (!channel->Busy()) {
            // The search goes on after a free channel is found, because a later one may be playing
            // the same name and takes precedence with stopSame.
            if (!free) free = channel.get();
        } else if (stopSame && channel->Clip && channel->Clip->Name == name) {
            // Only the first match is stopped; further layers of the same effect play on.
            channel->Stop();
            return channel.get();
        } else if (channel->EstimatedEndTime < earliestEnd) {
            earliest = channel.get();
            earliestEnd = channel->EstimatedEndTime;
        }
    }
    return free ? free : earliest;
}

void SoundManager::StopSe(std::string_view name, float fadeDuration) {
    for (const auto& channel : seChannels)
        if (channel->Clip && channel->Clip->Name == name) channel->FadeOut(fadeDuration, silenceDb);
}

void SoundManager::StopAllLoopSe() {
    for (const auto& channel : seChannels)
        if (channel->Busy() && channel->Looping()) channel->Stop();
}

void SoundManager::StopAllSe() {
    for (const auto& channel : seChannels) channel->Stop();
}

// --- music ------------------------------------------------------------------------------------------------

void SoundManager::PlayBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                           float fadeInDuration, float overlapDuration, bool ignoreSame) {
    // Tested before anything changes, so a refused request leaves the current music playing.
    if (Refused(bgmVolume, volume)) return;
    ChangeBgm(name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration, ignoreSame);
}

void SoundManager::ReserveBgm(std::string_view name, float volume, bool loop, float fadeInDuration,
                              bool ignoreSame) {
    if (Refused(bgmVolume, volume)) return;
    PlayBgm(name, volume, loop, 0.f, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
    // An empty name fades the current channel without starting another. Calling ChangeBgm directly
    // skips the refusal test, so music can be stopped while muted.
    ChangeBgm({}, 0.f, false, fadeDuration, 0.f, 0.f, false);
}

void SoundManager::StopAll(bool immediately) {
    StopBgm(immediately ? 0.f : kStopAllFadeDuration);
    StopAllSe();
}

void SoundManager::ChangeBgm(std::string_view name, float volume, bool loop, float fadeOutDuration,
                             float fadeInDuration, float overlapDuration, bool ignoreSame) {
    Channel* current = CurrentBgmChannel();
    if (!current) return;  // disposed
    if (ignoreSame && !name.empty() && BgmName() == name) return;
    if (!std::isfinite(fadeOutDuration) || fadeOutDuration < 0.f) fadeOutDuration = 0.f;
    if (IsUntilEnd(overlapDuration)) {
        // The current piece is left unfaded and the new one is requested paused, with no delay;
        // ManualUpdate releases it.
        bgmReserved = true;
        overlapDuration = 0.f;
        fadeOutDuration = 0.f;
    } else {
        bgmReserved = false;
        if (!std::isfinite(overlapDuration)) overlapDuration = 0.f;
        if (current->Busy()) {
            current->FadeOut(fadeOutDuration, silenceDb);
        } else {
            fadeOutDuration = 0.f;
            // With nothing to fade there is nothing to overlap. A negative overlap is kept, as it
            // means a gap: -0.5 gives a delay of 0.5 s.
            if (overlapDuration > 0.f) overlapDuration = 0.f;
        }
    }
    if (!name.empty()) {
        Channel& next = *bgmChannels[static_cast<std::size_t>(nextBgmChannelIndex)];
        // The delay counts from now: a 1 s fade-out with 0.25 s of overlap starts the next piece
        // after 0.75 s.
        next.Request(clipManager->Load(name), volume, masterVolume + bgmVolume, loop, 1.f,
                     fadeOutDuration - overlapDuration, fadeInDuration, bgmReserved, silenceDb);
    }
    nextBgmChannelIndex = 1 - nextBgmChannelIndex;
}

// --- update -----------------------------------------------------------------------------------------------

void SoundManager::ManualUpdate(float deltaTime) {
    if (!clipManager) return;
    // A bad step counts as zero time, so finished loads are still picked up.
    if (!std::isfinite(deltaTime) || deltaTime < 0.f) deltaTime = 0.f;
    // Runs before the channels so that a clip whose load completes now can start in this same
    // step.
    clipManager->Update();
    // Summed anew at each step, which is how changed volume settings reach sounds already playing.
    const float seModifier = masterVolume + seVolume;
    const float bgmModifier = masterVolume + bgmVolume;
    for (const auto& channel : seChannels) channel->Update(deltaTime, seModifier, silenceDb);
    for (const auto& channel : bgmChannels) channel->Update(deltaTime, bgmModifier, silenceDb);
    // The reservation has already swapped the index, so it now points at the outgoing piece: with
    // bgm1 on channel 0 and bgm2 held on channel 1, the index is 0. Testing after the channel
    // updates lets an end noticed in this step release the held piece at once.
    if (bgmReserved && !bgmChannels[static_cast<std::size_t>(nextBgmChannelIndex)]->Busy()) {
        bgmChannels[static_cast<std::size_t>(1 - nextBgmChannelIndex)]->UnPause();
        bgmReserved = false;
    }
}

void SoundManager::UnloadUnused() {
    if (clipManager) clipManager->UnloadUnused();
}

}  // namespace Varnek
