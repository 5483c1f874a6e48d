// Animator: states by name, default state, time and speed, loops, end poses, activation, unknown names.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/testing/TestApp.h"

namespace easel {
namespace {

// Each frame lasts 0.1 s, so a one-second clip advances by 0.1 per frame. Time is shared between
// tests, hence the reset in TearDown. The scene and object members are initialised from app, so
// they must stay declared after it.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { app.SetFrameSeconds(0.1f); }
    void TearDown() override { Time::Reset(); }

    // A clip that writes its normalized time (plus an offset telling clips apart) into position x.
    static AnimationClip Probe(float duration, float offset = 0.f, bool loop = false) {
        // The offset is captured by value because the clip outlives this call.
        return AnimationClip(
            "Probe", duration,
            [offset](SceneObject& o, float t) {
                o.transform().setLocalPosition({offset + t, 0.f, 0.f});
            },
            loop);
    }
    float Shown() const { return object->transform().localPosition().x; }

    void Frames(int n) { app.Frames(n); }

    testing::TestApp app;
    Scene& scene = app.app().scene();
    SceneObject* object = scene.CreateObject("Hand");
    LogCapture log;
};

TEST_F(AnimatorTest, TheFirstStateIsEnteredOnActivationAndPlayChangesStateByName) {
    // Deactivated first, since AddState on an active animator would enter Idle at once and leave
    // nothing for OnEnable to do.
    object->SetActive(false);
    Animator* animator = object->AddComponent<Animator>();
    animator->AddState("Idle", Probe(1.f, 10.f));
    animator->AddState("Run", Probe(1.f, 20.f));
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    object->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Frames(1);
    // Idle's offset of 10 plus one frame of 0.1 s over a duration of 1 s.
    EXPECT_NEAR(Shown(), 10.1f, 1e-5f);

    animator->Play("Run");
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_FALSE(animator->IsInState("Idle"));
    // Play resets the time but doesn't pose; Run's pose shows only after the next frame.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.f);
    Frames(1);
    EXPECT_NEAR(Shown(), 20.1f, 1e-5f);

    animator->Play("Fly");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Hand': no state named 'Fly'"), 1);
    EXPECT_TRUE(animator->IsInState("Run")) << "an unknown state changes nothing";
    EXPECT_FALSE(animator->HasState("Fly"));
}

TEST_F(AnimatorTest, NonLoopingStatesHoldTheirEndPoseAndLoopingOnesWrap) {
    Animator* animator = object->AddComponent<Animator>();
    animator->AddState("Once", Probe(0.5f));
    animator->AddState("Loop", Probe(0.5f), true);
    animator->Play("Once");
    Frames(3);
    // Each frame adds 0.1 / 0.5 = 0.2, so three frames give 0.6, and the five that follow would
    // pass 1 without the clamp.
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f);
    EXPECT_FALSE(animator->isFinished());
    Frames(5);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f);
    EXPECT_TRUE(animator->isFinished());
    EXPECT_FLOAT_EQ(Shown(), 1.f);
    // Moves the object away from its end pose, so another Sample by the finished state would show
    // as x = 1.
    object->transform().setLocalPosition({-5.f, 0.f, 0.f});
    Frames(1);
    EXPECT_FLOAT_EQ(Shown(), -5.f) << "a finished state does not pose again every frame";

    animator->Play("Loop");
    Frames(7);
    // Seven frames of 0.2 count on to 1.4, while the clip is sampled with the fraction, 0.4.
    EXPECT_NEAR(animator->normalizedTime(), 1.4f, 1e-4f);
    EXPECT_NEAR(Shown(), 0.4f, 1e-4f);
    EXPECT_FALSE(animator->isFinished());
}

TEST_F(AnimatorTest, SpeedsScaleTimeAndPlayCanStartPartWay) {
    Animator* animator = object->AddComponent<Animator>();
    // With nullopt the state takes the clip's own loop setting, which Probe leaves false.
    animator->AddState("Slow", Probe(1.f), std::nullopt, 0.5f);
    animator->speed = 2.f;
    animator->Play("Slow", 0.25f);
    Frames(2);
    // The speeds multiply to 2 × 0.5 = 1, so two frames add 0.2 to the start of 0.25.
    EXPECT_NEAR(animator->normalizedTime(), 0.45f, 1e-5f);
    animator->speed = 0.f;
    Frames(2);
    EXPECT_NEAR(animator->normalizedTime(), 0.45f, 1e-5f) << "paused";
}

TEST_F(AnimatorTest, ClipsRunOnlyWhileTheObjectIsActiveAndZeroLengthClipsJumpToTheirEnd) {
    Animator* animator = object->AddComponent<Animator>();
    animator->AddState("Walk", Probe(1.f));
    animator->AddState("Rest", Probe(0.f, 7.f));
    animator->Play("Walk");
    Frames(2);
    object->SetActive(false);
    Frames(3);
    object->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Walk")) << "kept across deactivation";
    // Two active frames make 0.2; the three inactive ones add nothing, and enabling again doesn't
    // restart a state already entered.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f);

    animator->Play("Rest");
    Frames(1);
    EXPECT_TRUE(animator->isFinished());
    // The zero duration puts the time at 1 in a single frame, so x is the offset 7 plus 1.
    EXPECT_FLOAT_EQ(Shown(), 8.f);
}

}  // namespace
}  // namespace easel
