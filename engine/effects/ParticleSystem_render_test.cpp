// Particle pixels on a real GL context: a burst colours the screen around its emitter (billboards with the
// default material, mesh particles with the lit particle shader), and nothing elsewhere.
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/render/RenderTestScene.h"

namespace easel {
namespace {

constexpr Color kBackground{0.f, 0.f, 0.f, 1.f};

class ParticleRenderTest : public testing::RenderTestScene {
protected:
    // A burst of `count` particles of `color` around `at`, simulated for a fifth of a second.
    ParticleSystem* Burst(const glm::vec3& at, const Color& color, int count = 40) {
        SceneObject* o = scene.CreateObject("Burst");
        o->transform().setPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 5.f;
        ps->main.startSpeed = 0.5f;
        ps->main.startSize = 0.15f;
        ps->main.startColor = color;
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->shape.radius = 0.1f;
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {{0.f, count}};
        ps->Play();
        ps->Simulate(0.2f);
        return ps;
    }

    // Pixels matching `color` inside and outside a circle of `radius` pixels around a screen point.
    static std::pair<int, int> CountAround(const Texture& frame, glm::vec2 centre, float radius,
                                           const Color& color) {
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                if (!NearRgb(frame.GetPixel(x, y), color, 0.05f)) continue;
                const bool near = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) <= radius;
                (near ? inside : outside)++;
            }
        return {inside, outside};
    }
};

TEST_F(ParticleRenderTest, ABurstPutsItsColourAroundTheEmitterOnly) {
    Camera* camera = MakeCamera(kBackground);
    const glm::vec3 at{0.4f, -0.3f, 0.f};
    ParticleSystem* ps = Burst(at, {1.f, 0.2f, 0.f, 1.f});
    ASSERT_EQ(ps->particleCount(), 40);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const glm::vec2 centre(camera->WorldToScreenPoint(at));
    // Particles start within 0.1 of the emitter, fly 0.1 and are 0.15 wide: 0.3 world units = 9.6 pixels.
    const auto [inside, outside] = CountAround(*frame, centre, 10.f, {1.f, 0.2f, 0.f, 1.f});
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(Near(At(*frame, 0.1f, 0.9f), kBackground));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Stopped and cleared: nothing is drawn.
    ps->Stop();
    ps->Clear();
    const auto empty = DrawFrame();
    EXPECT_EQ(CountAround(*empty, centre, 64.f, {1.f, 0.2f, 0.f, 1.f}).first, 0);
}

TEST_F(ParticleRenderTest, MeshParticlesDrawTheirMeshTintedWithTheParticleColour) {
    Camera* camera = MakeCamera(kBackground);
    const glm::vec3 at{-0.5f, 0.5f, 0.f};
    ParticleSystem* ps = Burst(at, {0.f, 1.f, 0.f, 1.f}, 10);
    ps->render.renderMode = ParticleRenderMode::Mesh;
    ps->render.mesh = MeshFactory::Quad(1.f, 1.f);
    ps->setSharedMaterial(std::make_shared<Material>("Particles/Additive"));
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    const auto [inside, outside] =
        CountAround(*frame, glm::vec2(camera->WorldToScreenPoint(at)), 10.f, {0.f, 1.f, 0.f, 1.f});
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);

    // The lit particle shader compiles and shades (never the magenta fallback).
    ps->setSharedMaterial(std::make_shared<Material>("Particles/Lit"));
    const auto lit = DrawFrame();
    const glm::vec2 c(camera->WorldToScreenPoint(ps->WorldPosition(ps->particles()[0])));
    const Color shaded = lit->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(shaded.g, 0.3f);
    EXPECT_LT(shaded.r, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace easel
