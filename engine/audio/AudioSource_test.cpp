// Index of this file:
// [SECTION] Fixture
// [SECTION] Playing and ending
// [SECTION] Stop, restart and pause
// [SECTION] Activation and destruction
// [SECTION] Clips that cannot play yet
// [SECTION] Settings, seeking and clip changes
// [SECTION] Voices and backends

#include "engine/audio/AudioSource.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

constexpr double kFrame = 1.0 / 60;
// Positions are summed as doubles but time() returns a float, so values that come from adding
// frames are compared within this margin.
constexpr float kTimeTolerance = 1e-5f;

// [SECTION] Fixture

class AudioSourceTest : public ::testing::Test {
protected:
    // The members, app_ included, are built before this body runs. Audio takes ownership of the
    // backend, so the raw pointer is fetched before the move. A test that calls SetBackend again
    // must not use backend_ afterwards.
    AudioSourceTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        backend_ = backend.get();
        Audio::SetBackend(std::move(backend));
    }
    // Time is global state, so it is reset to keep one test's frames from reaching the next.
    ~AudioSourceTest() override { Time::Reset(); }

    // Silence is enough here, since the null backend works from a clip's length and never reads
    // its samples.
    AudioSource* MakeSource(float seconds = 0.5f, Transform* parent = nullptr) {
        SceneObject* object = scene_.CreateObject("Speaker", parent);
        auto* source = object->AddComponent<AudioSource>();
        source->setClip(AudioClip::Silent("Tone", seconds));
        return source;
    }

    // Frames at 60 fps of the App's loop (the audio update after LateUpdate).
    void Frames(int count) { app_.Frames(count); }

    // Runs frames while the source plays; returns how many passed before it stopped (at most `limit`).
    int FramesUntilStopped(const AudioSource& source, int limit = 1000) {
        // The limit keeps a source that never ends, such as a looping one, from hanging the test;
        // the result is then the limit itself.
        int frames = 0;
        while (source.isPlaying() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // Declared first, so it captures messages from the building of app_ through to its teardown.
    LogCapture log_;
    testing::TestApp app_;
    // Refers into app_, so it has to stay declared after it.
    Scene& scene_ = app_.app().scene();
    NullAudioBackend* backend_ = nullptr;
};

// [SECTION] Playing and ending

TEST_F(AudioSourceTest, IsPlayingRightAfterPlayAndTimeMovesAtTheNextUpdate) {
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Play sets the voice's state at once, but only an audio update moves its position.
    EXPECT_EQ(source->time(), 0.f);

    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), 0.f);
    EXPECT_NEAR(source->time(), kFrame, kTimeTolerance);
}

TEST_F(AudioSourceTest, NonLoopingClipEndsOnTheFrameItsLengthHasBeenPlayed) {
    struct Case {
        float seconds;
        float pitch;
        int endFrame;  // the first frame after which the source no longer plays
    };
    // The end frame is seconds × 60 / pitch, rounded up: 0.51 × 60 = 30.6 gives 31, and 1 × 60 /
    // 0.5 gives 120.
    const Case cases[] = {
        {0.5f, 1.f, 30},   // 30 × 1/60 s = 0.5 s exactly
        {0.51f, 1.f, 31},  // 30.6 frames: not one frame early
        {0.25f, 1.f, 15},  // a quarter second
        {0.5f, 2.f, 15},   // pitch 2 plays it in half the time
        {1.f, 0.5f, 120},  // pitch 0.5 in twice the time
        {0.f, 1.f, 1},     // an empty clip still reads as playing until the next update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at pitch " << c.pitch);
        AudioSource* source = MakeSource(c.seconds);
        source->setPitch(c.pitch);
        source->Play();
        // Checking on both sides of the last frame pins the end exactly. For the empty clip this
        // runs 0 frames, so playing is checked before any update.
        Frames(c.endFrame - 1);
        EXPECT_TRUE(source->isPlaying());
        Frames(1);
        EXPECT_FALSE(source->isPlaying());
        // Once the voice has stopped, time() falls back to the next start, which Play reset to 0.
        EXPECT_EQ(source->time(), 0.f);
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndEndsOnceLoopIsTurnedOff) {
    AudioSource* source = MakeSource(0.5f);
    source->setLoop(true);
    source->Play();
    // 45 frames are 0.75 s, one and a half passes, so the wrap at frame 30 lies inside the loop.
    // There the position snaps to 0 instead of resting a rounding error below the end, which as a
    // float could read 0.5.
    for (int frame = 1; frame <= 45; ++frame) {
        Frames(1);
        ASSERT_TRUE(source->isPlaying()) << "frame " << frame;
        ASSERT_LT(source->time(), 0.5f) << "frame " << frame;
    }
    EXPECT_NEAR(source->time(), 0.25f, kTimeTolerance);  // 0.75 s into a 0.5 s loop

    // The change reaches the live voice without moving it: from 0.25 s, 15 more frames reach the
    // end at 0.5 s.
    source->setLoop(false);
    EXPECT_EQ(FramesUntilStopped(*source), 15);  // plays out the rest of the clip
}

// [SECTION] Stop, restart and pause

TEST_F(AudioSourceTest, StopEndsPlaybackAndRewinds) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(10);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // One more update shows that a stopped voice is no longer advanced.
    Frames(1);
    EXPECT_EQ(source->time(), 0.f);
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromZero) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    Frames(20);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // A full 30 frames are needed again; had Play merely carried on from frame 20, 10 would have
    // been enough.
    EXPECT_EQ(FramesUntilStopped(*source), 30);
    EXPECT_EQ(backend_->voiceCount(), 1u);  // the same voice, reused
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseCarriesOn) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    Frames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float held = source->time();
    EXPECT_NEAR(held, 10 * kFrame, kTimeTolerance);
    // A full second goes by, twice the clip's length, so a pause that let the position run would
    // end the clip here.
    Frames(60);
    // Exact equality holds because updates skip paused voices and leave the position untouched.
    EXPECT_EQ(source->time(), held);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilStopped(*source), 20);  // the 20 frames that were left
}

