/*
 * Checks sound effects on three levels: the name table alone, the audio files behind it, and
 * playback through a live manager. The file checks load each effect through the resource system
 * and measure its decoded samples for length, loudness and loop seams. The playback checks swap in
 * a null audio backend and scripted clips, then step the manager by hand and read its channels. A
 * last test makes the same calls with no manager present.
 */
#include "game/sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "game/sound/Channel.h"
#include "game/sound/ScriptedClipLoader.h"
#include "game/sound/SoundManager.h"

namespace Corvane {
namespace {

using Se = Sound::Se;

// Relies on the enumerators running from 0 to kSeCount - 1 without gaps, since each value is cast
// straight from the loop counter.
std::vector<Se> AllEffects() {
    std::vector<Se> all;
    for (int i = 0; i < Sound::kSeCount; ++i) all.push_back(static_cast<Se>(i));
    return all;
}

// Depends on enum order: Ok and every effect after it count as voice lines, so a plain effect
// inserted after Ok would come under the voice length limit too.
bool IsVoiceLine(Se se) {
    return static_cast<int>(se) >= static_cast<int>(Se::Ok);
}

TEST(SoundTest, FileNamesFollowTheEffectTable) {
    EXPECT_EQ(Sound::FileName(Se::Paint01), "paint01");
    EXPECT_EQ(Sound::FileName(Se::LevelComplete), "level_complete");
    EXPECT_EQ(Sound::FileName(Se::Waoah), "5Woah");
    EXPECT_EQ(Sound::FileName(Se::GreatJob), "7Great job");
    EXPECT_EQ(Sound::FileName(Se::Exactly), "8Exactly! 2");
    EXPECT_EQ(Sound::FileName(Se::Yeah2), "13Yeah 2");
    EXPECT_EQ(Sound::FilePath(Se::Peel02), "Sounds/Se/peel02");
    // One value below the range and two above it must be refused.
    for (int bad : {-1, 19, 1000}) {
        try {
            Sound::FileName(static_cast<Se>(bad));
            // Reached only if the call returned; without it a bad value that is quietly accepted
            // would pass the test.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("'self'"));
        }
    }
}

// What a decoded file holds, for the checks below.
struct Decoded {
    // Can be null or not loaded, so check both before using the samples.
    std::shared_ptr<const easel::AudioClip> clip;
    // Stays 0 when nothing was decoded, which looks the same as a full-scale peak; read it only
    // after checking the clip.
    float peakDb = 0.f;
};

class ShippedSoundsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so resources_ already exists when the loaders
    // are registered.
    ShippedSoundsTest() { easel::AudioClipLoader::RegisterLoaders(); }

    Decoded Load(Se se) {
        Decoded out;
        out.clip = easel::Resources::Load<easel::AudioClip>(Sound::FilePath(se));
        if (!out.clip || !out.clip->loaded()) return out;
        int peak = 0;
        // Widened to int before abs because -32768 has no positive counterpart in 16 bits.
        for (const std::int16_t s : out.clip->pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Decibels relative to full scale: a peak of 32768 gives 0, 16384 gives about -6, and
        // silence gives minus infinity, which fails the lower bound in the test below.
        out.peakDb = 20.f * std::log10(static_cast<float>(peak) / 32768.f);
        return out;
    }

    easel::Resources resources_{easel::Resources::DefaultRoots()};
    easel::LogCapture log_;
};

TEST_F(ShippedSoundsTest, EveryEffectIsAnOggThatDecodesWithItsPeakNearMinusOneDecibel) {
    for (const Se se : AllEffects()) {
        SCOPED_TRACE(Sound::FilePath(se));
        // FilePath has no extension, so a successful load would not show which format was found;
        // the .ogg file is looked for in each root separately.
        bool onDisk = false;
        for (const auto& root : easel::Resources::roots())
            onDisk = onDisk || std::filesystem::is_regular_file(root / (Sound::FilePath(se) + ".ogg"));
        EXPECT_TRUE(onDisk);
        const Decoded d = Load(se);
        ASSERT_TRUE(d.clip);
        ASSERT_TRUE(d.clip->loaded());
        EXPECT_GT(d.clip->length(), 0.2f);
        // -2.5 dB is about 0.75 of full scale, so the loudest sample must exceed roughly 24,570.
        EXPECT_GT(d.peakDb, -2.5f);
        EXPECT_LE(d.peakDb, 0.f);
        if (IsVoiceLine(se)) {
            EXPECT_LE(d.clip->length(), 1.5f);
        }
    }
    // Counted once after the loop, so an error logged for any of the effects fails the test.
    EXPECT_EQ(log_.Count(easel::LogLevel::Error), 0);
}

// The paint sounds loop: the step from the last sample back to the first must look like any other step of
// the sound, not like a cut between unrelated samples.
TEST_F(ShippedSoundsTest, ThePaintLoopsHaveNoSeam) {
    for (const Se se : {Se::Paint01, Se::Paint02}) {
        SCOPED_TRACE(Sound::FilePath(se));
        const Decoded d = Load(se);
        ASSERT_TRUE(d.clip && d.clip->loaded());
        // With one channel, neighbouring entries are consecutive moments; interleaved stereo would
        // compare left with right instead.
        ASSERT_EQ(d.clip->channels(), 1);
        const auto pcm = d.clip->pcm();
        // Enough samples for a meaningful percentile, and it guards front() and back() against an
        // empty clip.
        ASSERT_GT(pcm.size(), 1000u);
        std::vector<int> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile of the steps, so a few sharp jumps do not loosen the limit: of 1000
        // sorted steps it takes index 990.
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), typical);
        EXPECT_LT(typical, 4000);  // a soft swish, not white noise
    }
}

