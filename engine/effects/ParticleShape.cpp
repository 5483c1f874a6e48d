/*
 * Draws a random start position and direction for a new particle from its emitter shape. EmitRaw
 * samples the shape around its own origin, then Emit scales, rotates and offsets the result into
 * the space of the system's object. No state is kept here, but the shared Random generator
 * advances, so changing the number or order of draws changes what a seeded run produces
 * afterwards.
 */
#include "engine/effects/ParticleShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace easel {
namespace {

// Fraction of the radius, uniform over the area (power 2) or volume (power 3) between the inner edge left
// by `thickness` and the rim.
float RadialFraction(float thickness, float power) {
    // The draw is uniform in radius^power and the root turns it back into a radius. With thickness
    // 0.5 and power 2, lo is 0.25 and a draw of 0.64 gives 0.8; thickness 0 leaves just the rim.
    const float inner = 1.f - std::clamp(thickness, 0.f, 1.f);
    const float lo = std::pow(inner, power);
    return std::pow(Random::Range(lo, 1.f), 1.f / power);
}

}  // namespace

ParticleShape::Sample ParticleShape::EmitRaw(const ParticleShapeModule& shape) {
    const float radius = std::max(shape.radius, 0.f);
    switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            const float rho = RadialFraction(shape.radiusThickness, 2.f);
            const float phi = Random::Range(0.f, glm::two_pi<float>());
            // Tilt grows with the distance from the axis: at angle 25 a particle halfway out leans
            // 12.5 degrees.
            const float tilt = glm::radians(std::clamp(shape.angle, 0.f, 90.f)) * rho;
            const glm::vec2 around(std::cos(phi), std::sin(phi));
            return {glm::vec3(around * (rho * radius), 0.f),
                    glm::vec3(around * std::sin(tilt), std::cos(tilt))};
        }
        case ParticleShapeType::Sphere: {
            const float z = Random::Range(-1.f, 1.f);
            const float phi = Random::Range(0.f, glm::two_pi<float>());
            const float ring = std::sqrt(std::max(0.f, 1.f - z * z));
            const glm::vec3 dir(ring * std::cos(phi), ring * std::sin(phi), z);
            return {dir * (RadialFraction(shape.radiusThickness, 3.f) * radius), dir};
        }
        case ParticleShapeType::Box: {
            const glm::vec3 p(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f),
                              Random::Range(-0.5f, 0.5f));
            return {p * shape.boxSize, {0.f, 0.f, 1.f}};
        }
        case ParticleShapeType::Circle: {
            const float rho = RadialFraction(shape.radiusThickness, 2.f);
            const float phi = Random::Range(0.f, glm::two_pi<float>());
            const glm::vec3 dir(std::cos(phi), std::sin(phi), 0.f);
            return {dir * (rho * radius), dir};
        }
        case ParticleShapeType::Edge:
            return {{Random::Range(-radius, radius), 0.f, 0.f}, {0.f, 1.f, 0.f}};
    }
    return {};
}

ParticleShape::Sample ParticleShape::Emit(const ParticleShapeModule& shape) {
    if (!shape.enabled) return {};
    const Sample raw = EmitRaw(shape);
    const glm::quat rotation = Transform::FromEuler(shape.rotation);
    Sample placed;
    placed.position = shape.position + rotation * (shape.scale * raw.position);
    // Directions are scaled too, so they follow a stretched shape, then normalised to keep scale
    // out of the speed. A scale of 0 along the direction leaves no length to divide by, so the
    // unscaled direction is used.
    const glm::vec3 dir = rotation * (shape.scale * raw.direction);
    const float length = glm::length(dir);
    placed.direction = length > 1e-6f ? dir / length : rotation * raw.direction;
    return placed;
}

}  // namespace easel
