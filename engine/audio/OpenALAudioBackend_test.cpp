#include "engine/audio/OpenALAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// OpenAL Soft reads its driver list once, at its first call: the null driver opens without a sound card.
// An ALSOFT_DRIVERS set from outside (CI) is kept.
const bool kNullDriver = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;  // one 60 fps frame of device time
constexpr double kFrame = 1.0 / 60;
constexpr double kSample = 1.0 / kRate;

// A mono sine at 441 Hz (a whole number of periods every 100 samples) of `amplitude`.
std::shared_ptr<AudioClip> Tone(double seconds, int amplitude = 16000) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * 441.0 * i / kRate)));
    return AudioClip::FromPcm("Tone", std::move(pcm), 1, kRate);
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// OpenAL Soft dithers its 16-bit output by a step or so.
bool Silent(const std::vector<std::int16_t>& samples) {
    return Peak(samples) <= 2;
}

// The device path, driven frame by frame: each frame mixes exactly one frame of sound on a loopback
// device, then runs the audio update, as the frame loop would after the device's mixer had run. What the
// device mixes trails its offset by about 1 ms (its filters), and gain changes ramp in over a mix, so the
// frame right after a change still carries the old sound: checks of the output skip it.
class OpenALAudioBackendTest : public ::testing::Test {
protected:
    OpenALAudioBackendTest() {
        auto opened = OpenALAudioBackend::OpenLoopback(kRate);
        if (!opened) {
            ADD_FAILURE() << opened.error().message;
            return;
        }
        backend_ = opened.value().get();
        Audio::SetBackend(std::move(opened).value());
    }
    ~OpenALAudioBackendTest() override {
        Audio::SetBackend(nullptr);
        Time::Reset();
    }

    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
        auto* source = scene_.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->setClip(std::move(clip));
        return source;
    }

    // Frames at 60 fps; returns what the device mixed during them (stereo, interleaved).
    std::vector<std::int16_t> Frames(int count) {
        std::vector<std::int16_t> mixed;
        for (int i = 0; i < count; ++i) {
            const std::vector<std::int16_t> frame = backend_->Render(kFrameSamples);
            mixed.insert(mixed.end(), frame.begin(), frame.end());
            app_.Frames(1);
        }
        return mixed;
    }

    int FramesUntilStopped(const AudioSource& source, int limit = 1000) {
        int frames = 0;
        while (source.isPlaying() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    LogCapture log_;
    testing::TestApp app_;  // 1/60 s a frame
    Scene& scene_ = app_.app().scene();
    OpenALAudioBackend* backend_ = nullptr;
};

TEST_F(OpenALAudioBackendTest, PlaysAtOnceReportsTheDevicePositionAndEndsOnTime) {
    ASSERT_TRUE(backend_);
    struct Case {
        float pitch;
        int frames;  // of a 0.5 s clip
    };
    for (const Case c : {Case{1.f, 30}, Case{2.f, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = MakeSource(Tone(0.5));
        source->setPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.f);

        const std::vector<std::int16_t> mixed = Frames(1);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), kFrame * c.pitch, kSample);
        EXPECT_GT(Peak(mixed), 4000);  // the device really played it
        Frames(5);
        EXPECT_NEAR(source->time(), 6 * kFrame * c.pitch, kSample);

        EXPECT_EQ(6 + FramesUntilStopped(*source), c.frames);
        EXPECT_EQ(source->time(), 0.f);
        Frames(1);
        EXPECT_TRUE(Silent(Frames(1)));
    }
}

TEST_F(OpenALAudioBackendTest, LoopingWrapsAndStopSilences) {
    ASSERT_TRUE(backend_);
    AudioSource* source = MakeSource(Tone(0.25));
    source->setLoop(true);
    source->Play();
    Frames(20);  // 1/3 s: once round and on
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 20 * kFrame - 0.25, kSample);
    EXPECT_GT(Peak(Frames(1)), 4000);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    Frames(1);
    EXPECT_TRUE(Silent(Frames(2)));
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(false);  // a loop turned off ends at the clip's end
    source->Play();
    source->setLoop(true);
    Frames(10);
    source->setLoop(false);
    EXPECT_EQ(FramesUntilStopped(*source), 5);
}

TEST_F(OpenALAudioBackendTest, GainIsLinearAndPauseHoldsThePosition) {
    ASSERT_TRUE(backend_);
    AudioSource* source = MakeSource(Tone(1.0));
    source->Play();
    const int full = Peak(Frames(3));
    source->setVolume(0.25f);
    Frames(2);
    EXPECT_NEAR(Peak(Frames(3)), full * 0.25, full * 0.02);
    source->setMute(true);
    Frames(2);
    EXPECT_TRUE(Silent(Frames(2)));
    EXPECT_TRUE(source->isPlaying());
    source->setMute(false);

    const float before = source->time();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Frames(1);
    EXPECT_TRUE(Silent(Frames(4)));
    EXPECT_EQ(source->time(), before);
    source->UnPause();
    Frames(1);
    EXPECT_NEAR(source->time(), before + kFrame, kSample);

    source->setPitch(0.f);  // holds the position without stopping
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), before + kFrame, kSample);
}

