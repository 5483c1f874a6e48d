#pragma once
// Decibel: conversions between levels in decibels (0 dB = full level) and linear gains, as the sound
// manager keeps every volume in decibels and turns it into a gain only when it reaches an audio source.
namespace Varnek {

class Decibel {
public:
    // 20 × log10(value) for value > 0; the most negative float for 0, negative values and NaN.
    static float ToDecibel(float value);
    // 10^(decibel / 20).
    static float FromDecibel(float decibel);
};

}  // namespace Varnek
