/*
 * Turns the bytes of a RIFF/WAVE file into 16-bit samples with their channel count and rate.
 * Decode walks the chunks after the 12-byte header, has ParseFormat vet the fmt chunk, and keeps
 * only a view of the data chunk. ConvertSamples runs last, because the two chunks may come in
 * either order and the sample width must be known first. A failed check returns an Invalid error
 * at once, so no partial audio comes out.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"

namespace easel {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kChunkHeader = 8;

// The caller must have checked that at + 1 is inside the view. Going through unsigned char stops
// bytes of 0x80 and up from sign-extending: 44 AC reads as 0xAC44, 44100.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

Error Invalid(std::string_view what) {
    return Error::Invalid(fmt::format("WAV: {}", what));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

Result<Format> ParseFormat(std::string_view body) {
    if (body.size() < 16)
        return Invalid(fmt::format("the fmt chunk is {} bytes (at least 16 needed)", body.size()));
    // The rate is capped at 2^30 before the cast, so a huge 32-bit value cannot become a negative
    // int.
    Format f{U16(body, 0), U16(body, 2), static_cast<int>(std::min<std::uint32_t>(U32(body, 4), 1u << 30)),
             U16(body, 12), U16(body, 14)};
    // The extensible header carries the real format tag in the first two bytes of its sub-format GUID.
    if (f.tag == kFormatExtensible && body.size() >= 26) f.tag = U16(body, 24);
    // An extensible header shorter than 26 bytes still has tag 0xFFFE here, so it is refused too.
    if (f.tag != kFormatPcm)
        return Invalid(fmt::format("format tag {:#06x} is not supported (only integer PCM)", f.tag));
    if (f.bits != 8 && f.bits != 16)
        return Invalid(fmt::format("{}-bit samples are not supported (8 or 16)", f.bits));
    if (f.channels != 1 && f.channels != 2)
        return Invalid(fmt::format("{} channels are not supported (mono or stereo)", f.channels));
    if (f.frequency < AudioClip::kMinFrequency || f.frequency > AudioClip::kMaxFrequency)
        return Invalid(fmt::format("a rate of {} Hz is not supported ({} to {})", f.frequency,
                                   AudioClip::kMinFrequency, AudioClip::kMaxFrequency));
    // Channels and bits are already vetted, so a passing block size is 1, 2 or 4 and Decode can
    // divide by it.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Invalid(fmt::format("a block size of {} bytes does not fit {} channels of {} bits",
                                   f.blockAlign, f.channels, f.bits));
    return f;
}

std::vector<std::int16_t> ConvertSamples(std::string_view data, const Format& f) {
    std::vector<std::int16_t> out;
    // Widening to 16 bits maps 0 to -32768, 128 to 0 and 255 to 32512.
    if (f.bits == 8) {
        out.reserve(data.size());
        // 8-bit WAV is unsigned with 128 as silence.
        for (const char c : data)
            out.push_back(
                static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(c)) - 128) * 256));
    } else {
        out.reserve(data.size() / 2);
        for (std::size_t i = 0; i + 1 < data.size(); i += 2)
            out.push_back(static_cast<std::int16_t>(U16(data, i)));
    }
    return out;
}

}  // namespace

Result<DecodedAudio> WavDecoder::Decode(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Invalid("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::optional<std::string_view> data;
    for (std::size_t at = 12; at < bytes.size() && !(format && data);) {
        if (bytes.size() - at < kChunkHeader)
            return Invalid(fmt::format("truncated chunk header at byte {}", at));
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + kChunkHeader;
        // Compared with the bytes left, not as body + size, which could wrap where size_t is 32
        // bits.
        if (size > bytes.size() - body)
            return Invalid(
                fmt::format("truncated: the '{}' chunk at byte {} holds {} bytes, the file {} more",
                            id == "data" || id == "fmt " ? id : "?", at, size, bytes.size() - body));
        if (id == "fmt ") {
            Result<Format> parsed = ParseFormat(bytes.substr(body, size));
            if (!parsed) return parsed.error();
            format = parsed.value();
        } else if (id == "data") {
            data = bytes.substr(body, size);
        }
        // A 3-byte chunk advances by 4. If the final pad byte is absent, at lands one past the end
        // and the loop simply stops.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!format) return Invalid("no fmt chunk");
    if (!data) return Invalid("no data chunk");
    // An empty data chunk passes and gives no samples; 6 bytes of 16-bit stereo do not, as frames
    // are 4 bytes.
    if (data->size() % static_cast<std::size_t>(format->blockAlign) != 0)
        return Invalid(fmt::format("truncated: {} data bytes are not whole {}-byte frames", data->size(),
                                   format->blockAlign));
    return DecodedAudio{ConvertSamples(*data, *format), format->channels, format->frequency};
}

}  // namespace easel
