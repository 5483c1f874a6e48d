/*
 * Evaluates a colour and an alpha from two separate key lists and joins them into one result.
 * SetKeys, which the constructor also uses, puts both lists in order first; Evaluate depends on
 * that order, because it finds the keys around a time by binary search.
 */
#include "engine/effects/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace easel {
namespace {

template <class Key>
void Normalise(std::vector<Key>& keys, const char* kind) {
    // Non-finite times go first: a NaN compares false with everything and would break the ordering
    // that the sort relies on.
    const auto bad =
        std::remove_if(keys.begin(), keys.end(), [](const Key& k) { return !std::isfinite(k.time); });
    if (bad != keys.end()) {
        Debug::LogWarning(fmt::format("Gradient: {} {} key(s) with a non-finite time dropped",
                                      std::distance(bad, keys.end()), kind));
        keys.erase(bad, keys.end());
    }
    // Clamping can make times equal, as with 1.2 and 1.5, which both become 1; the stable sort
    // then keeps them in the order given.
    for (Key& k : keys) k.time = std::clamp(k.time, 0.f, 1.f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the first key at or after t, and how far t is from the key before it to that key (1 past the
// ends, so the end key holds).
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float t) {
    // With keys at 0, 0.5 and 1, t = 0.75 gives index 2 and fraction 0.5. Where two keys share a
    // time, that exact time finds the first of them and any later time starts from the last, which
    // makes a hard step.
    const auto it =
        std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    const auto i = static_cast<std::size_t>(it - keys.begin());
    if (i == 0) return {0, 1.f};
    if (i == keys.size()) return {i - 1, 1.f};
    const float span = keys[i].time - keys[i - 1].time;
    return {i, span > 0.f ? (t - keys[i - 1].time) / span : 1.f};
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode m)
    : mode(m) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Normalise(colorKeys, "colour");
    Normalise(alphaKeys, "alpha");
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // A non-finite time reads as the start of the gradient.
    const float t = std::isfinite(time) ? std::clamp(time, 0.f, 1.f) : 0.f;
    Color c = Color::white();
    if (!colorKeys_.empty()) {
        const auto [i, f] = Locate(colorKeys_, t);
        c = colorKeys_[i].color;
        // At f = 1 the located key's own value stands, which covers exact hits and both ends.
        // Fixed mode skips the blend and so takes the key that ends the span.
        if (mode == GradientMode::Blend && i > 0 && f < 1.f) c = Color::Lerp(colorKeys_[i - 1].color, c, f);
    }
    float a = 1.f;
    if (!alphaKeys_.empty()) {
        const auto [i, f] = Locate(alphaKeys_, t);
        a = alphaKeys_[i].alpha;
        if (mode == GradientMode::Blend && i > 0 && f < 1.f)
            a = alphaKeys_[i - 1].alpha + (a - alphaKeys_[i - 1].alpha) * f;
    }
    // Replaces whatever alpha the colour keys carried.
    return c.WithAlpha(a);
}

}  // namespace easel
