// Index of this file:
// [SECTION] Fixture
// [SECTION] Effects and channels
// [SECTION] Waiting, delays and fades
// [SECTION] Mute and levels
// [SECTION] Music
// [SECTION] Clip loading

#include "game/sound/SoundManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/testing/TestApp.h"
#include "game/sound/Channel.h"
#include "game/sound/Clip.h"
#include "game/sound/ClipManager.h"
#include "game/sound/Decibel.h"
#include "game/sound/ScriptedClipLoader.h"

namespace Varnek {
namespace {

using ::testing::ElementsAre;
using Channel = SoundManager::Channel;

const easel::DateTime kStart = easel::DateTime::FromCivil(2026, 12, 23, 10, 0, 0);

// [SECTION] Fixture

// A manager with scripted clips in the App's frame loop; each step is one frame of the test's length (the
// manager updates itself, then the audio device follows).
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        easel::Time::setMaximumDeltaTime(1.f);  // steps up to a second are taken whole
        easel::Clock::Set(kStart);
        easel::Audio::SetBackend(std::make_unique<easel::NullAudioBackend>());
        for (const auto& [name, seconds] : std::vector<std::pair<std::string, float>>{
                 {"a", 2.f}, {"b", 0.5f}, {"c", 3.f}, {"d", 1.f}, {"e", 1.5f}, {"bgm1", 4.f}, {"bgm2", 4.f}})
            loader_->AddClip(name, seconds);
    }
    ~SoundManagerTest() override {
        easel::Audio::SetBackend(nullptr);
        easel::Time::Reset();
        easel::Clock::UseRealTime();
    }

    SoundManager& Make(const std::function<void(SoundManager&)>& configure = {}) {
        easel::SceneObject* object = scene_.CreateObject("SoundManager");
        object->SetActive(false);  // settings first, as a template sets them before the manager wakes
        manager_ = object->AddComponent<SoundManager>(loader_);
        if (configure) configure(*manager_);
        object->SetActive(true);
        return *manager_;
    }

    void Step(float seconds) {
        app_.SetFrameSeconds(seconds);
        app_.Frames(1);
    }
    // Plays each clip once and lets it load, so that later requests find it ready.
    void Preload(const std::vector<std::string>& names) {
        for (const auto& name : names) manager_->PlaySe(name, 0, false, true, 1, 0);
        Step(0);
        manager_->StopAllSe();
    }

    const Channel& Se(int i) const { return *manager_->SeChannels()[static_cast<std::size_t>(i)]; }
    const Channel& Bgm(int i) const { return *manager_->BgmChannels()[static_cast<std::size_t>(i)]; }
    std::vector<std::string> SeNames() const {
        std::vector<std::string> names;
        for (const auto& channel : manager_->SeChannels()) names.push_back(channel->ClipName().value_or("-"));
        return names;
    }
    int References(std::string_view name) const {
        const SoundManager::Clip* clip = manager_->GetClipManager()->Find(name);
        return clip ? clip->ReferenceCount() : -1;
    }
    float SourceVolume(const Channel& channel) const { return channel.Source()->volume(); }

    easel::testing::TestApp app_;
    easel::Scene& scene_ = app_.app().scene();
    easel::LogCapture log_;
    std::shared_ptr<testing::ScriptedClipLoader> loader_ = std::make_shared<testing::ScriptedClipLoader>();
    SoundManager* manager_ = nullptr;
};

// [SECTION] Effects and channels

TEST_F(SoundManagerTest, WakingMakesTheChannelObjectsAndTheInstance) {
    SoundManager& manager = Make([](SoundManager& m) { m.seChannelCount = 3; });
    std::vector<std::string> children;
    for (const easel::Transform* child : manager.transform().children())
        children.push_back(child->gameObject().name());
    EXPECT_THAT(children,
                ElementsAre("BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel1", "SeChannel2"));
    EXPECT_EQ(SoundManager::Instance.get(), &manager);
    ASSERT_NE(manager.GetClipManager(), nullptr);
    EXPECT_EQ(manager.GetClipManager()->CacheSize(), 32);

    manager.Dispose();
    manager.Dispose();  // twice is harmless
    manager.PlaySe("a", 0, false, true, 1, 0);
    manager.PlayBgm("bgm1", 0, true, 0, 0, 0, false);
    Step(0.1f);
    scene_.DestroyImmediate(&manager.gameObject());
    EXPECT_FALSE(SoundManager::Instance);
}