TEST_F(AudioSourceTest, PlayOrStopWhilePausedStartsOverOrEnds) {
    AudioSource* restarted = MakeSource();
    restarted->Play();
    Frames(10);
    restarted->Pause();
    restarted->Play();
    EXPECT_TRUE(restarted->isPlaying());
    EXPECT_EQ(restarted->time(), 0.f);

    AudioSource* stopped = MakeSource();
    stopped->Play();
    Frames(10);
    stopped->Pause();
    stopped->Stop();
    // Stop has replaced the paused state, and UnPause acts only on a paused voice, so nothing
    // starts again.
    stopped->UnPause();
    EXPECT_FALSE(stopped->isPlaying());
    EXPECT_EQ(stopped->time(), 0.f);
}

// [SECTION] Activation and destruction

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndEnablingDoesNotResume) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&, SceneObject& parent, bool on)> set;
    };
    // Playback must stop for all three ways a source can become inactive. In the parent case
    // neither the source nor its own object is switched off; the inactivity comes from above.
    const std::vector<Case> cases = {
        {"object", [](AudioSource& s, SceneObject&, bool on) { s.gameObject().SetActive(on); }},
        {"parent", [](AudioSource&, SceneObject& parent, bool on) { parent.SetActive(on); }},
        {"component", [](AudioSource& s, SceneObject&, bool on) { s.setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = scene_.CreateObject("Stage");
        AudioSource* source = MakeSource(0.5f, &parent->transform());
        source->Play();
        Frames(10);
        // Without this check the later expectations would also hold for a source that had never
        // started.
        ASSERT_TRUE(source->isPlaying());

        c.set(*source, *parent, false);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.f);
        c.set(*source, *parent, true);
        // A frame is run so that a resume put off until the next update would be caught as well.
        Frames(1);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.f);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryEnableFromZero) {
    // OnEnable looks at the clip and playOnAwake at the moment it runs. Setting both between
    // BeginBuild and EndBuild puts them in place before the first activation; set afterwards, they
    // would wait for the next enable.
    scene_.BeginBuild();
    SceneObject* object = scene_.CreateObject("Jingle");
    auto* source = object->AddComponent<AudioSource>();
    source->setClip(AudioClip::Silent("Tone", 0.5f));
    source->setPlayOnAwake(true);
    scene_.EndBuild(object);
    EXPECT_TRUE(source->isPlaying());

    // Moves the position away from 0, so that reading 0 after the re-enable proves a restart.
    Frames(10);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);

    AudioSource* quiet = MakeSource();  // playOnAwake is off by default
    quiet->gameObject().SetActive(false);
    quiet->gameObject().SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceReleasesItsVoice) {
    struct Case {
        const char* name;
        std::function<void(Scene&, AudioSource&, SceneObject& parent)> destroy;
    };
    // Covers destroying the component itself, its object or an ancestor, and both the queued and
    // the immediate call.
    const std::vector<Case> cases = {
        {"object", [](Scene& scene, AudioSource& s, SceneObject&) { scene.Destroy(&s.gameObject()); }},
        {"component", [](Scene& scene, AudioSource& s, SceneObject&) { scene.Destroy(&s); }},
        {"parent", [](Scene& scene, AudioSource&, SceneObject& parent) { scene.Destroy(&parent); }},
        {"immediately", [](Scene& scene, AudioSource& s, SceneObject&) { scene.DestroyImmediate(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = scene_.CreateObject("Stage");
        AudioSource* source = MakeSource(0.5f, &parent->transform());
        // On later rounds this also confirms that the previous case left no voice behind.
        EXPECT_EQ(backend_->voiceCount(), 0u);  // no voice until it plays
        source->Play();
        EXPECT_EQ(backend_->voiceCount(), 1u);
        // The raw pointers cannot be used once destroy has run. A Ref tests false when its target
        // is gone, so survival can be asked about afterwards.
        const Ref<AudioSource> ref(source);
        const Ref<SceneObject> stage(parent);

        c.destroy(scene_, *source, *parent);
        // Gives the queued Destroy calls a frame in which to take effect.
        Frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(backend_->voiceCount(), 0u);
        // Only the parent case has removed the stage already; the others leave it in the scene.
        if (stage) scene_.DestroyImmediate(stage.get());
    }
}

// [SECTION] Clips that cannot play yet

TEST_F(AudioSourceTest, PlayThatCannotStartWarnsAndDoesNothing) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> setUp;
        const char* warning;
    };
    // The last two cases hit the same check in Play, whose single message contains both words.
    const std::vector<Case> cases = {
        {"no clip", [](AudioSource& s) { s.setClip(nullptr); }, "without a clip"},
        {"unloaded clip", [](AudioSource& s) { s.setClip(std::make_shared<AudioClip>("Far")); }, "Unloaded"},
        {"failed clip", [](AudioSource& s) { s.setClip(AudioClip::Silent("Bad", -1.f)); }, "Failed"},
        {"inactive", [](AudioSource& s) { s.gameObject().SetActive(false); }, "inactive"},
        {"disabled", [](AudioSource& s) { s.setEnabled(false); }, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource();
        c.setUp(*source);
        // Cleared after setUp so that only messages from Play are counted.
        log_.Clear();
        source->Play();
        // The two counts together mean one warning in all, and that it is the expected one: Play
        // returns at the first check that fails.
        EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log_.Count(LogLevel::Warning, c.warning), 1);
        EXPECT_FALSE(source->isPlaying());
        // Play refuses before it reaches EnsureVoice, so a failed attempt does not use up a voice.
        EXPECT_EQ(backend_->voiceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, ClipStillLoadingPlaysOnceLoaded) {
    auto clip = std::make_shared<AudioClip>("Streamed");
    clip->BeginLoading();
    // A loading clip reports length 0, just like an empty one. The backend must look at the load
    // state first, or the voice would end at its first update.
    EXPECT_EQ(clip->length(), 0.f);
    AudioSource* source = MakeSource();
    source->setClip(clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);

    // 22050 mono samples at 44100 Hz make 0.5 s, or 30 frames: one is run on the next line and 29
    // remain to be counted.
    ASSERT_FALSE(clip->FinishLoading(std::vector<std::int16_t>(22050, 0), 1, 44100));
    Frames(1);
    EXPECT_NEAR(source->time(), kFrame, kTimeTolerance);
    EXPECT_EQ(FramesUntilStopped(*source), 29);  // the whole 0.5 s, counted from the load
}

TEST_F(AudioSourceTest, ClipThatFailsToLoadStopsTheSource) {
    auto clip = std::make_shared<AudioClip>("Broken");
    clip->BeginLoading();
    AudioSource* source = MakeSource();
    source->setClip(clip);
    source->Play();
    Frames(2);
    // Nothing tells the source directly; the backend finds the failed state when it next advances
    // the voice.
    clip->FailLoading("truncated file");
    // Drops what FailLoading itself logged, leaving only the messages of the update.
    log_.Clear();
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Broken"), 1);
}

// [SECTION] Settings, seeking and clip changes

TEST_F(AudioSourceTest, SettingsReachTheVoiceAndAreClamped) {
    AudioSource* source = MakeSource();
    // Set before the voice exists: the voice must start with them.
    source->setVolume(0.25f);
    source->setPitch(2.f);
    source->setLoop(true);
    source->Play();
    const auto voice = source->voice();
    EXPECT_EQ(backend_->volume(voice), 0.25f);
    EXPECT_EQ(backend_->pitch(voice), 2.f);
    EXPECT_TRUE(backend_->loop(voice));

    // The voice goes to 0 while the source still reports 0.25 and keeps playing; this is what sets
    // mute apart from volume 0 or Stop.
    source->setMute(true);
    EXPECT_EQ(backend_->volume(voice), 0.f);
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->isPlaying());
    source->setMute(false);
    EXPECT_EQ(backend_->volume(voice), 0.25f);

    struct Case {
        float given, volume, pitch;
    };
    // One given value goes to both setters to show their different ranges: 7 becomes volume 1 and
    // pitch 3, while 1.5 is cut for volume but kept for pitch.
    for (const Case c : {Case{1.5f, 1.f, 1.5f}, Case{-0.5f, 0.f, 0.f}, Case{7.f, 1.f, 3.f}}) {
        SCOPED_TRACE(c.given);
        source->setVolume(c.given);
        source->setPitch(c.given);
        EXPECT_EQ(source->volume(), c.volume);
        EXPECT_EQ(backend_->volume(voice), c.volume);
        EXPECT_EQ(source->pitch(), c.pitch);
        EXPECT_EQ(backend_->pitch(voice), c.pitch);
    }

    log_.Clear();
    // The values left by the last case, 1 and 3, must survive. An infinite pitch clamped to the
    // maximum would also read 3, so it is the warning count that shows the refusal.
    source->setVolume(std::nanf(""));
    source->setPitch(INFINITY);
    EXPECT_EQ(source->volume(), 1.f);
    EXPECT_EQ(source->pitch(), 3.f);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "refused"), 2);
}

