/*
 * Plays whole sprays on a test app with a hand-moved clock and compares the icons' places with the
 * screen points passed in, which the overlay canvas lets it do directly. It also covers the calls
 * that use no icon: an amount of zero or less, and a root the points cannot be put on.
 */
#include "game/ui/Shooter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Varnek::HyperCasual::UI {
namespace {

// A shooter on an overlay canvas (one world unit a screen pixel), its coin icons pooled under it.
class ShooterTest : public ::testing::Test {
protected:
    // The root is stretched over the canvas and also serves as the parent of the pooled icons.
    ShooterTest() {
        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* o = easel::CreateUIObject("Shooter", &canvas->transform());
        o->rectTransform()->StretchToParent();
        shooter = o->AddComponent<Shooter>();
        shooter->_root = o->rectTransform();
        // Static, so the template is made once and shared by the tests, while each test has a pool
        // of its own.
        static const auto coin = std::make_shared<easel::Template>("Tests/Coin", [] {
            easel::SceneObject* icon = easel::CreateUIObject("Coin");
            icon->AddComponent<easel::Image>();
            return icon;
        });
        shooter->_pool.Setup(coin, &o->transform());
    }

    easel::testing::TestApp app{easel::testing::TestApp::Options{}};
    Shooter* shooter = nullptr;
};

TEST_F(ShooterTest, IconsPopSpreadAndLandTogetherThenGoBackToThePool) {
    const glm::vec3 from{200.f, 300.f, 0.f}, to{900.f, 1700.f, 0.f};
    const easel::Sequence s = shooter->SpreadFire(3, from, to, {100.f, 60.f}, 0.2f);
    ASSERT_TRUE(s);
    // Delay, pop, hold and flight add up to 1.3 s. The 0.25 s spread runs alongside the longer pop
    // and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f + 0.35f + 0.5f + 0.25f);
    // Fetched now, because landed icons are inactive and GetActives would no longer list them.
    const auto icons = shooter->_pool.GetActives();
    ASSERT_EQ(icons.size(), 3u);

    // At 0.65 s the icons are in their hold, which lasts from 0.55 s to 1.05 s. A spread of 100 by
    // 60 means at most 50 and 30 to either side.
    app.Advance(0.2f + 0.35f + 0.1f);  // popped and spread: inside the spread box around the start
    for (easel::RectTransform* icon : icons) {
        EXPECT_NEAR(icon->localScale().x, 1.f, 1e-4f);
        EXPECT_LE(std::abs(icon->position().x - from.x), 50.f + 1e-3f);
        EXPECT_LE(std::abs(icon->position().y - from.y), 30.f + 1e-3f);
    }
    // Brings the time to 1.35 s, just past the end.
    app.Advance(0.7f);
    for (easel::RectTransform* icon : icons) {
        EXPECT_NEAR(icon->position().x, to.x, 1e-3f);
        EXPECT_NEAR(icon->position().y, to.y, 1e-3f);
        EXPECT_FALSE(icon->gameObject().activeSelf()) << "back in the pool";
    }
    shooter->SpreadFire(2, from, to, {0.f, 0.f}, 0.f);
    EXPECT_EQ(shooter->_pool.list().size(), 3u) << "free icons are reused";
    // Called with two icons still in flight, so it must free them before they land.
    shooter->Format();
    EXPECT_TRUE(shooter->_pool.GetActives().empty());
}

TEST_F(ShooterTest, NoIconsHoldsOnlyTheDelayAndAPointOffThePlaneFailsWithItsErrorLine) {
    for (const int amount : {0, -2}) {
        const easel::Sequence s =
            shooter->SpreadFire(amount, {0.f, 0.f, 0.f}, {10.f, 10.f, 0.f}, {1.f, 1.f}, 0.7f);
        // Still a valid sequence, unlike the failed call below, so a caller can wait on it.
        ASSERT_TRUE(s) << amount;
        EXPECT_FLOAT_EQ(s.Duration(), 0.7f) << amount;
        EXPECT_TRUE(shooter->_pool.list().empty()) << amount;
    }

    shooter->_root->setLocalEulerAngles({0.f, 90.f, 0.f});  // seen edge-on: no point lands on it
    app.log().Clear();
    const easel::Sequence s = shooter->SpreadFire(3, {0.f, 0.f, 0.f}, {10.f, 10.f, 0.f}, {1.f, 1.f}, 0.f);
    EXPECT_FALSE(s);
    EXPECT_EQ(app.log().Count(easel::LogLevel::Error, "何か失敗してますよ"), 1);
    EXPECT_TRUE(shooter->_pool.list().empty()) << "no icon used";
}

}  // namespace
}  // namespace Varnek::HyperCasual::UI
