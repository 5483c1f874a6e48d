#pragma once
// ShakeTween: shakes a transform's local position through random offsets within `strength` per axis, about
// `vibrato` times a second, dying away to end exactly where it began. The offsets come from easel::Random
// when the tween starts, so a seeded run shakes the same way every time.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace easel {
class Transform;
}

namespace easel::detail {

class ShakeTween final : public TweenCore {
public:
    ShakeTween(Transform& target, double duration, glm::vec3 strength, int vibrato);

protected:
    void Startup() override;
    void Render(float eased, int increments) override;

private:
    Ref<Transform> target_;
    glm::vec3 strength_;
    int steps_;
    glm::vec3 start_{0.f};
    std::vector<glm::vec3> offsets_;  // steps_ + 1 keys, zero at both ends
};

}  // namespace easel::detail