TEST_F(SoundManagerTest, AnEffectStartsOnceItsClipHasLoadedAndEndsWithIt) {
    Make();
    manager_->PlaySe("b", 0, false, true, 1, 0);
    EXPECT_TRUE(Se(0).Busy());
    EXPECT_FALSE(Se(0).Playing);  // the load finishes at the next update
    EXPECT_TRUE(manager_->IsClipLoading("b"));
    EXPECT_TRUE(manager_->IsAnyClipLoading({"x", "b"}));
    Step(0.f);
    EXPECT_TRUE(Se(0).Playing);
    EXPECT_TRUE(Se(0).Source()->isPlaying());
    EXPECT_FALSE(manager_->IsAnyClipLoading(std::vector<std::string>{"b"}));
    EXPECT_EQ(References("b"), 1);
    for (int i = 0; i < 12; ++i) Step(0.05f);  // the 0.5 s clip has played, and the manager has seen it end
    EXPECT_FALSE(Se(0).Busy());
    EXPECT_EQ(References("b"), 0);
}

TEST_F(SoundManagerTest, TheFifthEffectTakesTheChannelExpectedToEndFirst) {
    Make();
    Preload({"a", "b", "c", "d", "e"});
    for (const char* name : {"a", "b", "c", "d"}) manager_->PlaySe(name, 0, false, true, 1, 0);
    EXPECT_EQ(Se(1).EstimatedEndTime, kStart.AddSeconds(0.5));  // the engine's clock + the clip's length
    manager_->PlaySe("e", 0, false, true, 1, 0);
    EXPECT_THAT(SeNames(), ElementsAre("a", "e", "c", "d"));
    EXPECT_EQ(References("b"), 0);
}

TEST_F(SoundManagerTest, AmongEqualEndsTheFirstChannelIsTaken) {
    Make();
    // Still loading, every clip counts as ending now.
    for (const char* name : {"a", "b", "c", "d", "e"}) manager_->PlaySe(name, 0, false, true, 1, 0);
    EXPECT_THAT(SeNames(), ElementsAre("e", "b", "c", "d"));
}

