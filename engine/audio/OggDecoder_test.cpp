/*
 * Runs OggDecoder::Decode on recorded tones and on damaged input. The good files must give the
 * exact channel count, rate and sample count, and a peak that proves sound came out. Most of the
 * bad inputs are made in memory by cutting, patching or extending the stereo fixture. They must
 * fail as Invalid with a message that fits the damage, which shows which check refused them.
 */
#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace easel {
namespace {

// Made with sox; see testdata/README.md.
std::string Fixture(const std::string& name) {
    const auto file = std::filesystem::path(__FILE__).parent_path() / "testdata" / name;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Peak(const DecodedAudio& audio) {
    int peak = 0;
    // Widened before abs, since -32768 has no positive counterpart in 16 bits.
    for (const std::int16_t s : audio.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(OggDecoderTest, DecodesLengthChannelsAndRate) {
    struct Case {
        const char* file;
        int channels, frequency;
        std::size_t frames;
    };
    for (const Case c :
         {Case{"tone_mono_22050.ogg", 1, 22050, 5512}, Case{"tone_stereo_44100.ogg", 2, 44100, 22050}}) {
        SCOPED_TRACE(c.file);
        const Result<DecodedAudio> decoded = OggDecoder::Decode(Fixture(c.file));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value().channels, c.channels);
        EXPECT_EQ(decoded.value().frequency, c.frequency);
        // Samples are interleaved, so 22050 stereo frames (half a second at 44100 Hz) make 44100
        // samples.
        EXPECT_EQ(decoded.value().samples.size(), c.frames * static_cast<std::size_t>(c.channels));
        EXPECT_GT(Peak(decoded.value()), 8000);  // the tone, not silence
    }
}

TEST(OggDecoderTest, TruncatedOrCorruptFilesFailCleanly) {
    const std::string good = Fixture("tone_stereo_44100.ogg");
    std::string badHeader = good;
    // The replacement has the same length, so the page walk still passes and stb_vorbis itself
    // must refuse the stream.
    badHeader.replace(badHeader.find("vorbis"), 6, "vorbiz");  // the identification header's magic
    // A comment count far beyond the header's size (stb_vorbis would trust it).
    std::string lyingComments = good;
    const std::size_t vendor = lyingComments.find("\x03vorbis") + 7;
    const auto vendorLength = static_cast<unsigned char>(lyingComments[vendor]);  // short: one byte does
    // Little-endian 0x7fffffff: CommentHeaderFits runs out of packet long before that many
    // comments.
    lyingComments.replace(vendor + 4 + vendorLength, 4, "\xff\xff\xff\x7f");
    // At least 27 bytes, a full page header; a shorter tail would be reported as truncated
    // instead.
    const std::string junkAfter = good + std::string(40, 'j');
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    // Empty input walks no page, so it fails for want of an end-of-stream flag. The page-boundary
    // cut leaves only whole pages and fails the same way.
    const std::vector<Case> cases = {
        {"empty", "", "truncated"},
        {"another format", "RIFF" + std::string(60, '\0'), "not an Ogg file"},
        {"cut mid-page", good.substr(0, good.size() / 2), "truncated"},
        {"one byte short", good.substr(0, good.size() - 1), "truncated"},
        {"cut at a page boundary", good.substr(0, good.find("OggS", 100)), "end-of-stream"},
        {"bad vorbis header", badHeader, "not a Vorbis stream"},
        {"junk after the end", junkAfter, "corrupt"},
        {"lying comment count", lyingComments, "comment header is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<DecodedAudio> decoded = OggDecoder::Decode(c.file);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Error::Kind::Invalid);
        EXPECT_NE(decoded.error().message.find(c.message), std::string::npos) << decoded.error().message;
    }
}

}  // namespace
}  // namespace easel
