#pragma once
// PaintRoller: one paint roller of one colour. Offered on screen once a mask lies on the item, picked to the
// stroke's start (growing, then showing its particles), pushed along by the drag, and sent back off screen.
// Every move first kills the roller's own running moves, so a roller sent off while it grows never switches
// its particles on at rest.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

namespace easel {
class BoxCollider;
class Material;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace easel

namespace Corvane {

class PaintRoller : public easel::Component {
public:
    static constexpr float kMoveDuration = 0.3f;
    static constexpr float kOnScreenZ = -1.5f;
    static constexpr float kPickedScale = 3.f;
    // The body's texture whose offset scrolls while painting.
    static constexpr std::string_view kBaseMap = "_BaseMap";
    // The physics layer of the tap collider.
    static constexpr std::string_view kLayerName = "PaintRoller";

    // Scene settings.
    std::int32_t _rollerNumber = 0;               // 1 for the first layer's colour …; 0 means not set
    easel::Ref<easel::Renderer> _rollerRenderer;  // the body
    easel::Ref<easel::BoxCollider> _collider;     // the tap target, in the layer "PaintRoller"
    std::vector<easel::Ref<easel::ParticleSystem>> _particles;

    void Init(easel::Color color);
    void SetStartPos();
    void EnterScreen();
    // Moves to the stroke's start point and grows; particles show once grown. Null logs an error.
    void OnPicked(easel::Transform* maskUnderPos);
    void GoOff();
    void ResetPosition();
    void SetCanTapCollider(bool b);
    // "_BaseMap" offset (0, scrollSpeed × −10): a whole stroke scrolls ten texture lengths.
    void UVScroll(float scrollSpeed);
    // Only while the remote option rollerFX is on; otherwise every particle system is deactivated.
    void VisibleParticles(bool b);
    easel::Color GetColor() const { return _color; }
    std::int32_t GetRollerNum() const { return _rollerNumber; }

    // Read access for tests and the scene.
    glm::vec3 startPosition() const { return _startPosition; }
    const std::shared_ptr<easel::Material>& rollerMaterial() const { return _rollerMaterial; }
    bool moving() const;

private:
    void KillMoves(bool complete = false);
    void MoveTo(glm::vec3 position, float scale);

    easel::Color _color = easel::Color::white();
    glm::vec3 _startPosition{0.f};
    std::shared_ptr<easel::Material> _rollerMaterial;

    easel::Tween _moveTween;
    easel::Tween _scaleTween;
};

}  // namespace Corvane
