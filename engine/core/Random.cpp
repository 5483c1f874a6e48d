/*
 * Keeps one process-wide generator state that every draw advances. InitState spreads a 64-bit seed
 * over the four state words, and NextUInt steps them and returns 32 bits. The integer and float
 * ranges each scale a single such draw.
 */
#include "engine/core/Random.h"

namespace easel {
namespace {

struct State {
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x01234567u};
};
State g;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x), b = SplitMix(x);
    g.s[0] = static_cast<std::uint32_t>(a);
    g.s[1] = static_cast<std::uint32_t>(a >> 32);
    g.s[2] = static_cast<std::uint32_t>(b);
    g.s[3] = static_cast<std::uint32_t>(b >> 32);
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::NextUInt() {
    std::uint32_t* s = g.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (maxExclusive <= min) return min;
    // Widening to 64 bits first keeps the subtraction from overflowing. With a span of 10, a draw
    // of 0x80000000 gives r = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 bits onto the span without modulo bias worth measuring for game use.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes the largest draw exactly 1.
float Random::value() {
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * value();
}

}  // namespace easel
