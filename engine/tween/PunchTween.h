#pragma once
// PunchTween: knocks a transform's local position, scale or rotation (Euler degrees) out towards `punch` and
// lets it swing back and forth around where it was, dying away, to end exactly where it began. `vibrato` is
// swings per second (at least two in all); `elasticity` (0..1) scales the swings back past the start.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace easel {
class Transform;
}

namespace easel::detail {

class PunchTween final : public TweenCore {
public:
    enum class Property { Position, Scale, Rotation };

    PunchTween(Transform& target, Property property, glm::vec3 punch, double duration, int vibrato,
               float elasticity);

    // Offset at progress t, as a fraction of the punch: 0 at both ends.
    float Swing(float t) const;

protected:
    void Startup() override;
    void Render(float eased, int increments) override;

private:
    Ref<Transform> target_;
    Property property_;
    glm::vec3 punch_;
    int swings_;
    float elasticity_;
    glm::vec3 start_{0.f};
    glm::quat startRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace easel::detail
