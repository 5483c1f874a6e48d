#pragma once
// ParticleSystem: CPU particles, simulated in Update with Time::deltaTime and drawn as camera-facing quads
// (one dynamic mesh per system and camera) or as a mesh per particle. Settings live in public modules
// (`main`, `emission`, `shape`, `colorOverLifetime`, `sizeOverLifetime`, `render`); the material is the
// renderer's (default "Particles/Unlit", alpha blended). Every random draw comes from easel::Random, so a
// seeded run repeats exactly.
//
// Play and Stop reach the systems on active child objects unless told otherwise. Stop ends emission only:
// live particles finish their lives. A non-looping system stops emitting after `main.duration` and stops
// playing once its last particle died. Deactivating the object clears the system; with
// `main.playOnAwake` every activation plays it from the start.
#include <memory>
#include <utility>
#include <vector>

#include "engine/effects/Particle.h"
#include "engine/effects/ParticleModules.h"
#include "engine/render/Renderer.h"

namespace easel {

class ParticleSystem : public Renderer {
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleRendererModule render;

    // Starts emitting from the start of a cycle (a no-op while already playing); live particles stay.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    // Removes every live particle (emission goes on if playing).
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances this system alone by `seconds` (Update calls it each frame).
    void Simulate(float seconds);

    // Played and not stopped: emitting, or a finished non-looping cycle whose particles still live.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const;
    // Not playing and no particle left.
    bool isStopped() const { return state_ != State::Playing && particles_.empty(); }
    bool isAlive() const { return !isStopped(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Live particles, oldest first, in simulation space.
    const std::vector<Particle>& particles() const { return particles_; }
    // What a particle looks like now: its start values with the over-lifetime modules applied.
    Color CurrentColor(const Particle& p) const;
    glm::vec3 CurrentSize(const Particle& p) const;
    glm::vec3 WorldPosition(const Particle& p) const;

    void AddDraws(const Camera& camera, DrawList& list) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Stopping };

    template <class F>
    void ForSystems(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf();
    // Emission over the next `seconds` of the cycle, wrapping or ending it at `main.duration`.
    void RunEmission(float seconds);
    // A new particle, aged by `age` seconds; false when it would already be dead.
    bool Spawn(float age);
    static void Advance(Particle& p, const glm::vec3& gravity, float seconds);
    glm::vec3 Gravity() const;
    const Material* DrawMaterial() const;
    void AddBillboards(const Camera& camera, DrawList& list);
    void AddMeshes(DrawList& list);
    std::shared_ptr<Mesh> BillboardMesh(const Camera& camera);

    State state_ = State::Stopped;
    bool cycleDone_ = false;  // a non-looping cycle has ended
    float time_ = 0.f;
    float rateCarry_ = 0.f;  // fraction of a particle owed by the rate
    std::vector<Particle> particles_;
    // The billboard mesh of each camera drawn lately (a camera's list can be built before another's is
    // drawn, so they cannot share one).
    std::vector<std::pair<const Camera*, std::shared_ptr<Mesh>>> meshes_;
};

}  // namespace easel
