/*
 * Converts by the amplitude rule, where a tenfold gain is 20 dB.
 */
#include "game/sound/Decibel.h"

#include <cmath>
#include <limits>

namespace Varnek {

float Decibel::ToDecibel(float value) {
    // Written as a negation so that NaN takes this branch too.
    if (!(value > 0.f)) return std::numeric_limits<float>::lowest();
    return 20.f * std::log10(value);
}

float Decibel::FromDecibel(float decibel) {
    return std::pow(10.f, decibel / 20.f);
}

}  // namespace Varnek