TEST_F(SoundManagerTest, WithEveryChannelLoopingANewEffectIsDropped) {
    Make();
    for (const char* name : {"a", "b", "c", "d"}) manager_->PlaySe(name, 0, true, true, 1, 0);
    Step(0.f);
    EXPECT_EQ(Se(0).EstimatedEndTime, Channel::MaxDate());
    manager_->PlaySe("e", 0, false, true, 1, 0);
    EXPECT_THAT(SeNames(), ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(manager_->GetClipManager()->Find("e"), nullptr);  // not even loaded

    manager_->StopAllLoopSe();
    EXPECT_THAT(SeNames(), ElementsAre("-", "-", "-", "-"));
}

TEST_F(SoundManagerTest, StopSameRestartsAnEffectOnItsOwnChannel) {
    Make();
    Preload({"a"});
    manager_->PlaySe("c", 0, false, true, 1, 0);
    manager_->PlaySe("a", 0, false, true, 1, 0);
    Step(0.5f);
    const float before = Se(1).Source()->time();
    manager_->PlaySe("a", 0, false, true, 1, 0);  // stops the playing one and starts it again
    EXPECT_THAT(SeNames(), ElementsAre("c", "a", "-", "-"));
    EXPECT_GT(before, 0.f);
    EXPECT_EQ(Se(1).Source()->time(), 0.f);
    EXPECT_EQ(References("a"), 1);

    manager_->PlaySe("a", 0, false, false, 1, 0);  // without stopSame the sounds layer
    EXPECT_THAT(SeNames(), ElementsAre("c", "a", "a", "-"));
    EXPECT_EQ(References("a"), 2);
}

TEST_F(SoundManagerTest, AChannelReleasesItsClipExactlyOnce) {
    Make([](SoundManager& m) { m.clipCacheSize = 0; });  // any unreferenced clip goes at once
    Preload({"b"});
    manager_->PlaySe("b", 0, false, false, 1, 0);
    manager_->PlaySe("b", 0, false, false, 1, 1.f);  // the same clip, held by a second channel
    EXPECT_EQ(References("b"), 2);
    for (int i = 0; i < 12; ++i) Step(0.05f);  // the first has ended and stopped itself
    EXPECT_FALSE(Se(0).Busy());
    manager_->PlaySe("d", 0, false, true, 1, 0);  // the ended channel is stopped again as it is taken
    manager_->StopAllLoopSe();
    Step(0.f);
    EXPECT_EQ(References("b"), 1);  // it let go once, however often it is stopped
    ASSERT_NE(manager_->GetClipManager()->Find("b"), nullptr);
    for (int i = 0; i < 12; ++i) Step(0.05f);
    EXPECT_TRUE(Se(1).Playing);
    manager_->StopAllSe();
    manager_->StopAllSe();
    Step(0.f);
    EXPECT_EQ(manager_->GetClipManager()->Find("b"), nullptr);
}

// [SECTION] Waiting, delays and fades

TEST_F(SoundManagerTest, AnEffectWaitingForItsClipStartsWhenTheLoadCompletes) {
    Make([](SoundManager& m) { m.seChannelCount = 1; });
    loader_->holdLoads = true;
    manager_->PlaySe("a", 0, false, true, 1, 0);
    Step(0.1f);
    Step(0.1f);
    EXPECT_FALSE(Se(0).Playing);
    loader_->Finish("a");
    Step(0.1f);
    EXPECT_TRUE(Se(0).Playing);

    // Taken meanwhile: the waiting effect never starts.
    manager_->PlaySe("c", 0, false, true, 1, 0);
    manager_->PlaySe("d", 0, false, true, 1, 0);
    loader_->Finish("c");
    Step(0.1f);
    EXPECT_THAT(SeNames(), ElementsAre("d"));
    EXPECT_FALSE(Se(0).Playing);
    EXPECT_EQ(References("c"), 0);
}

TEST_F(SoundManagerTest, ADelayedEffectStartsAtTheThirdUpdate) {
    Make();
    Preload({"a"});
    manager_->PlaySe("a", 0, false, true, 1, 0.1f);
    std::vector<bool> playing;
    for (int i = 0; i < 4; ++i) {
        Step(0.05f);
        playing.push_back(Se(0).Playing);
    }
    EXPECT_THAT(playing, ElementsAre(false, false, true, true));
}

TEST_F(SoundManagerTest, AFadeOutLowersTheLevelToSilenceThenStops) {
    Make();
    Preload({"c"});
    manager_->PlaySe("c", 0, true, true, 1, 0);
    Step(0.f);
    EXPECT_FLOAT_EQ(SourceVolume(Se(0)), 1.f);
    manager_->StopSe("c", 1.f);  // -80 dB per second
    Step(0.5f);
    EXPECT_FLOAT_EQ(Se(0).FadedVolume(), -40.f);
    EXPECT_NEAR(SourceVolume(Se(0)), 0.01f, 1e-6f);
    EXPECT_TRUE(Se(0).Playing);
    Step(0.5f);
    EXPECT_FALSE(Se(0).Busy());
    EXPECT_FALSE(Se(0).Source()->isPlaying());
}

TEST_F(SoundManagerTest, AFadeOfNoLengthStopsAtTheNextUpdate) {
    struct Case {
        const char* what;
        float duration;
        bool delayed;
    };
    for (const Case& c : {Case{"zero", 0.f, false}, Case{"negative", -1.f, false}, Case{"NaN", NAN, false},
                          Case{"waiting to start", 0.f, true}}) {
        SCOPED_TRACE(c.what);
        Make();
        Preload({"c"});
        manager_->PlaySe("c", 0, true, true, 1, c.delayed ? 0.5f : 0.f);
        Step(0.f);
        manager_->StopSe("c", c.duration);
        EXPECT_TRUE(Se(0).Busy());  // not before the update
        Step(0.f);
        EXPECT_FALSE(Se(0).Busy());
        EXPECT_FALSE(Se(0).Source()->isPlaying());
        EXPECT_TRUE(std::isfinite(Se(0).FadedVolume()));
        EXPECT_TRUE(std::isfinite(SourceVolume(Se(0))));
        EXPECT_EQ(References("c"), 0);
        for (int i = 0; i < 3; ++i) Step(0.1f);
        EXPECT_FALSE(Se(0).Playing);  // the delayed one never starts either
        scene_.DestroyImmediate(&manager_->gameObject());
    }
}

// [SECTION] Mute and levels

TEST_F(SoundManagerTest, MuteRefusesNewSoundsAndLeavesPlayingOnes) {
    Make();
    Preload({"a"});
    manager_->PlaySe("a", 0, true, true, 1, 0);
    manager_->setMuted(true);
    EXPECT_TRUE(manager_->Muted());
    manager_->PlaySe("b", 0, false, true, 1, 0);
    manager_->PlayBgm("bgm1", 0, true, 0, 0, 0, false);
    Step(0.1f);
    EXPECT_THAT(SeNames(), ElementsAre("a", "-", "-", "-"));
    EXPECT_TRUE(Se(0).Playing);
    EXPECT_FALSE(manager_->BgmName());
    manager_->setMuted(false);
    manager_->PlaySe("b", 0, false, true, 1, 0);
    EXPECT_THAT(SeNames(), ElementsAre("a", "b", "-", "-"));
}

TEST_F(SoundManagerTest, RequestsAtOrBelowSilenceAreRefused) {
    struct Case {
        float master, se, volume;
        bool plays;
    };
    for (const Case& c : {Case{0, 0, -80, false}, Case{0, 0, -79.9f, true}, Case{-50, 0, -30, false},
                          Case{-40, -20, -10, true}, Case{0, -90, 0, false}, Case{0, 0, NAN, false}}) {
        SCOPED_TRACE(fmt::format("master {} se {} volume {}", c.master, c.se, c.volume));
        Make([&](SoundManager& m) {
            m.masterVolume = c.master;
            m.seVolume = c.se;
        });
        manager_->PlaySe("a", c.volume, false, true, 1, 0);
        EXPECT_EQ(Se(0).Busy(), c.plays);
        scene_.DestroyImmediate(&manager_->gameObject());
    }
}

TEST_F(SoundManagerTest, LevelsReachTheSourceAsLinearGains) {
    Make([](SoundManager& m) { m.seVolume = -6.0206f; });
    Preload({"a"});
    manager_->PlaySe("a", -13.9794f, false, true, 1, 0);
    Step(0.f);
    EXPECT_NEAR(SourceVolume(Se(0)), 0.1f, 1e-5f);  // -20 dB in all
    EXPECT_FLOAT_EQ(Se(0).BaseVolume, -13.9794f);
    manager_->setMasterVolume(6.0206f);  // applied to what plays at the next update
    Step(0.f);
    EXPECT_NEAR(SourceVolume(Se(0)), 0.2f, 1e-5f);
    EXPECT_NEAR(Se(0).Volume, -13.9794f, 1e-4f);
}

TEST(DecibelTest, ConvertsBothWays) {
    struct Case {
        float linear, decibel;
    };
    for (const Case& c :
         {Case{1.f, 0.f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.f}, Case{1e-4f, -80.f}, Case{2.f, 6.0206f}}) {
        EXPECT_NEAR(Decibel::ToDecibel(c.linear), c.decibel, 1e-3f) << c.linear;
        EXPECT_NEAR(Decibel::FromDecibel(c.decibel), c.linear, c.linear * 1e-4f) << c.decibel;
    }
    for (float none : {0.f, -1.f, NAN}) EXPECT_EQ(Decibel::ToDecibel(none), -3.4028235e38f) << none;
}

// [SECTION] Music

TEST_F(SoundManagerTest, MusicAlternatesChannelsWithFadesAndOverlap) {
    Make();
    manager_->PlayBgm("bgm1", 0, true, 1.f, 0.f, 0.f, false);
    EXPECT_EQ(manager_->NextBgmChannelIndex(), 1);
    Step(0.f);
    EXPECT_TRUE(Bgm(0).Playing);
    EXPECT_TRUE(manager_->BgmLooping());
    EXPECT_EQ(manager_->BgmName(), "bgm1");
    Step(0.f);  // bgm2 loads meanwhile below; keep the steps explicit

    // Fade out over 1 s; the next piece starts 0.25 s before the end of that fade and fades in over 1 s.
    manager_->PlayBgm("bgm2", -10.f, false, 1.f, 1.f, 0.25f, false);
    EXPECT_EQ(manager_->BgmName(), "bgm2");
    EXPECT_EQ(manager_->NextBgmChannelIndex(), 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(Bgm(0).FadedVolume(), -20.f);
    EXPECT_FALSE(Bgm(1).Playing);
    Step(0.5f);
    EXPECT_FALSE(Bgm(1).Playing);  // 0.75 s of delay were asked for; the start update has come
    Step(0.f);
    EXPECT_TRUE(Bgm(1).Playing);
    EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), -80.f);
    Step(0.25f);
    EXPECT_FALSE(Bgm(0).Busy());                    // faded to silence
    EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), -62.5f);  // 70 dB per second
    Step(1.f);
    EXPECT_FLOAT_EQ(Bgm(1).FadedVolume(), -10.f);  // the fade-in ends at the requested level
    EXPECT_TRUE(manager_->BgmPlaying());
    EXPECT_FALSE(manager_->BgmLooping());

    manager_->PlayBgm("bgm2", 0, false, 1.f, 0.f, 0.f, true);  // the same piece: ignored
    EXPECT_EQ(manager_->NextBgmChannelIndex(), 0);
    manager_->StopBgm(0.f);
    Step(0.f);
    EXPECT_FALSE(manager_->BgmPlaying());
}