// Play, PlayLoop and Stop reach the live manager with the effect's path.
class SoundPlaybackTest : public ::testing::Test {
protected:
    SoundPlaybackTest() {
        // The null backend is installed before the manager is created.
        easel::Audio::SetBackend(std::make_unique<easel::NullAudioBackend>());
        for (const Se se : AllEffects()) loader_->AddClip(Sound::FilePath(se), 1.f);
        manager_ = scene_.CreateObject("SoundManager")->AddComponent<Varnek::SoundManager>(loader_);
        // The tests advance the manager themselves through ManualUpdate, so its state changes at
        // known points.
        manager_->autoUpdate = false;
    }
    // The destructor body runs before the members are destroyed, so the backend is reset while the
    // scene still exists.
    ~SoundPlaybackTest() override { easel::Audio::SetBackend(nullptr); }

    const Varnek::SoundManager::Channel& Channel(int i) const { return *manager_->SeChannels()[i]; }

    easel::Scene scene_;
    std::shared_ptr<Varnek::testing::ScriptedClipLoader> loader_ =
        std::make_shared<Varnek::testing::ScriptedClipLoader>();
    Varnek::SoundManager* manager_ = nullptr;
};

TEST_F(SoundPlaybackTest, PlayRestartsStopEndsAtTheNextUpdate) {
    Sound::PlayLoop(Se::Paint01);
    Sound::Play(Se::Bravo);
    Sound::Play(Se::Bravo);  // no layering
    manager_->ManualUpdate(0.f);
    EXPECT_EQ(Channel(0).ClipName(), "Sounds/Se/paint01");
    EXPECT_TRUE(Channel(0).Looping());
    EXPECT_EQ(Channel(1).ClipName(), "Sounds/Se/6Bravo");
    EXPECT_FALSE(Channel(1).Looping());
    // A second layered Bravo would have taken this channel.
    EXPECT_FALSE(Channel(2).Busy());
    EXPECT_TRUE(Channel(0).Playing);

    Sound::Stop(Se::Paint01);
    // The stopped loop is checked after this update, while Bravo on channel 1 must be left
    // playing.
    manager_->ManualUpdate(0.f);
    EXPECT_FALSE(Channel(0).Busy());
    EXPECT_TRUE(Channel(1).Playing);
}

TEST(SoundWithoutManagerTest, CallsAreDropped) {
    // Guards the premise: a manager left over from another test would make the calls below prove
    // nothing.
    ASSERT_FALSE(Varnek::SoundManager::Instance);
    // There is nothing to assert afterwards; the test passes if the three calls return without
    // throwing or crashing.
    Sound::Play(Se::Ok);
    Sound::PlayLoop(Se::Paint02);
    Sound::Stop(Se::Paint02);
}

}  // namespace
}  // namespace Corvane
