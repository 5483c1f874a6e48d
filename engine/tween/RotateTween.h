#pragma once
// RotateTween: turns a transform towards Euler angles (degrees, order z, x, y), in world or local space.
// Fast mode takes the shortest way between the two orientations; FastBeyond360 and relative rotations
// interpolate the Euler angles themselves, so +360° about z is one full turn.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace easel {
class Transform;
}

namespace easel::detail {

class RotateTween final : public TweenCore {
public:
    RotateTween(Transform& target, bool local, glm::vec3 endEuler, RotateMode mode, double duration);

protected:
    void Startup() override;
    void Render(float eased, int increments) override;

private:
    glm::quat Read() const;
    void Write(const glm::quat& q) const;

    Ref<Transform> target_;
    bool local_;
    glm::vec3 endSpec_;
    RotateMode mode_;

    bool euler_ = false;
    glm::vec3 startEuler_{0.f}, endEuler_{0.f};
    glm::quat start_{1.f, 0.f, 0.f, 0.f}, end_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 axis_{0.f, 0.f, 1.f};
    float angle_ = 0.f;  // radians, from start_ to end_ the short way
};

}  // namespace easel::detail
