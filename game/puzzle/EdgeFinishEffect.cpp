/*
 * Fits a particle effect to the size and angle of an edge, tints it and plays it. The fit happens
 * once, from Start or from Play, whichever comes first, and `fitted_` keeps the other from
 * repeating it. That matters because Fit stops the particle system: a Start arriving after Play
 * would otherwise halt the effect. SetColor is independent of the fit, as it touches only the
 * colour gradients.
 */
#include "game/puzzle/EdgeFinishEffect.h"

#include <cstddef>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"

namespace Hollabee::View {
namespace {

// Replaces the colours of keys firstKey to lastKey with `color`, keeping their times and every alpha key.
void TintKeys(easel::ParticleSystem& system, std::size_t firstKey, std::size_t lastKey,
              const easel::Color& color) {
    easel::Gradient& gradient = system.colorOverLifetime.color;
    std::vector<easel::GradientColorKey> keys = gradient.colorKeys();
    // Checked before any key is changed, so a short gradient is left whole rather than half
    // tinted. With lastKey 1, a gradient of one key is turned away and one of two passes.
    if (keys.size() <= lastKey) {
        easel::Debug::LogWarningf("EdgeFinishEffect: {} has {} colour keys, {} needed; it keeps its colours",
                                  system.gameObject().name(), keys.size(), lastKey + 1);
        return;
    }
    for (std::size_t k = firstKey; k <= lastKey; ++k) keys[k].color = color;
    // The edits above were made on a copy; the gradient changes only here.
    gradient.SetKeys(std::move(keys), gradient.alphaKeys());
}

}  // namespace

void EdgeFinishEffect::Start() {
    if (!fitted_) Fit();
}

void EdgeFinishEffect::Fit() {
    // Set before the early return, so a missing edge or root is warned about once and not tried
    // again at each Play.
    fitted_ = true;
    if (_particle) _particle->Stop();
    if (!_edgeTransform || !_root) {
        easel::Debug::LogWarning(
            "EdgeFinishEffect: no edge or no root to fit to; the effect keeps its shape");
        return;
    }
    _root->setLocalScale(transform().InverseTransformDirection(_edgeTransform->lossyScale()));
    const float angle = _edgeTransform->localEulerAngles().y;
    for (const auto& system : _shapeTargets)
        if (system) system->shape.rotation = {0.f, angle, 0.f};
    // Start rotations are in degrees here, so the edge's angle is taken as it is.
    const glm::vec3 size = _root->localScale();
    // These systems take the angle and the root's scale as start values for each particle, so the
    // root must be scaled before `size` is read.
    for (const auto& system : _rendererMeshTargets) {
        if (!system) continue;
        system->main.startRotation3D = true;
        system->main.startRotationY = angle;
        system->main.startSize3D = true;
        system->main.startSizeX = size.x;
        system->main.startSizeY = size.y;
        system->main.startSizeZ = size.z;
    }
}

// Shape systems keep the colour of their first key and are tinted at the second; mesh systems are
// tinted at both. Either way a system needs at least two colour keys, and any beyond the second
// keep their colour.
void EdgeFinishEffect::SetColor(const easel::Color& color) {
    for (const auto& system : _shapeTargets)
        if (system) TintKeys(*system, 1, 1, color);
    for (const auto& system : _rendererMeshTargets)
        if (system) TintKeys(*system, 0, 1, color);
}

void EdgeFinishEffect::Play() {
    // Covers a Play that comes before Start; the fit has to precede the Play below because it
    // stops the same system.
    if (!fitted_) Fit();
    if (_particle)
        _particle->Play();
    else
        easel::Debug::LogWarning("EdgeFinishEffect: no particle system to play");
}

}  // namespace Hollabee::View
