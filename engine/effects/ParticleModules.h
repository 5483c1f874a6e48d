#pragma once
// The settings of a ParticleSystem, grouped as its modules (`ps->main.startSpeed = 3.f`). Plain values: the
// system reads them every step, so they can change while it plays.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/effects/AnimationCurve.h"
#include "engine/effects/FloatRange.h"
#include "engine/effects/Gradient.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace easel {

// Where particles live once emitted: Local moves them with the system's transform, World leaves them behind.
enum class ParticleSimulationSpace { Local, World };

struct ParticleMainModule {
    float duration = 5.f;  // seconds of one emission cycle
    bool looping = true;
    FloatRange startLifetime = 5.f;
    FloatRange startSpeed = 5.f;
    // Size in world units (not scaled by the transform). With startSize3D each axis draws on its own.
    bool startSize3D = false;
    FloatRange startSize = 1.f;
    FloatRange startSizeX = 1.f, startSizeY = 1.f, startSizeZ = 1.f;
    // Degrees. Billboards turn about the view axis by z; with startRotation3D, x, y and z apply in the
    // transform's Euler order (z, x, y), as mesh particles do.
    bool startRotation3D = false;
    FloatRange startRotation = 0.f;
    FloatRange startRotationX = 0.f, startRotationY = 0.f, startRotationZ = 0.f;
    // With randomStartColor each particle blends between startColor and startColorMax at random.
    Color startColor = Color::white();
    bool randomStartColor = false;
    Color startColorMax = Color::white();
    // Multiplies world gravity (0, -9.81, 0).
    FloatRange gravityModifier = 0.f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // Plays each time the object becomes active (the object's activation, not only the first).
    bool playOnAwake = true;
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;          // how many times it fires per cycle
    float interval = 0.01f;  // seconds between those firings
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Cone,    // from a disc of `radius` in the xy plane, outwards up to `angle` from +z
    Sphere,  // from a ball of `radius`, straight out from its centre
    Box,     // from a box of `boxSize`, along +z
    Circle,  // from a disc of `radius` in the xy plane, outwards in that plane
    Edge,    // from a line of length 2 * `radius` along x, along +y
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.f;  // cone: degrees from the axis at the rim
    float radius = 1.f;
    // 0 emits from the outline only, 1 from anywhere inside (cone, sphere, circle).
    float radiusThickness = 1.f;
    glm::vec3 boxSize{1.f};
    // Placement of the shape inside the system's object (Euler degrees, order z, x, y).
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};
    glm::vec3 scale{1.f};
};

// Colour multiplied into the start colour over each particle's life (0 at birth, 1 at death).
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
};

// Size multiplier over each particle's life.
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Constant(1.f);
};

enum class ParticleRenderMode {
    Billboard,  // quads facing the camera, all particles in one mesh
    Mesh,       // `mesh` drawn once per particle, tinted with its colour
};

struct ParticleRendererModule {
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace easel