TEST_F(SoundManagerTest, ReservedMusicStartsWhenTheCurrentPieceEnds) {
    Make();
    manager_->PlayBgm("bgm1", 0, false, 0.f, 0.f, 0.f, false);
    Step(0.f);
    Step(1.f);
    manager_->ReserveBgm("bgm2", 0, true, 0.f, false);
    EXPECT_TRUE(manager_->BgmReserved());
    EXPECT_TRUE(Bgm(1).Paused());
    float waited = 0.f;
    while (manager_->BgmReserved() && waited < 10.f) {
        EXPECT_TRUE(Bgm(0).Playing);  // not faded, not cut
        EXPECT_FALSE(Bgm(1).Playing);
        Step(0.1f);
        waited += 0.1f;
    }
    EXPECT_NEAR(waited, 3.f, 0.25f);  // the rest of the 4 s piece
    Step(0.f);
    EXPECT_TRUE(Bgm(1).Playing);
    EXPECT_EQ(manager_->BgmName(), "bgm2");
    EXPECT_TRUE(manager_->BgmLooping());
}

TEST_F(SoundManagerTest, StoppingWhileMusicIsReservedCancelsIt) {
    Make();
    manager_->PlayBgm("bgm1", 0, true, 0.f, 0.f, 0.f, false);
    Step(0.f);
    manager_->ReserveBgm("bgm2", 0, true, 0.f, false);
    manager_->StopAll(false);  // the held piece would never fade: it goes at once
    Step(0.f);
    EXPECT_FALSE(Bgm(1).Busy());
    EXPECT_EQ(References("bgm2"), 0);
    EXPECT_FALSE(manager_->BgmReserved());
}

