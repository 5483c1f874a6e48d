// The tween-handle and emission helpers, run against both copies: Util (the kit's) and TweenUtils.
#include "game/ui/TweenUtils.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/testing/TestApp.h"
#include "game/ui/Util.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::Sequence;
using easel::Tween;

template <class Helpers>
class TweenHelpersTest : public ::testing::Test {
protected:
    // A one-second linear tween of `value` from 0 to 1 that counts its completions.
    Tween Linear() {
        return easel::tween::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f)
            .SetEase(easel::Ease::Linear)
            .OnComplete([this] { ++completions; });
    }

    easel::testing::TestApp app;
    float value = 0.f;
    int completions = 0;
};

using HelperTypes = ::testing::Types<Varnek::HyperCasual::Util, TweenUtils>;
TYPED_TEST_SUITE(TweenHelpersTest, HelperTypes);

TYPED_TEST(TweenHelpersTest, KillStopsAPlayingTweenWhereItIsAndClearsTheHandle) {
    Tween t = this->Linear();
    this->app.Advance(0.5f);
    const float reached = this->value;
    ASSERT_GT(reached, 0.f);
    ASSERT_LT(reached, 1.f);

    TypeParam::Kill(t);
    EXPECT_FALSE(t);
    this->app.Advance(1.f);
    EXPECT_EQ(this->value, reached);  // no jump to the end
    EXPECT_EQ(this->completions, 0);
}

TYPED_TEST(TweenHelpersTest, KillOfAnEndedOrEmptyHandleOnlyClearsIt) {
    Tween done = this->Linear();
    this->app.Advance(1.2f);
    ASSERT_EQ(this->completions, 1);
    Tween later = this->Linear();  // must survive a kill of the old handle
    TypeParam::Kill(done);
    EXPECT_FALSE(done);
    EXPECT_TRUE(later.IsPlaying());

    Tween empty;
    TypeParam::Kill(empty);
    EXPECT_FALSE(empty);
}

TYPED_TEST(TweenHelpersTest, KillOfASequenceStopsItsTweens) {
    Sequence s = easel::tween::Sequence().Append(this->Linear());
    this->app.Advance(0.3f);
    const float reached = this->value;
    TypeParam::Kill(s);
    EXPECT_FALSE(s);
    this->app.Advance(1.f);
    EXPECT_EQ(this->value, reached);
}

TYPED_TEST(TweenHelpersTest, KillAndNewReplacesTheSequenceWithAFreshOne) {
    Sequence s = easel::tween::Sequence().Append(this->Linear());
    this->app.Advance(0.3f);
    const Sequence old = s;
    const Sequence fresh = TypeParam::KillAndNew(s);
    EXPECT_EQ(fresh, s);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(old.IsPlaying());

    // The new one is empty and usable: what is appended to it plays.
    this->value = 0.f;
    s.Append(this->Linear());
    this->app.Advance(1.2f);
    EXPECT_EQ(this->value, 1.f);
    EXPECT_EQ(this->completions, 1);

    Sequence none;
    EXPECT_TRUE(TypeParam::KillAndNew(none));
}

TYPED_TEST(TweenHelpersTest, DOEmmisionDrivesACopyReadAtTheCallAndWritesItEveryUpdate) {
    auto material = std::make_shared<easel::Material>();
    TypeParam::SetEmmisionColor(*material, Color(0.f, 0.f, 0.f, 1.f));
    const Tween t = TypeParam::DOEmmison(material, Color(1.f, 1.f, 1.f, 1.f), 1.f);
    ASSERT_TRUE(t);

    // Changed after the call: the tween still starts from the value it read.
    material->SetColor("_EmissionColor", Color(1.f, 0.f, 0.f, 1.f));
    this->app.Frames(10);
    Color c = TypeParam::GetEmmisionColor(*material);
    EXPECT_GT(c.g, 0.f);
    EXPECT_EQ(c.r, c.g);

    // Overwritten mid-way: the next update puts the tween's value back.
    material->SetColor("_EmissionColor", Color(0.f, 0.f, 1.f, 1.f));
    this->app.Frames(1);
    c = TypeParam::GetEmmisionColor(*material);
    EXPECT_EQ(c.r, c.b);

    this->app.Advance(1.f);
    EXPECT_EQ(TypeParam::GetEmmisionColor(*material), Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(easel::tween::Kill(material.get()), 0);  // ended; it was findable by its material
}

TYPED_TEST(TweenHelpersTest, DOEmmisonIsKilledByItsMaterialAndNeedsOne) {
    auto material = std::make_shared<easel::Material>();
    const Tween t = TypeParam::DOEmmison(material, Color(1.f, 1.f, 1.f, 1.f), 1.f);
    EXPECT_EQ(easel::tween::Kill(material.get()), 1);
    EXPECT_FALSE(t.IsPlaying());

    const Tween none = TypeParam::DOEmmison(std::shared_ptr<easel::Material>(), Color(), 1.f);
    EXPECT_FALSE(none);
    EXPECT_EQ(this->app.log().Count(easel::LogLevel::Error, "DOEmmison"), 1);
}

}  // namespace
}  // namespace Corvane
