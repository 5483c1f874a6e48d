// The game's procedural clips: the tape's peel and rest poses of a strip, the hand's tap and swipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ProceduralClips.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

constexpr float kEps = 1e-4f;

class ProceduralClipsTest : public ::testing::Test {
protected:
    void SetUp() override { app.SetFrameSeconds(1.f / 60.f); }
    void TearDown() override { Time::Reset(); }

    void Advance(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) app.Frames(1);
    }
    // Lift of the row's first vertex (towards -z is lifted).
    float RowLift(int row) const { return -strip->Position(0, row).z; }
    bool Flat() const {
        for (int r = 0; r <= strip->rows(); ++r)
            for (int c = 0; c <= strip->columns(); ++c)
                if (glm::length(strip->Position(c, r) - strip->RestPosition(c, r)) > kEps) return false;
        return true;
    }

    testing::TestApp app;
    Scene& scene = app.app().scene();
    // 1 wide, 2 long: rows along y from -1 to 1, a roll of radius 0.2.
    std::shared_ptr<DeformableStrip> strip = std::make_shared<DeformableStrip>(1.f, 2.f, 2, 20);
};

TEST_F(ProceduralClipsTest, ThePeelLiftsFromOneEndRollsTowardsTheOtherAndEndsTurnedOver) {
    ProceduralClips::PeelSettings settings;
    ProceduralClips::PosePeel(*strip, settings, 0.f);
    EXPECT_TRUE(Flat());
    const glm::vec3 restNormal = strip->mesh()->normals()[0];

    ProceduralClips::PosePeel(*strip, settings, 0.5f);
    EXPECT_GT(RowLift(0), 0.3f) << "the start end is lifted";
    EXPECT_NEAR(RowLift(strip->rows()), 0.f, kEps) << "the far end still lies flat";
    for (int r = 0; r < strip->rows(); ++r) EXPECT_GE(RowLift(r) + kEps, RowLift(r + 1)) << "lift falls off";

    ProceduralClips::PosePeel(*strip, settings, 1.f);
    const float radius = 0.2f;
    for (int r = 0; r <= strip->rows(); ++r) {
        EXPECT_GE(RowLift(r), 2.f * radius - kEps) << "row " << r << " clear of the surface";
        EXPECT_GE(strip->Position(0, r).y, 1.f - kEps) << "row " << r << " rolled past the far end";
    }
    // Turned over: every normal points the other way than at rest.
    const auto& normals = strip->mesh()->normals();
    const std::size_t flipped = static_cast<std::size_t>(std::count_if(
        normals.begin(), normals.end(), [&](const glm::vec3& n) { return glm::dot(n, restNormal) < -0.5f; }));
    EXPECT_GT(flipped, normals.size() * 3 / 4);
    EXPECT_EQ(strip->Position(1, 3).x, strip->RestPosition(1, 3).x) << "across the strip nothing moves";

    // From the far end the mirror image happens.
    settings.fromFarEnd = true;
    ProceduralClips::PosePeel(*strip, settings, 0.5f);
    EXPECT_NEAR(RowLift(0), 0.f, kEps);
    EXPECT_GT(RowLift(strip->rows()), 0.3f);
}

TEST_F(ProceduralClipsTest, TheTapesAnimatorPeelsWithTurnOverAndRestsFlatWithEmpty) {
    SceneObject* tape = scene.CreateObject("Tape");
    tape->AddComponent<MeshFilter>()->setMesh(strip->mesh());
    Animator* animator = tape->AddComponent<Animator>();
    animator->AddState("Empty", ProceduralClips::Empty(strip));
    animator->AddState("TurnOver", ProceduralClips::TurnOver(strip));
    Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Empty"));
    EXPECT_TRUE(Flat());

    animator->Play("TurnOver");
    Advance(0.4f);
    EXPECT_FALSE(animator->isFinished());
    EXPECT_GT(RowLift(0), 0.f);
    Advance(0.45f);
    EXPECT_TRUE(animator->isFinished());
    for (int r = 0; r <= strip->rows(); ++r) EXPECT_GE(RowLift(r), 0.4f - kEps) << r;

    animator->Play("Empty");
    Advance(1.f / 60.f);
    EXPECT_TRUE(Flat());
}

TEST_F(ProceduralClipsTest, TapPulsesTheScaleAndSwipeGoesOutAndBack) {
    SceneObject* hand = scene.CreateObject("Hand");
    const AnimationClip tap = ProceduralClips::Tap(glm::vec3(2.f), 0.5f, 0.6f);
    const AnimationClip swipe = ProceduralClips::Swipe({0.f, 0.f, 0.f}, {3.f, 1.f, 0.f});
    EXPECT_TRUE(tap.loop());
    EXPECT_TRUE(swipe.loop());
    struct Case {
        float t;
        float scale;
        glm::vec3 position;
    };
    for (const Case& c : {Case{0.f, 2.f, {0, 0, 0}}, Case{0.5f, 1.f, {3, 1, 0}}, Case{1.f, 2.f, {0, 0, 0}}}) {
        tap.Sample(*hand, c.t);
        swipe.Sample(*hand, c.t);
        EXPECT_NEAR(hand->transform().localScale().x, c.scale, kEps) << c.t;
        EXPECT_NEAR(glm::length(hand->transform().localPosition() - c.position), 0.f, kEps) << c.t;
    }
    swipe.Sample(*hand, 0.25f);
    EXPECT_NEAR(hand->transform().localPosition().x, 1.5f, kEps) << "half-way out at a quarter";
}

}  // namespace
}  // namespace easel
