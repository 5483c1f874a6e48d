// ParticleSystem on the CPU: emission (bursts, rate), lifetimes, play / stop (with children), activation,
// start values per axis, over-lifetime modules, shape placement, spaces, determinism and what it draws.
// Index of this file:
// [SECTION] Fixture
// [SECTION] Emission
// [SECTION] Lifetime, play and stop
// [SECTION] Over-lifetime modules
// [SECTION] Start values and billboards
// [SECTION] Shape and spaces
// [SECTION] Determinism

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// Game time moves in steps of this length, so 60 frames make one second in the counts below.
constexpr float kFrame = 1.f / 60.f;

// [SECTION] Fixture

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.SetFrameSeconds(kFrame);
        // A fixed seed keeps the random draws of a test from depending on the tests that ran
        // before it.
        Random::InitState(1);
    }
    // Time is global state, so it is reset before the next test.
    void TearDown() override { Time::Reset(); }

    // A system that only does what the test asks: no rate, no playing on activation, long lives.
    ParticleSystem* MakeSystem(const std::string& name = "Particles", Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        // AddComponent has already started the system, because playOnAwake is on by default.
        // Stopping it comes first, and clearing the flag then keeps later activations from playing
        // it again.
        ps->Stop(false);
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 10.f;
        ps->main.startSpeed = 0.f;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }

    void Frames(int n) { app.Frames(n); }
    // Frames until at least `seconds` of game time passed since the call.
    void Advance(float seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost an extra frame: 0.45 s should take 27 frames, not 28.
        const float end = Time::time() + seconds - 1e-4f;
        while (Time::time() < end) Frames(1);
    }

    // Must stay declared before scene, which is initialised from it.
    testing::TestApp app;
    Scene& scene = app.app().scene();
};

// [SECTION] Emission

TEST_F(ParticleSystemTest, BurstsFireTheirCountsWhenTheCycleReachesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1.f;
    // The second burst fires 5 particles three times, at 0.5, 0.6 and 0.7 s, so one full cycle
    // yields 10 + 15 = 25.
    ps->emission.bursts = {{0.f, 10, 1, 0.f}, {0.5f, 5, 3, 0.1f}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 10);
    // 28 frames have now run, about 0.467 s, which is still short of the second burst.
    Advance(0.45f);
    EXPECT_EQ(ps->particleCount(), 10);
    Advance(0.1f);  // past 0.5, before 0.6
    EXPECT_EQ(ps->particleCount(), 15);
    Advance(0.2f);  // past the repeats at 0.6 and 0.7
    EXPECT_EQ(ps->particleCount(), 25);
    // The total is now 64 frames, about 1.067 s, so the cycle has wrapped. With lifetimes of 10 s
    // nothing has died and the count only grows.
    Advance(0.3f);  // the loop begins again: the burst at 0 fires again
    EXPECT_EQ(ps->particleCount(), 35);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsRateTimesElapsedSecondsAcrossLoops) {
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 0.25f;  // several cycles per second must not lose or double particles
    ps->emission.rateOverTime = 30.f;
    ps->Play();
    Frames(60);
    // Each frame owes half a particle, and the 60 frames span four cycles. The tolerance of 1
    // allows for rounding in the carried fraction.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    Frames(30);
    EXPECT_NEAR(ps->particleCount(), 45, 1);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 7;
    // Of the 20 particles in the burst, 13 are refused by the cap and are not emitted later.
    ps->emission.bursts = {{0.f, 20}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 7);
}