TEST_F(AudioSourceTest, SetTimeSeeksOrChoosesWhereTheNextPlayStarts) {
    AudioSource* source = MakeSource(0.5f);
    source->setTime(0.25f);
    EXPECT_EQ(source->time(), 0.25f);
    source->Play();
    EXPECT_EQ(source->time(), 0.25f);
    // Half of the 0.5 s clip is left, which is 15 frames.
    EXPECT_EQ(FramesUntilStopped(*source), 15);

    source->Play();  // the chosen start was used once
    EXPECT_EQ(source->time(), 0.f);
    Frames(5);
    // The voice is playing, so this seeks it instead of setting the next start. From 0.4 s, 0.1 s
    // remains, or 6 frames.
    source->setTime(0.4f);
    EXPECT_NEAR(source->time(), 0.4f, kTimeTolerance);
    EXPECT_EQ(FramesUntilStopped(*source), 6);

    // The clip has ended by now, so these calls set the next start, clamped to the clip's length
    // above and to 0 below.
    source->setTime(10.f);
    EXPECT_EQ(source->time(), 0.5f);
    source->setTime(-1.f);
    EXPECT_EQ(source->time(), 0.f);
    log_.Clear();
    source->setTime(std::nanf(""));
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "refused"), 1);
}

TEST_F(AudioSourceTest, AssigningAnotherClipStops) {
    AudioSource* source = MakeSource();
    source->Play();
    // Compared by pointer, not by content: another silent clip of equal length would still stop
    // the source.
    source->setClip(source->clip());  // the same clip: no change
    EXPECT_TRUE(source->isPlaying());
    source->setClip(AudioClip::Silent("Other", 1.f));
    EXPECT_FALSE(source->isPlaying());
}

