#pragma once
// One live particle of a ParticleSystem, in the system's simulation space.
#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace easel {

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 startSize{1.f};
    Color startColor = Color::white();
    float startLifetime = 1.f;
    float remainingLifetime = 1.f;
    float gravityModifier = 0.f;

    // 0 at birth, 1 at death.
    float normalizedAge() const {
        return startLifetime > 0.f ? 1.f - remainingLifetime / startLifetime : 1.f;
    }
};

}  // namespace easel