// [SECTION] Lifetime, play and stop

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndAFinishedCycleStopsPlaying) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = false;
    ps->main.duration = 1.f;
    // The lifetime is half the cycle, so there is a stretch with no particles in which the system
    // must still count as playing.
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.f, 10}};
    ps->Play();
    Advance(0.45f);
    EXPECT_EQ(ps->particleCount(), 10);
    Advance(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle is not over";
    // This brings the run to 63 frames, about 1.05 s: the cycle has ended with no particle left,
    // which is what stops it.
    Advance(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesLiveOut) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.f;
    ps->emission.rateOverTime = 100.f;
    ps->Play();
    Advance(0.5f);
    const int live = ps->particleCount();
    // Rate 100 over half a second gives about 50 particles; the bound only makes sure there are
    // enough for the comparisons below.
    ASSERT_GT(live, 40);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), live) << "nothing new, nothing died yet";
    // About 0.62 s after the stop, the ages run from roughly 0.62 to 1.12 s, so just those born in
    // the first 0.12 s or so have died.
    Advance(0.6f);  // the oldest are past their second, the youngest not
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), live);
    Advance(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    // Clear removes them at once.
    ps->Play();
    Advance(0.2f);
    ps->Stop();
    // Clear has to finish the stop by itself, since no frame runs between it and the checks.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ChildSystemsFollowPlayStopAndClearUnlessToldNot) {
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* child = MakeSystem("Child", &parent->transform());
    ParticleSystem* grandChild = MakeSystem("GrandChild", &child->transform());
    ParticleSystem* inactive = MakeSystem("Inactive", &parent->transform());
    // Deactivated before Play, so the call from the parent must pass it by.
    inactive->gameObject().SetActive(false);

    parent->Play();
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandChild->isPlaying());
    EXPECT_FALSE(inactive->isPlaying()) << "inactive objects do not play";

    // No frame runs in this test, so the counts change only through Emit and Clear and can be
    // compared exactly.
    for (ParticleSystem* s : {parent, child, grandChild}) s->Emit(2);
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FALSE(grandChild->isPlaying());
    EXPECT_EQ(grandChild->particleCount(), 2) << "stopping lets particles live out";
    parent->Clear();
    EXPECT_EQ(grandChild->particleCount(), 0);

    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Started on its own, the child shows that Stop(false) on the parent leaves it playing.
    child->Play();
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationClears) {
    SceneObject* o = scene.CreateObject("Effect");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emission.bursts = {{0.f, 4}};
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake is on by default";
    Frames(1);
    // At least, not exactly, because this system keeps its default rate besides the burst.
    EXPECT_GE(ps->particleCount(), 4);

    o->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    o->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // No frame has run since the activation, so the time is exactly the 0 set by starting to play.
    EXPECT_FLOAT_EQ(ps->time(), 0.f) << "from the start of the cycle";

    // The flag is read at each activation, so changing it now affects the next one.
    ps->main.playOnAwake = false;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

// [SECTION] Over-lifetime modules

TEST_F(ParticleSystemTest, ColourOverLifetimeMultipliesTheStartColourByTheGradientAtTheParticlesAge) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 2.f;
    ps->main.startColor = {0.5f, 1.f, 1.f, 1.f};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.SetKeys({{{1, 0, 0}, 0.f}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1.f}},
                                        {{1.f, 0.f}, {0.f, 1.f}});
    ps->Emit(1);
    struct Step {
        // Seconds to add since the previous step, not an age. With a lifetime of 2 the four steps
        // reach normalised ages 0, 0.25, 0.5 and 0.95.
        float seconds;
        Color expected;
    };
    // At age 0.25 the gradient gives (0.5, 0.5, 0) with alpha 0.75, and the start colour halves
    // the red to 0.25. The first step of 0 s changes nothing and checks the newborn particle.
    for (const Step& s : {Step{0.f, {0.5f, 0, 0, 1}}, Step{0.5f, {0.25f, 0.5f, 0, 0.75f}},
                          Step{0.5f, {0, 1, 0, 0.5f}}, Step{0.9f, {0, 0.1f, 0.9f, 0.05f}}}) {
        ps->Simulate(s.seconds);
        ASSERT_EQ(ps->particleCount(), 1);
        const Color c = ps->CurrentColor(ps->particles()[0]);
        const float age = ps->particles()[0].normalizedAge();
        EXPECT_NEAR(c.r, s.expected.r, 1e-4f) << age;
        EXPECT_NEAR(c.g, s.expected.g, 1e-4f) << age;
        EXPECT_NEAR(c.b, s.expected.b, 1e-4f) << age;
        EXPECT_NEAR(c.a, s.expected.a, 1e-4f) << age;
    }
    ps->colorOverLifetime.enabled = false;
    // With the module off the start colour is returned without any multiplication, so exact
    // equality holds.
    EXPECT_EQ(ps->CurrentColor(ps->particles()[0]), ps->main.startColor);
}

