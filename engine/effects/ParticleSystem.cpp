/*
 * Simulates particles on the CPU and turns them into draw items. Each step moves and ages the live
 * particles, removes the dead, emits new ones and then settles the play state; the rate, the
 * bursts and manual Emit calls all create particles through Spawn. Drawing reads the same particle
 * list, applies the over-lifetime modules and adds either one camera-facing mesh for the whole
 * system or one item per particle. Positions and velocities are held in simulation space, so
 * gravity, spawning and drawing each have to convert according to that setting.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleShape.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace easel {
namespace {

constexpr glm::vec3 kWorldGravity{0.f, -9.81f, 0.f};
// RunEmission needs a positive cycle length: with a duration of 0 a looping system would take
// steps of 0 and its loop would not end.
constexpr float kMinDuration = 0.05f;
constexpr std::size_t kMaxCachedCameras = 8;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// --- playing
// ------------------------------------------------------------------------------------------------

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // The search can return this system as well, which has already been handled above.
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (child != this) f(*child);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.particles_.clear();
        // A system that is stopping with no particles is no longer alive, so Update would skip
        // Simulate and the state would never settle. A playing system stays playing.
        if (s.state_ == State::Stopping) s.state_ = State::Stopped;
    });
}

void ParticleSystem::PlaySelf() {
    // A non-looping system whose cycle is over still counts as playing while its particles live,
    // so it restarts only after the last one dies. From Stopping, play resumes at once and the
    // live particles stay.
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    cycleDone_ = false;
    time_ = 0.f;
    rateCarry_ = 0.f;
}

void ParticleSystem::StopSelf() {
    if (state_ != State::Playing) return;
    // With nothing left to live out, the state goes straight to Stopped, because Update no longer
    // steps an empty system that is not playing.
    state_ = particles_.empty() ? State::Stopped : State::Stopping;
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !cycleDone_;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    particles_.clear();
    meshes_.clear();
}

void ParticleSystem::Update() {
    // Alive includes a stopped system that still holds particles, so those made by Emit move and
    // age without Play.
    if (isAlive()) Simulate(Time::deltaTime());
}

// --- simulation
// ---------------------------------------------------------------------------------------------

glm::vec3 ParticleSystem::Gravity() const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return kWorldGravity;
    // Local particles store their velocity in the object's frame, so world gravity is turned into
    // that frame to keep pulling along world -y.
    return transform().InverseTransformDirection(kWorldGravity);
}

void ParticleSystem::Advance(Particle& p, const glm::vec3& gravity, float seconds) {
    // Velocity changes before position, so the result depends on the step size: from rest with
    // modifier 1, a single 0.2 s step gives a speed of 1.962 and a fall of 0.3924.
    p.velocity += gravity * (p.gravityModifier * seconds);
    p.position += p.velocity * seconds;
    p.remainingLifetime -= seconds;
}

void ParticleSystem::Simulate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.f) return;
    const glm::vec3 gravity = Gravity();
    // Existing particles advance before emission, since Spawn already ages new ones to the end of
    // this step and they would otherwise move twice.
    for (Particle& p : particles_) Advance(p, gravity, seconds);
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });
    if (isEmitting()) RunEmission(seconds);
    if (state_ == State::Stopping && particles_.empty()) state_ = State::Stopped;
    // Checked after emission, so particles born in the last step of a cycle keep the system
    // playing until they die.
    if (state_ == State::Playing && cycleDone_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::RunEmission(float seconds) {
    const float duration = std::max(main.duration, kMinDuration);
    float left = seconds;
    // A step that crosses the end of a cycle is split there. With duration 0.25, time 0.2 and 0.1
    // s to run, the first pass covers 0.05 s and the second starts a new cycle with the other 0.05
    // s.
    while (left > 0.f && !cycleDone_) {
        const float start = time_;
        const float step = std::min(left, duration - start);
        const float end = start + step;
        left -= step;
        // Particles emitted at cycle time t have lived (end - t) + left seconds by the end of this call.
        if (emission.enabled) {
            const float rate = std::max(emission.rateOverTime, 0.f);
            if (rate > 0.f) {
                // The fraction left over carries into the next step or cycle. At rate 10 with a
                // carry of 0.8, a 0.25 s step owes 3.3: three particles fall due 0.02, 0.12 and
                // 0.22 s after start, and 0.3 carries on. Particles refused by the cap still count
                // as paid.
                float owed = rateCarry_ + rate * step;
                // The k-th new particle is due when the running total passes k.
                for (int k = 1; owed >= 1.f; ++k, owed -= 1.f) {
                    const float due = start + (static_cast<float>(k) - rateCarry_) / rate;
                    Spawn(std::max(end - due, 0.f) + left);
                }
                rateCarry_ = owed;
            }
            for (const ParticleBurst& burst : emission.bursts) {
                for (int c = 0; c < std::max(burst.cycles, 1); ++c) {
                    const float at = burst.time + static_cast<float>(c) * std::max(burst.interval, 0.f);
                    // The window includes its start but not its end, so a firing on the border of
                    // two steps happens once. A firing at or beyond the duration never falls in a
                    // window.
                    if (at < start || at >= end) continue;
                    for (int i = 0; i < burst.count; ++i) Spawn(end - at + left);
                }
            }
        }
        time_ = end;
        if (time_ >= duration) {
            if (main.looping) {
                // Resetting to 0 loses no time, because the step ended on the border and the
                // remainder is still in left.
                time_ = 0.f;
            } else {
                time_ = duration;
                cycleDone_ = true;
            }
        }
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn(0.f);
}

bool ParticleSystem::Spawn(float age) {
    // The cap comes before the random draws, so a refused particle leaves the generator untouched.
    // Below it, the order of draws decides what a seed produces.
    if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return false;
    const ParticleShape::Sample at = ParticleShape::Emit(shape);
    Particle p;
    p.startLifetime = main.startLifetime.Draw();
    p.remainingLifetime = p.startLifetime;
    const float speed = main.startSpeed.Draw();
    if (main.startSize3D) {
        // Braces evaluate their elements from left to right, which fixes the order of the three
        // draws.
        p.startSize = {main.startSizeX.Draw(), main.startSizeY.Draw(), main.startSizeZ.Draw()};
    } else {
        p.startSize = glm::vec3(main.startSize.Draw());
    }
    if (main.startRotation3D) {
        p.rotation = {main.startRotationX.Draw(), main.startRotationY.Draw(), main.startRotationZ.Draw()};
    } else {
        p.rotation = {0.f, 0.f, main.startRotation.Draw()};
    }
    p.startColor = main.randomStartColor ? Color::Lerp(main.startColor, main.startColorMax, Random::value())
                                         : main.startColor;
    p.gravityModifier = main.gravityModifier.Draw();
    p.position = at.position;
    p.velocity = at.direction * speed;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(p.position);
        // The velocity is turned but not scaled, so startSpeed stays in world units per second
        // whatever the object's scale.
        p.velocity = transform().rotation() * p.velocity;
    }
    if (age > 0.f) Advance(p, Gravity(), age);
    // A particle whose whole life fits inside the step, or whose drawn lifetime is 0 or less, is
    // never stored.
    if (p.remainingLifetime <= 0.f) return false;
    particles_.push_back(p);
    return true;
}

// --- appearance
// ---------------------------------------------------------------------------------------------

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return Multiply(p.startColor, colorOverLifetime.color.Evaluate(p.normalizedAge()));
}

glm::vec3 ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    return p.startSize * sizeOverLifetime.size.Evaluate(p.normalizedAge());
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

// --- drawing
// ------------------------------------------------------------------------------------------------

const Material* ParticleSystem::DrawMaterial() const {
    // One default material is shared by all systems and lives until the program ends, so the raw
    // pointer stays valid in queued draw items.
    static const Material defaultMaterial("Particles/Unlit", "Default-Particle");
    const auto& materials = sharedMaterials();
    return !materials.empty() && materials[0] ? materials[0].get() : &defaultMaterial;
}

void ParticleSystem::AddDraws(const Camera& camera, DrawList& list) {
    if (particles_.empty()) return;
    if (render.renderMode == ParticleRenderMode::Mesh) {
        AddMeshes(list);
    } else {
        AddBillboards(camera, list);
    }
}

std::shared_ptr<Mesh> ParticleSystem::BillboardMesh(const Camera& camera) {
    for (auto& [cam, mesh] : meshes_)
        if (cam == &camera) return mesh;
    // A ninth camera empties the whole cache. Items already queued share ownership of their mesh,
    // so dropping it here does not destroy it under them.
    if (meshes_.size() >= kMaxCachedCameras) meshes_.clear();
    meshes_.emplace_back(&camera, std::make_shared<Mesh>("Particles"));
    return meshes_.back().second;
}

void ParticleSystem::AddBillboards(const Camera& camera, DrawList& list) {
    const Transform& view = camera.transform();
    const glm::vec3 right = view.right(), up = view.up(), forward = view.forward();
    const std::size_t n = particles_.size();
    std::vector<glm::vec3> vertices, normals(n * 4, -forward);
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(n * 4);
    uv.reserve(n * 4);
    colors.reserve(n * 4);
    indices.reserve(n * 6);
    static constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Particle& p : particles_) {
        const glm::vec3 centre = WorldPosition(p);
        const glm::vec3 size = CurrentSize(p);
        const glm::vec4 color = CurrentColor(p).vec4();
        // Without startRotation3D just the z angle is used, a turn within the plane of the quad.
        const glm::quat spin =
            Transform::FromEuler(main.startRotation3D ? p.rotation : glm::vec3(0.f, 0.f, p.rotation.z));
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec2& c : kCorners) {
            const glm::vec3 offset = spin * glm::vec3(c.x * size.x, c.y * size.y, 0.f);
            // Corners are placed along the camera's axes and written in world space, so the item
            // needs no matrix of its own.
            vertices.push_back(centre + right * offset.x + up * offset.y + forward * offset.z);
            uv.emplace_back(c.x + 0.5f, c.y + 0.5f);
            colors.push_back(color);
        }
        // Two triangles share the diagonal from corner 0 to corner 2; the second particle, with
        // base 4, gets 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const std::shared_ptr<Mesh> mesh = BillboardMesh(camera);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));

    DrawItem item;
    item.mesh = mesh;
    item.material = DrawMaterial();
    item.sortingOrder = sortingOrder();
    list.Add(std::move(item));
}

void ParticleSystem::AddMeshes(DrawList& list) {
    if (!render.mesh) return;
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    // Local particles turn with the object, while world ones use the identity quaternion (w comes
    // first). The object's scale reaches the positions through WorldPosition but not the particle
    // sizes.
    const glm::quat frame = local ? transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    const Material* material = DrawMaterial();
    for (const Particle& p : particles_) {
        DrawItem item;
        item.mesh = render.mesh;
        item.material = material;
        item.objectToWorld = glm::translate(glm::mat4(1.f), WorldPosition(p)) *
                             glm::mat4_cast(frame * Transform::FromEuler(p.rotation)) *
                             glm::scale(glm::mat4(1.f), CurrentSize(p));
        item.tint = CurrentColor(p).vec4();
        item.sortingOrder = sortingOrder();
        list.Add(std::move(item));
    }
}

}  // namespace easel
