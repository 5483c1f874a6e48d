#pragma once
// Gradient: colour over a 0..1 parameter from colour keys and alpha keys, evaluated separately (so alpha can
// fade while the colour holds). Before the first key and after the last one the end key's value holds; in
// Blend mode values interpolate linearly between neighbouring keys, in Fixed mode each span takes the value
// of the key that ends it. No keys of a kind reads as white / opaque.
#include <vector>

#include "engine/render/Color.h"

namespace easel {

struct GradientColorKey {
    Color color = Color::white();  // alpha ignored
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Keys are sorted by time (stable for equal times); times are clamped to [0, 1], non-finite ones dropped
    // with a warning.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode = GradientMode::Blend;

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace easel