TEST_F(ParticleSystemTest, SizeOverLifetimeScalesTheStartSize) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.f;
    ps->main.startSize = 2.f;
    ps->sizeOverLifetime.enabled = true;
    // The curve falls from 1 to 0, so at age 0.25 it gives 0.75, and 0.75 * 2 = 1.5.
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    ps->Emit(1);
    ps->Simulate(0.25f);
    EXPECT_NEAR(ps->CurrentSize(ps->particles()[0]).y, 1.5f, 1e-4f);
}

// [SECTION] Start values and billboards

TEST_F(ParticleSystemTest, SeparateAxisStartSizeAndRotationDrawPerAxisAndReachTheDraws) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startSize3D = true;
    ps->main.startSizeX = 1.f;
    ps->main.startSizeY = {2.f, 3.f};
    ps->main.startSizeZ = 4.f;
    ps->main.startRotation3D = true;
    ps->main.startRotationX = 10.f;
    ps->main.startRotationY = {20.f, 40.f};
    ps->main.startRotationZ = 90.f;
    ps->Emit(20);
    bool ySpread = false;
    for (const Particle& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.startSize.x, 1.f);
        EXPECT_GE(p.startSize.y, 2.f);
        EXPECT_LE(p.startSize.y, 3.f);
        EXPECT_FLOAT_EQ(p.startSize.z, 4.f);
        EXPECT_FLOAT_EQ(p.rotation.x, 10.f);
        EXPECT_GE(p.rotation.y, 20.f);
        EXPECT_LE(p.rotation.y, 40.f);
        EXPECT_FLOAT_EQ(p.rotation.z, 90.f);
        // Looks for at least one particle that differs from the first, which fails if a range were
        // drawn once for the whole call.
        ySpread |= p.startSize.y != ps->particles()[0].startSize.y;
    }
    EXPECT_TRUE(ySpread) << "ranges draw per particle";

    // Not 3-D: one size on every axis, rotation about z only.
    ParticleSystem* flat = MakeSystem("Flat");
    flat->main.startSize = 1.5f;
    flat->main.startRotation = 45.f;
    flat->Emit(1);
    EXPECT_EQ(flat->particles()[0].startSize, glm::vec3(1.5f));
    EXPECT_EQ(flat->particles()[0].rotation, glm::vec3(0.f, 0.f, 45.f));

    // Mesh particles carry the size on their axes and the rotation in Euler order z, x, y.
    ps->Clear();
    // Single values replace the ranges so that the expected matrix is known. Particles keep what
    // they drew at birth, hence the Clear before this.
    ps->main.startSizeY = 2.f;
    ps->main.startRotationY = 20.f;
    ps->render.renderMode = ParticleRenderMode::Mesh;
    ps->render.mesh = MeshFactory::Box();
    ps->Emit(1);
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    ShaderRegistry shaders;
    DrawList list;
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    ps->AddDraws(*camera, list);
    ASSERT_EQ(list.size(), 1u);
    const glm::mat4 expected = glm::mat4_cast(Transform::FromEuler({10.f, 20.f, 90.f})) *
                               glm::scale(glm::mat4(1.f), glm::vec3(1.f, 2.f, 4.f));
    // Compares the rotation and scale part alone, since the shape places the particle at random.
    // The system itself is not turned, so it adds no rotation.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(list.items()[0].objectToWorld[c][r], expected[c][r], 1e-5f);
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCameraWithTheirSizeRotationAndColour) {
    ParticleSystem* ps = MakeSystem();
    ps->gameObject().transform().setPosition({1.f, 2.f, 3.f});
    ps->main.startSize3D = true;
    ps->main.startSizeX = 2.f;
    ps->main.startSizeY = 1.f;
    ps->main.startRotation = 90.f;
    ps->main.startColor = {0.f, 1.f, 0.f, 0.5f};
    // With the shape off the particle starts exactly at the system's origin, which fixes the
    // centre of the quad at (1, 2, 3).
    ps->shape.enabled = false;
    ps->Emit(1);
    // A camera looking down -y (turned 90° about x): quads must lie in the xz plane.
    SceneObject* co = scene.CreateObject("Camera");
    co->transform().setPosition({1.f, 10.f, 3.f});
    co->transform().setEulerAngles({90.f, 0.f, 0.f});
    Camera* camera = co->AddComponent<Camera>();
    ShaderRegistry shaders;
    DrawList list;
    list.Begin(shaders, camera->worldToCameraMatrix(), camera->projectionMatrix(), false);
    ps->AddDraws(*camera, list);
    ASSERT_EQ(list.size(), 1u);
    const Mesh& mesh = *list.items()[0].mesh;
    ASSERT_EQ(mesh.vertexCount(), 4u);
    EXPECT_EQ(mesh.colors()[0], glm::vec4(0.f, 1.f, 0.f, 0.5f));
    // Starts inside out, so the first vertex sets both ends of the bounding box.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& v : mesh.vertices()) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    EXPECT_NEAR(hi.y - lo.y, 0.f, 1e-5f) << "flat towards the camera";
    EXPECT_NEAR(lo.y, 2.f, 1e-5f);
    // Turned a quarter: the 2-wide side runs along the camera's up (world z), the 1-wide along its right.
    EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 2.f, 1e-4f);
    EXPECT_NEAR((hi.x + lo.x) / 2.f, 1.f, 1e-5f);
    EXPECT_NEAR((hi.z + lo.z) / 2.f, 3.f, 1e-5f);
}