TEST_F(OpenALAudioBackendTest, SeekMovesTheDevice) {
    ASSERT_TRUE(backend_);
    AudioSource* source = MakeSource(Tone(0.5));
    source->setTime(0.25f);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(*source), 15);

    source->Play();
    Frames(3);
    source->setTime(0.4f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-6f);
    EXPECT_EQ(FramesUntilStopped(*source), 6);

    source->Play();
    source->setTime(10.f);  // to the end: over at the next update
    EXPECT_EQ(FramesUntilStopped(*source), 1);
}

TEST_F(OpenALAudioBackendTest, ClipsShareOneBufferReleasedOnlyOnceTheClipIsGone) {
    ASSERT_TRUE(backend_);
    auto clip = Tone(0.5);
    AudioSource* first = MakeSource(clip);
    AudioSource* second = MakeSource(clip);
    first->Play();
    second->Play();
    EXPECT_EQ(backend_->bufferCount(), 1u);

    // Only the sources hold the clip now: its buffer stays while they play it.
    second->Stop();
    first->setClip(nullptr);
    second->setClip(nullptr);
    AudioSource* holder = MakeSource(std::exchange(clip, nullptr));
    holder->Play();
    Frames(2);
    EXPECT_EQ(backend_->bufferCount(), 1u);
    EXPECT_GT(Peak(Frames(1)), 4000);

    FramesUntilStopped(*holder);
    holder->setClip(nullptr);  // the last holder lets go
    Frames(1);
    EXPECT_EQ(backend_->bufferCount(), 0u);

    auto other = Tone(0.1);  // a new clip never inherits a dead one's buffer
    MakeSource(other)->Play();
    EXPECT_EQ(backend_->bufferCount(), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(OpenALAudioBackendTest, ClipStillLoadingStartsOnceLoadedAndAFailedOneStops) {
    ASSERT_TRUE(backend_);
    auto clip = std::make_shared<AudioClip>("Streamed");
    clip->BeginLoading();
    AudioSource* source = MakeSource(clip);
    source->Play();
    EXPECT_TRUE(Silent(Frames(4)));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);

    const auto tone = Tone(0.5);
    ASSERT_FALSE(clip->FinishLoading({tone->pcm().begin(), tone->pcm().end()}, 1, kRate));
    Frames(1);
    EXPECT_NEAR(source->time(), kFrame, kSample);
    EXPECT_GT(Peak(Frames(1)), 4000);
    EXPECT_EQ(2 + FramesUntilStopped(*source), 31);  // the whole clip after the frame that found it loaded

    auto broken = std::make_shared<AudioClip>("Broken");
    broken->BeginLoading();
    AudioSource* other = MakeSource(broken);
    other->Play();
    Frames(1);
    broken->FailLoading("truncated file");
    log_.Clear();
    Frames(1);
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Broken"), 1);
}

TEST_F(OpenALAudioBackendTest, EmptyClipsEndAtTheFirstUpdateAndUnknownVoicesAreIgnored) {
    ASSERT_TRUE(backend_);
    for (const bool loop : {false, true}) {
        AudioSource* source = MakeSource(AudioClip::Silent("Nothing", 0.f));
        source->setLoop(loop);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(1);
        EXPECT_FALSE(source->isPlaying());
    }
    const auto unknown = static_cast<AudioBackend::VoiceId>(999);
    backend_->Play(unknown, Tone(0.1), 0);
    backend_->Seek(unknown, 1);
    backend_->DestroyVoice(unknown);
    EXPECT_EQ(backend_->state(unknown), AudioBackend::VoiceState::Stopped);
    EXPECT_EQ(backend_->position(unknown), 0.0);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The default device under ALSOFT_DRIVERS=null: it mixes on its own clock, in real time, so these checks
// hold whatever the device has mixed so far. Timing to the sample is checked on the loopback device above.
TEST(OpenALDeviceTest, OpensTheNullDeviceAndPlaysOnIt) {
    ASSERT_TRUE(kNullDriver);
    Time::Reset();
    LogCapture log;
    ASSERT_TRUE(Audio::OpenDefaultBackend());
    EXPECT_EQ(Audio::backend().name(), "OpenAL");
    EXPECT_EQ(log.Count(LogLevel::Info, "playing through OpenAL"), 1);
    {
        Scene scene;
        auto* source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->setClip(Tone(10.0));
        source->setLoop(true);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Audio::Update(static_cast<float>(kFrame));
        EXPECT_TRUE(source->isPlaying());
        EXPECT_GT(source->time(), 0.f);
        EXPECT_LT(source->time(), 1.f);
        source->Pause();
        EXPECT_FALSE(source->isPlaying());
        source->UnPause();
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
        Audio::Update(static_cast<float>(kFrame));
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.f);
    }
    Audio::SetBackend(nullptr);
    Time::Reset();
}

TEST(OpenALDeviceTest, NoDeviceKeepsTheNullBackendAndSaysSoOnce) {
    ASSERT_TRUE(kNullDriver);
    Audio::SetBackend(nullptr);
    LogCapture log;
    EXPECT_FALSE(OpenALAudioBackend::Open("No Such Device"));
    EXPECT_FALSE(Audio::OpenDefaultBackend("No Such Device"));
    EXPECT_FALSE(Audio::OpenDefaultBackend("No Such Device"));
    EXPECT_EQ(Audio::backend().name(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'No Such Device' does not open"), 1);
}

}  // namespace
}  // namespace easel
