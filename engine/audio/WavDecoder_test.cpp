/*
 * Checks the decoder against WAV files built in memory, byte by byte. Samples and a Fmt
 * description become chunk strings, and Riff joins them behind a file header, so a case can state
 * just the field it bends. One test compares decoded audio with the samples that went in; the
 * other expects an Invalid error whose message contains a given phrase.
 */
#include "engine/audio/WavDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace easel {
namespace {

void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The declared size is separate from the body so that a case can give a false length. Padding
// follows the real body size, as the decoder expects of odd chunks.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declaredSize) {
    std::string out = id;
    PutU32(out, declaredSize);
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// Cases fill this by position, so the field order matters: {1, 2, 8000, 16, 2} is 16-bit stereo
// with a block size of 2. The defaults describe a valid mono file.
struct Fmt {
    unsigned tag = 1, channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    int blockAlign = -1;  // -1: the right one
    bool extensible = false;
};

std::string FmtChunk(const Fmt& f) {
    const unsigned align = f.blockAlign >= 0 ? static_cast<unsigned>(f.blockAlign) : f.channels * f.bits / 8;
    std::string body;
    PutU16(body, f.extensible ? 0xFFFE : f.tag);
    PutU16(body, f.channels);
    PutU32(body, f.rate);
    // Bytes per second, which the decoder does not read.
    PutU32(body, f.rate * align);
    PutU16(body, align);
    PutU16(body, f.bits);
    // The basic fields take 16 bytes and the next three 8 more, which puts the real tag at offset
    // 24, where ParseFormat looks for it.
    if (f.extensible) {
        PutU16(body, 22);      // extension size
        PutU16(body, f.bits);  // valid bits
        PutU32(body, 0);       // channel mask
        PutU16(body, f.tag);   // sub-format GUID, whose first two bytes are the format tag
        body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return Chunk("fmt ", body);
}

std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts the 4 bytes of "WAVE" plus the chunks, but not the 8 bytes before them.
    PutU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
    std::string out;
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (const std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

TEST(WavDecoderTest, DecodesPcmOfEveryAcceptedLayout) {
    struct Case {
        const char* name;
        std::string file;
        int channels, frequency;
        std::vector<std::int16_t> samples;
    };
    // Holds both ends of the 16-bit range and small negatives, which would show a sign or byte
    // order mistake.
    const std::vector<std::int16_t> stereo = {1, -1, 32767, -32768, 300, -300};
    // The 8-bit string passes its length of 4 explicitly, since it contains a zero byte that would
    // otherwise end it early. In the last case "abc" takes 4 bytes with its pad; without skipping
    // that byte the decoder would misread the data header.
    const std::vector<Case> cases = {
        {"16-bit stereo", Riff(FmtChunk({1, 2, 44100, 16}) + Chunk("data", Pcm16(stereo))), 2, 44100, stereo},
        // 8-bit is unsigned around 128.
        {"8-bit mono",
         Riff(FmtChunk({1, 1, 11025, 8}) + Chunk("data", std::string("\x80\xFF\x00\x81", 4))),
         1,
         11025,
         {0, 127 * 256, -128 * 256, 256}},
        {"extensible PCM",
         Riff(FmtChunk({1, 1, 22050, 16, -1, true}) + Chunk("data", Pcm16({5, 6}))),
         1,
         22050,
         {5, 6}},
        // Unknown chunks are skipped, odd ones with their pad byte; data may come before fmt.
        {"odd chunk and data first",
         Riff(Chunk("LIST", "abc") + Chunk("data", Pcm16({7, 8})) + FmtChunk({1, 1, 8000, 16})),
         1,
         8000,
         {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<DecodedAudio> decoded = WavDecoder::Decode(c.file);
        // ASSERT leaves the whole test at the first failure, so value() is not reached on an
        // error.
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(decoded.value().channels, c.channels);
        EXPECT_EQ(decoded.value().frequency, c.frequency);
        EXPECT_EQ(decoded.value().samples, c.samples);
    }
}

TEST(WavDecoderTest, RefusesWhatItCannotPlayWithAClearError) {
    const std::string data = Chunk("data", Pcm16({1, 2, 3, 4}));
    std::string truncated = Riff(FmtChunk({}) + Chunk("data", Pcm16({1, 2, 3, 4})));
    // Cuts 3 of the 8 sample bytes while the chunk header still declares 8.
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    // Some files break several rules, and the phrase shows which check must answer first: 32-bit
    // float is refused for its tag, not its width. The half frame is 3 samples, 6 bytes, against
    // 4-byte stereo frames.
    const std::vector<Case> cases = {
        {"empty", "", "not a WAV file"},
        {"another format", "OggS" + std::string(40, '\0'), "not a WAV file"},
        {"float samples", Riff(FmtChunk({3, 1, 8000, 32}) + data), "format tag 0x0003"},
        {"ADPCM", Riff(FmtChunk({2, 1, 8000, 4}) + data), "format tag 0x0002"},
        {"extensible float", Riff(FmtChunk({3, 1, 8000, 32, -1, true}) + data), "format tag 0x0003"},
        {"24-bit", Riff(FmtChunk({1, 1, 8000, 24}) + data), "24-bit samples"},
        {"three channels", Riff(FmtChunk({1, 3, 8000, 16}) + data), "3 channels"},
        {"no rate", Riff(FmtChunk({1, 1, 0, 16}) + data), "rate of 0 Hz"},
        {"wrong block size", Riff(FmtChunk({1, 2, 8000, 16, 2}) + data), "block size of 2"},
        {"short fmt", Riff(Chunk("fmt ", "abcd") + data), "fmt chunk is 4 bytes"},
        {"no fmt", Riff(data), "no fmt chunk"},
        {"no data", Riff(FmtChunk({})), "no data chunk"},
        {"truncated data", truncated, "truncated"},
        {"size past the end", Riff(FmtChunk({}) + Chunk("data", Pcm16({1}), 0xFFFFFFFFu)), "truncated"},
        {"half a frame", Riff(FmtChunk({1, 2, 8000, 16}) + Chunk("data", Pcm16({1, 2, 3}))),
         "not whole 4-byte"},
        {"cut chunk header", Riff(FmtChunk({}) + "da"), "truncated chunk header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<DecodedAudio> decoded = WavDecoder::Decode(c.file);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Error::Kind::Invalid);
        // Matches a part of the message, so the surrounding wording can change without breaking
        // the test.
        EXPECT_NE(decoded.error().message.find(c.message), std::string::npos) << decoded.error().message;
    }
}

}  // namespace
}  // namespace easel