// [SECTION] Voices and backends

TEST_F(AudioSourceTest, SourcesHaveVoicesOfTheirOwnWithinTheBackendLimit) {
    // Room for a single voice. The two sources can exist side by side because a voice is asked for
    // only in Play.
    Audio::SetBackend(std::make_unique<NullAudioBackend>(1));
    AudioSource* first = MakeSource();
    AudioSource* second = MakeSource();
    first->Play();
    log_.Clear();
    second->Play();
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "no voice"), 1);

    // Destroying the first source gives its voice back, so the second can now get one without
    // being set up again.
    scene_.DestroyImmediate(&first->gameObject());
    second->Play();
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioSourceTest, ReplacingTheBackendStopsSourcesThatThenPlayOnTheNewOne) {
    AudioSource* source = MakeSource();
    source->Play();
    auto replacement = std::make_unique<NullAudioBackend>();
    // Fetched before the move, since the fixture's backend_ still points at the replaced backend.
    NullAudioBackend* next = replacement.get();
    Audio::SetBackend(std::move(replacement));
    // The source is not told of the change; its stored generation no longer matches, so it reads
    // as having no voice.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->voice(), AudioBackend::VoiceId::None);

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(next->voiceCount(), 1u);
    // Shows that the frame loop now updates the new backend.
    Frames(1);
    EXPECT_GT(source->time(), 0.f);
}

}  // namespace
}  // namespace easel
