/*
 * Runs the counter inside a test app and moves time forward by fixed amounts, comparing the stored
 * count, the shown text and the scale with what the tween durations allow. Advances meant to
 * finish an animation overshoot its duration slightly.
 */
#include "game/ui/CoinCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"

namespace Varnek::HyperCasual::UI {
namespace {

class CoinCounterTest : public ::testing::Test {
protected:
    CoinCounterTest() {
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* o = easel::CreateUIObject("Coins", &canvas->transform());
        counter = o->AddComponent<CoinCounter>();
        counter->_amount = easel::CreateUIObject("Amount", &o->transform())->AddComponent<easel::Text>();
    }
    std::string Shown() const { return counter->_amount->text(); }
    float Scale() const { return counter->transform().localScale().x; }

    // Declared first, so the app is running before the constructor body creates UI objects, and it
    // is destroyed last.
    easel::testing::TestApp app{easel::testing::TestApp::Options{}};
    CoinCounter* counter = nullptr;
};

TEST_F(CoinCounterTest, CountsToItsTargetRewritingTheTextAndForgetsTheTweenAtTheEnd) {
    counter->Set(10);
    EXPECT_EQ(Shown(), "10");
    const easel::Tween count = counter->To(110, 1.f);
    EXPECT_TRUE(count.IsPlaying());
    app.Advance(0.5f);
    // Only bounds are checked midway, so the test does not depend on the easing curve.
    EXPECT_GT(counter->_count, 10);
    EXPECT_LT(counter->_count, 110);
    EXPECT_EQ(Shown(), std::to_string(counter->_count));
    // 1.1 s in total, past the 1 s duration.
    app.Advance(0.6f);
    EXPECT_EQ(Shown(), "110");
    EXPECT_FALSE(counter->_countTweener);

    // A new count replaces the one under way; a killed count stays where it is.
    counter->To(0, 1.f);
    app.Advance(0.3f);
    counter->To(500, 0.5f);
    // Had the count to 0 survived, it would be only 0.9 s into its 1 s here and still writing to
    // the text.
    app.Advance(0.6f);
    EXPECT_EQ(Shown(), "500");
    counter->To(0, 1.f);
    app.Advance(0.3f);
    counter->KillCountTween();
    const std::string stopped = Shown();
    app.Advance(1.f);
    EXPECT_EQ(Shown(), stopped);
    EXPECT_FALSE(counter->_countTweener);
}

TEST_F(CoinCounterTest, InflateGrowsAndBouncesBackAndASecondCallWhileItPlaysDoesNotRestartIt) {
    counter->PlayInflate();
    // Exactly kInflateUp, the top of the growth; the tolerance allows for frame steps.
    app.Advance(0.15f);
    EXPECT_NEAR(Scale(), CoinCounter::kInflateScale, 0.05f);
    app.Advance(0.1f);
    counter->PlayInflate();  // ignored: the running bounce ends when it would have
    // 0.15 + 0.1 + 0.17 = 0.42 s, just past the 0.4 s of the whole bounce. A restart by the second
    // call would be only 0.17 s in, still near full size.
    app.Advance(0.17f);
    EXPECT_FLOAT_EQ(Scale(), 1.f) << "started over instead of going on";
    EXPECT_FALSE(counter->_scaleSeq);

    counter->PlayInflate();  // over: a new one plays
    // Two thirds of the way up; even growth would give about 1.33.
    app.Advance(0.1f);
    EXPECT_GT(Scale(), 1.2f);
    counter->KillScaleSeq();
    EXPECT_FALSE(counter->_scaleSeq);
}

}  // namespace
}  // namespace Varnek::HyperCasual::UI
