#pragma once
// Hollabee::View::EdgeFinishEffect: the particle effect that runs along the edge of the item when a layer
// comes out right. It fits itself to its edge node once, when it starts: the root takes the edge's scale, the
// emitter shapes and mesh particles take its turn about y, the mesh particles its size. SetColor tints it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace easel {
class ParticleSystem;
class Transform;
}  // namespace easel

namespace Hollabee::View {

class EdgeFinishEffect : public easel::Component {
public:
    // Scene settings. Every target's colour-over-lifetime gradient has at least two colour keys.
    easel::Ref<easel::Transform> _edgeTransform;  // the edge followed; its scale and turn shape the effect
    easel::Ref<easel::Transform> _root;           // scaled to the edge
    easel::Ref<easel::ParticleSystem> _particle;  // what Play starts
    // Emitter shape turned with the edge; colour key 1 tinted.
    std::vector<easel::Ref<easel::ParticleSystem>> _shapeTargets;
    // Mesh particles turned and sized with the edge; colour keys 0 and 1 tinted.
    std::vector<easel::Ref<easel::ParticleSystem>> _rendererMeshTargets;

    // Replaces the tinted colour keys by `color` (alpha keys and key times stay).
    void SetColor(const easel::Color& color);
    // Starts the effect (fitting it first if it has not started yet).
    void Play();

    // Fits the effect to the edge: stops it, scales the root, turns shapes and mesh particles by the edge's
    // y angle and sizes the mesh particles. Start runs it; fitted() tells whether it has run.
    void Fit();
    bool fitted() const { return fitted_; }

protected:
    void Start() override;

private:
    bool fitted_ = false;
};

}  // namespace Hollabee::View
