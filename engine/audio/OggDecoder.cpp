#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"

// stb_vorbis is compiled here and only here. It is C code written to its own standards, so our warning set
// is switched off around it rather than for the whole build.
#include "engine/core/ThirdPartyBegin.h"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#include "engine/core/ThirdPartyEnd.h"

namespace easel {
namespace {

constexpr std::size_t kPageHeader = 27;
constexpr unsigned char kEndOfStream = 0x04;
// Decoder set-up memory: a few hundred kilobytes for ordinary streams.
constexpr std::size_t kFirstArenaBytes = std::size_t{256} << 10;
constexpr std::size_t kMaxArenaBytes = std::size_t{16} << 20;

Error Invalid(std::string_view what) {
    return Error::Invalid(fmt::format("OGG: {}", what));
}

// The stream's first two packets (identification and comments), gathered while the pages are walked.
struct HeaderPackets {
    std::string first, second;
    int complete = 0;

    void Add(std::string_view segment, bool endsPacket) {
        if (complete >= 2) return;
        (complete == 0 ? first : second) += segment;
        if (endsPacket) ++complete;
    }
};

std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// Whether every length in the comment header fits inside it. stb_vorbis trusts the comment count, and on a
// count too large to allocate it crashes while cleaning up, so a header that lies is refused first.
bool CommentHeaderFits(std::string_view packet) {
    if (packet.size() < 11 || packet[0] != 3 || packet.substr(1, 6) != "vorbis") return false;
    std::size_t at = 7;
    const auto take = [&](std::size_t n) {
        if (packet.size() - at < n) return false;
        at += n;
        return true;
    };
    if (!take(4)) return false;
    if (!take(U32(packet, at - 4))) return false;  // the vendor string
    if (!take(4)) return false;
    const std::uint32_t count = U32(packet, at - 4);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!take(4) || !take(U32(packet, at - 4))) return false;
    return true;
}

// Walks the page headers from the start: every page must be whole, the last one must end the stream, and
// the header packets must hold together.
std::optional<Error> CheckPages(std::string_view bytes) {
    std::size_t at = 0;
    unsigned char lastFlags = 0;
    HeaderPackets headers;
    while (at < bytes.size()) {
        if (bytes.size() - at < kPageHeader)
            return Invalid(fmt::format("truncated: a page header at byte {} runs past the end", at));
        if (bytes.substr(at, 4) != "OggS")
            return Invalid(at == 0 ? std::string("not an Ogg file (no page at the start)")
                                   : fmt::format("corrupt: no page where one should start, at byte {}", at));
        lastFlags = static_cast<unsigned char>(bytes[at + 5]);
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (bytes.size() - at - kPageHeader < segments)
            return Invalid(fmt::format("truncated: the page at byte {} runs past the end", at));
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += static_cast<unsigned char>(bytes[at + kPageHeader + i]);
        const std::size_t size = kPageHeader + segments + body;
        if (bytes.size() - at < size)
            return Invalid(fmt::format("truncated: the page at byte {} runs past the end", at));
        std::size_t segment = at + kPageHeader + segments;
        for (std::size_t i = 0; i < segments && headers.complete < 2; ++i) {
            const auto lacing = static_cast<unsigned char>(bytes[at + kPageHeader + i]);
            headers.Add(bytes.substr(segment, lacing), lacing < 255);
            segment += lacing;
        }
        at += size;
    }
    if (!(lastFlags & kEndOfStream)) return Invalid("truncated: the stream has no end-of-stream page");
    if (headers.complete < 2 || !CommentHeaderFits(headers.second))
        return Invalid("corrupt: the Vorbis comment header is malformed");
    return std::nullopt;
}

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

Result<DecodedAudio> OggDecoder::Decode(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Invalid("file too large");
    if (std::optional<Error> problem = CheckPages(bytes)) return *problem;

    // stb_vorbis works inside memory we give it: on some corrupt headers it would leak what it took from
    // the heap, and an arena also bounds what a crafted file can make it allocate. It is retried larger only
    // when the stream really needs more.
    std::unique_ptr<char[]> arena;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis;
    int error = VORBIS_outofmem;
    for (std::size_t size = kFirstArenaBytes; !vorbis && error == VORBIS_outofmem && size <= kMaxArenaBytes;
         size *= 4) {
        arena = std::make_unique_for_overwrite<char[]>(size);
        const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(size)};
        // Opening rewrites a table shared by every decoder (its CRC table), so opens take turns; decoding
        // afterwards runs freely.
        static std::mutex openMutex;
        const std::lock_guard lock(openMutex);
        vorbis.reset(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &error, &alloc));
    }
    if (!vorbis) {
        if (error == VORBIS_outofmem)
            return Invalid("its decoder set-up needs more memory than any sound here");
        return Invalid(
            fmt::format("not a Vorbis stream, or its headers are corrupt (stb_vorbis error {})", error));
    }

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels)
        return Invalid(
            fmt::format("{} channels are not supported (1 to {})", info.channels, AudioClip::kMaxChannels));
    const auto frequency = static_cast<int>(std::min<unsigned>(info.sample_rate, 1u << 30));
    if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency)
        return Invalid(fmt::format("a rate of {} Hz is not supported ({} to {})", info.sample_rate,
                                   AudioClip::kMinFrequency, AudioClip::kMaxFrequency));

    const auto channels = static_cast<std::size_t>(info.channels);
    const auto maxFrames = static_cast<std::size_t>(kMaxSeconds * frequency);
    DecodedAudio out{{}, info.channels, frequency};
    constexpr std::size_t kChunkFrames = 4096;
    for (;;) {
        const std::size_t used = out.samples.size();
        out.samples.resize(used + kChunkFrames * channels);
        const int frames =
            stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, out.samples.data() + used,
                                                     static_cast<int>(kChunkFrames * channels));
        out.samples.resize(used + static_cast<std::size_t>(std::max(frames, 0)) * channels);
        if (frames <= 0) break;
        if (out.samples.size() / channels > maxFrames)
            return Invalid(fmt::format("longer than {} s", kMaxSeconds));
    }
    if (out.samples.empty()) return Invalid("the stream holds no sound");
    out.samples.shrink_to_fit();
    return out;
}

}  // namespace easel
