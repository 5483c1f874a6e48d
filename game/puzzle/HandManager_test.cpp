// The pointing hand as the scene builds it: DisplayHand places the hand and picks the gesture; the gestures
// move only the hand's posed child, so the hand stays where it was put.
#include "game/puzzle/HandManager.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "game/scene/HandTemplate.h"

namespace Corvane {
namespace {

using easel::testing::ExpectNear;
using HandType = HandManager::HandType;

class HandManagerTest : public ::testing::Test {
protected:
    HandManagerTest() {
        hand = HandTemplate::Hand(HandTemplate::Build());
        pose = &hand->_animator->transform();
    }
    easel::testing::TestApp app;
    HandManager* hand = nullptr;
    easel::Transform* pose = nullptr;
};

TEST_F(HandManagerTest, DisplayHandPlacesTheHandAndPlaysTheGestureOfItsType) {
    hand->Visible(true);
    const struct {
        HandType type;
        glm::vec3 pos;
        const char* state;  // the gesture playing afterwards
    } rows[] = {
        {HandType::TAP, {1.f, 0.f, 2.f}, "Tap"},
        {HandType::SWIPE, {0.f, 0.f, -1.f}, "Swipe"},
        {static_cast<HandType>(2), {-0.5f, 0.2f, 0.3f}, "Swipe"},  // an unknown type only moves the hand
        {HandType::TAP, {0.3f, 0.2f, -1.4f}, "Tap"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        hand->DisplayHand(row.type, row.pos);
        for (int frame = 0; frame < 40; ++frame) {
            app.Frames(1);
            ExpectNear(hand->transform().localPosition(), row.pos);
        }
        EXPECT_TRUE(hand->_animator->IsInState(row.state));
    }
}

TEST_F(HandManagerTest, TheGesturesPoseTheChildAndATapAfterASwipeStartsFromItsOwnRest) {
    hand->Visible(true);
    hand->DisplayHand(HandType::SWIPE, {0.f, 0.f, -1.f});
    app.Advance(HandTemplate::kSwipeDuration * 0.4f);
    EXPECT_GT(pose->localPosition().z, HandTemplate::kSwipeFrom.z + 0.2f);  // running up the stroke
    hand->DisplayHand(HandType::TAP, {0.f, 0.2f, -1.4f});
    app.Frames(1);
    ExpectNear(pose->localPosition(), HandTemplate::kTapRest);
    app.Advance(HandTemplate::kTapDuration * 0.5f);
    EXPECT_LT(pose->localScale().x, 0.95f);  // pressed
    ExpectNear(pose->localPosition(), HandTemplate::kTapRest);
}

TEST_F(HandManagerTest, HiddenTheHandKeepsItsPlaceAndGesture) {
    EXPECT_FALSE(hand->gameObject().activeSelf());  // hidden until first shown
    hand->Visible(true);
    hand->DisplayHand(HandType::SWIPE, {0.f, 0.f, -1.f});
    app.Frames(2);
    hand->Visible(false);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    app.Frames(2);
    hand->Visible(true);
    EXPECT_TRUE(hand->gameObject().activeSelf());
    ExpectNear(hand->transform().localPosition(), {0.f, 0.f, -1.f});
    EXPECT_TRUE(hand->_animator->IsInState("Swipe"));
}

}  // namespace
}  // namespace Corvane
