#pragma once
// The engine's one random generator (xoshiro128**, seeded through splitmix64): the same seed gives the same
// sequence on every platform.
#include <cstdint>

namespace easel {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    static float value();
    // Raw 32 random bits.
    static std::uint32_t NextUInt();
};

}  // namespace easel
