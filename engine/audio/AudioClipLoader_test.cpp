/*
 * Loads sound files through Resources as a game would, from a temporary directory that stands in
 * for the assets. Each test writes its files there, either WAV bytes built in code or Ogg fixtures
 * read from testdata, then loads them by path without the extension. The cases cover good files,
 * damaged ones and asynchronous loads. The log is captured throughout, since a bad file shows up
 * as a Failed clip plus an error line and not as a null result.
 */
#include "engine/audio/AudioClipLoader.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace easel {
namespace {

namespace fs = std::filesystem;
using LoadState = AudioClip::LoadState;

// A mono 16-bit WAV of `frames` silent samples at 8000 Hz.
std::string SilentWav(std::uint32_t frames) {
    // Writes the low `bytes` bytes of `v`, lowest first, as WAV requires: 8000 (0x1F40) in four
    // bytes becomes 40 1F 00 00.
    const auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte head. It is 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's head, then 2 per frame: 4036 for 2000 frames.
    put(out, 36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);      // PCM
    put(out, 1, 2);      // mono
    put(out, 8000, 4);   // rate
    put(out, 16000, 4);  // bytes per second
    put(out, 2, 2);      // block size
    put(out, 16, 2);     // bits
    out += "data";
    put(out, frames * 2, 4);
    return out + std::string(frames * 2, '\0');
}

std::string ReadFixture(const std::string& name) {
    // Found relative to this source file, so the working directory does not matter. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(fs::path(__FILE__).parent_path() / "testdata" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioClipLoaderTest : public ::testing::Test {
protected:
    AudioClipLoaderTest()
        : root_(fs::temp_directory_path() /
                fmt::format("easel-clips-{}-{}",
                            ::testing::UnitTest::GetInstance()->current_test_info()->name(), ::getpid())),
          resources_({root_}) {
        AudioClipLoader::RegisterLoaders();
    }
    ~AudioClipLoaderTest() override {
        std::error_code ec;
        // The error_code form does not throw on a filesystem error, which matters in a destructor;
        // a directory that was never made is no problem either.
        fs::remove_all(root_, ec);
    }

    void Write(const std::string& relative, const std::string& bytes) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    // Must stay declared above resources_, which is constructed from it; members are initialised
    // in declaration order.
    fs::path root_;
    Resources resources_;
    LogCapture log_;
};

TEST_F(AudioClipLoaderTest, LoadFindsOggAndWavClipsByPath) {
    Write("Sounds/Se/8Exactly! 2.ogg", ReadFixture("tone_stereo_44100.ogg"));
    Write("Sounds/Se/Click.wav", SilentWav(2000));
    EXPECT_EQ(Resources::TypeNameOfExtension("ogg"), "AudioClip");
    EXPECT_EQ(Resources::TypeNameOfExtension("wav"), "AudioClip");

    const auto exactly = Resources::Load<AudioClip>("Sounds/Se/8Exactly! 2");
    ASSERT_TRUE(exactly);
    EXPECT_EQ(exactly->loadState(), LoadState::Loaded);
    EXPECT_EQ(exactly->name(), "8Exactly! 2");
    EXPECT_EQ(exactly->path(), "Sounds/Se/8Exactly! 2");
    EXPECT_EQ(exactly->typeName(), "AudioClip");
    EXPECT_EQ(exactly->channels(), 2);
    EXPECT_EQ(exactly->frequency(), 44100);
    EXPECT_FLOAT_EQ(exactly->length(), 0.5f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Se/8Exactly! 2"), exactly);  // cached

    const auto click = Resources::Load<AudioClip>("Sounds/Se/Click");
    ASSERT_TRUE(click);
    // 2000 frames at 8000 Hz.
    EXPECT_FLOAT_EQ(click->length(), 0.25f);
    EXPECT_EQ(Resources::LoadAll<AudioClip>("Sounds/Se").size(), 2u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(AudioClipLoaderTest, BadFilesGiveFailedClipsAndOneErrorNamingTheFile) {
    std::string truncatedOgg = ReadFixture("tone_mono_22050.ogg");
    // Two thirds of the file keeps its beginning, so it is still recognised as Ogg and fails as
    // truncated.
    truncatedOgg.resize(truncatedOgg.size() * 2 / 3);
    std::string truncatedWav = SilentWav(100);
    // The header still promises 200 bytes of data, but only 190 are left.
    truncatedWav.resize(truncatedWav.size() - 10);
    struct Case {
        const char* path;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"Sounds/Cut.ogg", truncatedOgg, "truncated"},
        {"Sounds/Noise.ogg", std::string(300, 'x'), "not an Ogg file"},
        {"Sounds/Short.wav", truncatedWav, "truncated"},
        {"Sounds/Text.wav", "hello", "not a WAV file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Write(c.path, c.bytes);
        // Drops the previous case's error, so the counts below belong to this file alone.
        log_.Clear();
        const std::string path = std::string(c.path).substr(0, std::string(c.path).rfind('.'));
        const auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->loadState(), LoadState::Failed);
        EXPECT_EQ(clip->length(), 0.f);
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, c.path), 1);
        // With one error in total, the three counts together prove that the same line holds both
        // the file name and the reason.
        EXPECT_EQ(log_.Count(LogLevel::Error, c.reason), 1);
        Resources::Unload(path);
    }
}

TEST_F(AudioClipLoaderTest, AsyncLoadCompletesAtTheNextUpdateWithItsLength) {
    Write("Sounds/Se/7Great job.ogg", ReadFixture("tone_mono_22050.ogg"));
    const auto typed = Resources::LoadAsync<AudioClip>("Sounds/Se/7Great job");
    const auto any = Resources::LoadAsync("Sounds/Se/7Great job");
    // Requests complete only in Resources::Update, so neither can be done yet, and the typed one
    // has no clip to give.
    EXPECT_FALSE(typed->isDone());
    EXPECT_FALSE(typed->as<AudioClip>());

    Resources::Update();
    ASSERT_TRUE(typed->isDone());
    const auto clip = typed->as<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->loadState(), LoadState::Loaded);
    // At 22050 Hz a quarter of a second is 5512.5 frames, so the length cannot be exact; half a
    // frame is about 0.00002 s, well within the tolerance.
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    EXPECT_EQ(any->typeName(), "AudioClip");
    // The typed and untyped requests for one path end with the same clip object, not two decoded
    // copies.
    EXPECT_EQ(any->as<AudioClip>(), clip);
}

}  // namespace
}  // namespace easel