// [SECTION] Shape and spaces

TEST_F(ParticleSystemTest, TheShapesRotationAndPositionPlaceEmission) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = 2.f;
    ps->shape.shapeType = ParticleShapeType::Cone;
    // Angle 0 and radius 0 take all randomness out of the cone: particles start at its origin and
    // fly along +z, so the placement can be checked exactly.
    ps->shape.angle = 0.f;
    ps->shape.radius = 0.f;
    ps->shape.position = {0.f, 1.f, 0.f};
    ps->shape.rotation = {-90.f, 0.f, 0.f};  // the cone's +z axis turned to +y
    ps->Emit(3);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.position - glm::vec3(0.f, 1.f, 0.f)), 0.f, 1e-5f);
        EXPECT_NEAR(glm::length(p.velocity - glm::vec3(0.f, 2.f, 0.f)), 0.f, 1e-5f);
    }

    // Every shape keeps to its volume and direction rules.
    struct Case {
        ParticleShapeType type;
        float maxRadius;  // from the origin
    };
    // The box limit is its half diagonal: a unit box reaches sqrt(3) / 2, about 0.866, from its
    // centre. The other limits are the default radius of 1.
    for (const Case& c : {Case{ParticleShapeType::Sphere, 1.f}, Case{ParticleShapeType::Circle, 1.f},
                          Case{ParticleShapeType::Box, 0.87f}, Case{ParticleShapeType::Edge, 1.f},
                          Case{ParticleShapeType::Cone, 1.f}}) {
        ps->Clear();
        // Drops the offset and rotation set above, which would otherwise shift the distances from
        // the origin.
        ps->shape = {};
        ps->shape.shapeType = c.type;
        ps->main.startSpeed = 1.f;
        ps->Emit(50);
        for (const Particle& p : ps->particles()) {
            EXPECT_LE(glm::length(p.position), c.maxRadius + 1e-4f) << static_cast<int>(c.type);
            EXPECT_NEAR(glm::length(p.velocity), 1.f, 1e-4f);
            if (c.type == ParticleShapeType::Circle || c.type == ParticleShapeType::Edge) {
                EXPECT_NEAR(p.position.z, 0.f, 1e-6f);
            }
            if (c.type == ParticleShapeType::Cone) {
                // The tilt is at most the default 25 degrees, so at speed 1 the z component stays
                // at or above cos 25, about 0.906.
                EXPECT_GE(p.velocity.z, std::cos(glm::radians(25.f)) - 1e-4f) << "within the cone's angle";
            }
        }
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheSystemMovesLocalOnesFollow) {
    ParticleSystem* local = MakeSystem("Local");
    ParticleSystem* world = MakeSystem("World");
    world->main.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* s : {local, world}) {
        s->transform().setPosition({5.f, 0.f, 0.f});
        s->shape.enabled = false;
        s->Emit(1);
        // Moves the system after the emission: the world particle had its position converted at
        // birth, while the local one is converted whenever it is asked for.
        s->transform().setPosition({0.f, 3.f, 0.f});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), glm::vec3(0.f, 3.f, 0.f));
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), glm::vec3(5.f, 0.f, 0.f));
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDownInWorldSpace) {
    ParticleSystem* ps = MakeSystem();
    ps->transform().setEulerAngles({0.f, 0.f, 90.f});  // a turned system still falls along world -y
    ps->main.gravityModifier = 0.5f;
    ps->shape.enabled = false;
    ps->Emit(1);
    // Ten steps of 0.1 s make one second, so half gravity gives a downward speed of 4.905.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    // The stored velocity is in the turned local frame and has to be brought back to world axes
    // before the check.
    const glm::vec3 worldVelocity = ps->transform().TransformDirection(ps->particles()[0].velocity);
    EXPECT_NEAR(worldVelocity.x, 0.f, 1e-4f);
    EXPECT_NEAR(worldVelocity.y, -0.5f * 9.81f, 1e-3f);
}