// [SECTION] Clip loading

TEST_F(SoundManagerTest, FailedClipsAreDroppedWithOneExceptionLine) {
    Make();
    manager_->PlaySe("missing", 0, false, true, 1, 0);
    Step(0.f);
    EXPECT_FALSE(Se(0).Busy());
    EXPECT_EQ(References("missing"), 0);
    manager_->PlaySe("missing", 0, false, true, 1, 0);  // refused at the request
    Step(0.f);
    EXPECT_FALSE(Se(0).Busy());
    EXPECT_THAT(log_.Texts(easel::LogLevel::Exception), ElementsAre("can't load asset name=missing"));
}

TEST_F(SoundManagerTest, PlaysAShippedClipThroughTheEngineResources) {
    easel::AudioClipLoader::RegisterLoaders();
    easel::Resources resources(easel::Resources::DefaultRoots());
    easel::SceneObject* object = scene_.CreateObject("SoundManager");
    manager_ = object->AddComponent<SoundManager>();  // the engine's resources
    manager_->PlaySe("Sounds/Se/peel01", 0, false, true, 1, 0);
    for (int i = 0; i < 3 && !Se(0).Playing; ++i) Step(0.f);  // the frame completes the load first
    ASSERT_TRUE(Se(0).Playing);
    const float length = manager_->GetClipManager()->GetClipLength("Sounds/Se/peel01");
    EXPECT_NEAR(length, 0.45f, 0.02f);
    EXPECT_EQ(Se(0).Source()->clip()->path(), "Sounds/Se/peel01");
    EXPECT_EQ(log_.Count(easel::LogLevel::Exception), 0);
}

}  // namespace
}  // namespace Varnek
