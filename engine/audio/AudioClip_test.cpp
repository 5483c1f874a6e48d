/*
 * Checks the rules an AudioClip keeps from creation to its final state. Some tests build finished
 * clips through the FromPcm and Silent factories, others step a clip by hand through BeginLoading,
 * FinishLoading and FailLoading. Refused input is expected to show up in the clip's state and in
 * the log rather than as an exception, so LogCapture counts the messages.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace easel {
namespace {

using LoadState = AudioClip::LoadState;

TEST(AudioClipTest, PcmGivesLengthFromFramesAndRate) {
    // One second of stereo at 22050 Hz: 44100 interleaved samples, 22050 frames.
    const auto clip = AudioClip::FromPcm("Chime", std::vector<std::int16_t>(44100, 7), 2, 22050);
    EXPECT_EQ(clip->name(), "Chime");
    EXPECT_EQ(clip->loadState(), LoadState::Loaded);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(clip->length(), 1.f);
    EXPECT_EQ(clip->pcm().size(), 44100u);
    EXPECT_EQ(clip->pcm()[0], 7);
}

// The clip is mono, so 22050 samples in 0.5 s mean a rate of 44100 Hz. Zero seconds is a valid
// length, unlike the negative one refused below.
TEST(AudioClipTest, SilentClipLastsTheGivenTime) {
    const auto clip = AudioClip::Silent("Rest", 0.5f);
    EXPECT_EQ(clip->loadState(), LoadState::Loaded);
    EXPECT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(AudioClip::Silent("Empty", 0.f)->length(), 0.f);
}

TEST(AudioClipTest, BadInputGivesAFailedClipAndAnError) {
    struct Case {
        const char* name;
        std::size_t sampleCount;
        int channels, frequency;
    };
    // Each row breaks one rule only: 90 samples divide evenly by 9 channels, so the channel count
    // alone is at fault, while 101 samples cannot fill whole stereo frames. The rates 999 and
    // 384001 are both refused.
    const Case cases[] = {
        {"no channels", 100, 0, 44100},
        {"too many channels", 90, 9, 44100},
        {"no rate", 100, 1, 0},
        {"rate below the floor", 100, 1, 999},
        {"rate above the ceiling", 100, 1, 384001},
        {"half a stereo frame", 101, 2, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto clip =
            AudioClip::FromPcm("Noise", std::vector<std::int16_t>(c.sampleCount), c.channels, c.frequency);
        EXPECT_EQ(clip->loadState(), LoadState::Failed);
        EXPECT_EQ(clip->length(), 0.f);
        EXPECT_TRUE(clip->pcm().empty());
        EXPECT_EQ(log.Count(LogLevel::Error, "'Noise' failed to load"), 1);
    }
    // NaN needs its own entry because it compares false with both ends of a range.
    for (const float seconds : {-1.f, std::nanf(""), INFINITY, AudioClip::kMaxSilentSeconds + 1}) {
        SCOPED_TRACE(seconds);
        LogCapture log;
        EXPECT_EQ(AudioClip::Silent("Hush", seconds)->loadState(), LoadState::Failed);
        EXPECT_EQ(log.Count(LogLevel::Error, "'Hush' failed to load"), 1);
    }
}

TEST(AudioClipTest, LoadingStepsAndALoadedClipNeverChanges) {
    AudioClip clip("Voice");
    EXPECT_EQ(clip.loadState(), LoadState::Unloaded);
    clip.BeginLoading();
    EXPECT_EQ(clip.loadState(), LoadState::Loading);
    EXPECT_EQ(clip.length(), 0.f);
    EXPECT_EQ(clip.samples(), 0);

    // FinishLoading returns a MaybeError, so false means success. 4410 mono samples at 44100 Hz
    // last 0.1 s.
    EXPECT_FALSE(clip.FinishLoading(std::vector<std::int16_t>(4410), 1, 44100));
    EXPECT_EQ(clip.loadState(), LoadState::Loaded);
    EXPECT_FLOAT_EQ(clip.length(), 0.1f);

    // Three late calls follow, but two log lines are expected: FinishLoading hands its error back
    // to the caller instead. The count of 4410 samples shows that the second buffer was not taken.
    LogCapture log;
    const MaybeError again = clip.FinishLoading(std::vector<std::int16_t>(44100), 1, 44100);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, Error::Kind::Invalid);
    clip.FailLoading("late failure");
    clip.BeginLoading();
    EXPECT_EQ(clip.loadState(), LoadState::Loaded);
    EXPECT_EQ(clip.samples(), 4410);
    EXPECT_EQ(log.Count(LogLevel::Error, "already loaded"), 2);
}

// Failed is not final as Loaded is: BeginLoading takes the clip back to Loading, after which it
// can finish normally.
TEST(AudioClipTest, FailedLoadCanBeRetried) {
    AudioClip clip("Retry");
    clip.BeginLoading();
    {
        LogCapture log;
        clip.FailLoading("file busy");
        EXPECT_EQ(log.Count(LogLevel::Error, "file busy"), 1);
    }
    EXPECT_EQ(clip.loadState(), LoadState::Failed);
    clip.BeginLoading();
    EXPECT_EQ(clip.loadState(), LoadState::Loading);
    EXPECT_FALSE(clip.FinishLoading(std::vector<std::int16_t>(441), 1, 44100));
    EXPECT_EQ(clip.loadState(), LoadState::Loaded);
}

}  // namespace
}  // namespace easel
