#pragma once
// ParticleShape: where a new particle starts and which way it flies, drawn from easel::Random for the
// emitter shape of a ParticleShapeModule, in the space of the system's object (the shape's own position,
// rotation and scale applied).
#include <glm/glm.hpp>

#include "engine/effects/ParticleModules.h"

namespace easel {

class ParticleShape {
public:
    struct Sample {
        glm::vec3 position{0.f};
        glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    };

    static Sample Emit(const ParticleShapeModule& shape);

private:
    // Unplaced shape space.
    static Sample EmitRaw(const ParticleShapeModule& shape);
};

}  // namespace easel
