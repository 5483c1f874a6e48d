#pragma once
// FloatRange: a value drawn per particle — a constant (min == max) or uniform between two constants.
#include "engine/core/Random.h"

namespace easel {

struct FloatRange {
    float min = 0.f, max = 0.f;

    constexpr FloatRange() = default;
    // A constant reads as a range of one value, so `main.startSpeed = 5.f` works.
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

    bool constant() const { return min == max; }
    // Draws from easel::Random only when the range is not a constant, so constant settings keep the
    // random sequence of everything else unchanged.
    float Draw() const { return constant() ? min : Random::Range(min, max); }
};

}  // namespace easel
