/*
 * Checks the conversions between screen points and points on a UI rectangle, and the re-parenting
 * that keeps a rectangle in place. The tests build their scene through the fixture's rig and
 * compare results with values worked out by hand or recorded before the change. A null camera
 * stands for an overlay canvas.
 */
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Matchers.h"
#include "engine/ui/UiTestRig.h"

namespace easel {
namespace {

using easel::testing::UiTestRig;

class RectTransformUtilityTest : public ::testing::Test {
protected:
    UiTestRig rig;
};

TEST_F(RectTransformUtilityTest, ScreenPointToLocalPointFollowsRotationAndScale) {
    SceneObject* o = rig.scene.CreateUIObject("Box", &rig.canvasObject->transform());
    RectTransform* rt = o->rectTransform();
    rt->setSizeDelta({200, 100});
    rt->setPosition({500, 500, 0});
    rt->setLocalEulerAngles({0, 0, 90});
    rt->setLocalScale({2, 2, 1});
    struct Case {
        glm::vec2 screen, local;
        bool inside;
    };
    // With a centred pivot the rect spans ±100 by ±50 in local units. Undoing the quarter turn
    // maps a screen offset (x, y) to (y, -x), and undoing the scale halves it: (590, 500) is
    // offset (90, 0), so local (0, -45), while (610, 500) gives (0, -55), past the edge.
    const std::vector<Case> cases = {
        {{500, 500}, {0, 0}, true},
        {{500, 600}, {50, 0}, true},  // local +x runs up the screen
        {{590, 500}, {0, -45}, true},
        {{610, 500}, {0, -55}, false},
    };
    for (const Case& c : cases) {
        glm::vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, c.screen, nullptr, local));
        EXPECT_TRUE(testing::Near(local, c.local, 1e-3f)) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rt, c.screen), c.inside);
    }
    // A zero z scale leaves the rect's plane intact.
    rt->setLocalScale({2, 2, 0});
    // The local-to-world matrix now has no inverse, so the hit cannot depend on inverting it.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {500, 600}));
    // Seen edge-on there is no single point.
    rt->setLocalEulerAngles({0, 90, 0});
    glm::vec2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {500, 500}, nullptr, local));
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 56}), glm::vec2(12, 34));
}

TEST_F(RectTransformUtilityTest, ThroughACameraOnlyPlanesAheadAreHit) {
    auto* cam = rig.scene.CreateObject("Camera")->AddComponent<Camera>();
    SceneObject* o = rig.scene.CreateUIObject("Board");
    RectTransform* rt = o->rectTransform();
    rt->setSizeDelta({4, 4});
    rt->setPosition({0, 0, 10});
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {540, 960}, cam, local));
    testing::ExpectNear(local, {0.f, 0.f});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {540, 960}, cam));
    rt->setPosition({0, 0, -10});
    // The line through the screen point meets this plane only behind the camera, which must not
    // count.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {540, 960}, cam, local));
}

TEST_F(RectTransformUtilityTest, SetParentKeepScreenPlacementKeepsTheCornersWhateverTheAnchors) {
    SceneObject* a = rig.AddBox("A", {100, 100, 400, 400});
    SceneObject* b = rig.AddBox("B", {600, 900, 200, 300});
    SceneObject* item = rig.scene.CreateUIObject("Item", &a->transform());
    RectTransform* rt = item->rectTransform();
    // Stretched anchors tie the size to the parent: 0.5 * 400 - 20 = 180 by 400 - 40 = 360 in A.
    // In B, 200 by 300, the size delta must become (80, 60) to keep that.
    rt->setAnchorMin({0.25f, 0.f});
    rt->setAnchorMax({0.75f, 1.f});
    rt->setSizeDelta({-20, -40});
    rt->setAnchoredPosition({5, 7});
    const auto before = rt->GetWorldCorners();
    // The moves follow one another without a reset, so drift would add up against the first
    // corners.
    for (Transform* parent :
         {&b->transform(), &rig.canvasObject->transform(), static_cast<Transform*>(nullptr)}) {
        RectTransformUtility::SetParentKeepScreenPlacement(*rt, parent);
        EXPECT_EQ(rt->parent(), parent);
        const auto after = rt->GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-3f) << i;
        }
    }
}

}  // namespace
}  // namespace easel