// [SECTION] Determinism

TEST_F(ParticleSystemTest, ASeededRunRepeatsExactly) {
    const auto run = [this](std::uint64_t seed) {
        // Seeding comes before anything is created, so each run starts from the same generator
        // state.
        Random::InitState(seed);
        ParticleSystem* ps = MakeSystem();
        ps->main.startLifetime = {0.5f, 2.f};
        ps->main.startSpeed = {1.f, 4.f};
        ps->main.startSize = {0.1f, 0.4f};
        ps->main.startRotation = {0.f, 360.f};
        ps->main.randomStartColor = true;
        ps->main.startColorMax = {1.f, 0.f, 0.f, 1.f};
        ps->main.gravityModifier = {0.f, 1.f};
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->emission.rateOverTime = 40.f;
        ps->emission.bursts = {{0.1f, 12}};
        ps->Play();
        // In 0.75 s the rate adds about 30 particles and the burst 12. Some die, as lifetimes
        // start at 0.5 s.
        Frames(45);
        // Copied, because the system that owns the list is destroyed on the next line. Were it
        // left alive, it would keep drawing from the shared generator during the following run.
        std::vector<Particle> out = ps->particles();
        DestroyImmediate(&ps->gameObject());
        return out;
    };
    const std::vector<Particle> a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 20u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Exact equality is intended: the same seed and the same steps must give the same floats,
        // with no tolerance.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
        EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
    }
    // Another seed must give another result, which shows that the draws really depend on it.
    EXPECT_NE(a[0].position, c[0].position);
}

}  // namespace
}  // namespace easel
