/*
 * Checks rotation order, world and local conversion, re-parenting and hierarchy queries on small
 * trees whose results can be worked out by hand, then the anchored placement of RectTransform.
 * Each test builds its own Scene, so no objects carry over between them.
 */
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/testing/Matchers.h"

namespace easel {
namespace {

using testing::ExpectNear;

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    // z first: (1,0,0) turned 90° about z is (0,1,0); then 90° about x takes it to (0,0,1); then y to
    // (1,0,0).
    const glm::quat q = Transform::FromEuler({90, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(Transform::FromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, EulerRoundTripsAndWrapsIntoZeroTo360) {
    // Each x lies within 90 degrees of zero (350 is -10), the range asin can return. {120, 0, 0}
    // would come back as {60, 180, 180}, the same rotation in other numbers.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {0, 180, 0}, {45, 300, 120}};
    for (const glm::vec3& e : cases) ExpectNear(Transform::ToEuler(Transform::FromEuler(e)), e, 1e-2f);
    ExpectNear(Transform::ToEuler(Transform::FromEuler({0, -90, 0})), {0, 270, 0}, 1e-2f);
    // A full turn must read as 0; a result just under 360 would miss the tolerance.
    ExpectNear(Transform::ToEuler(Transform::FromEuler({0, 0, 360})), {0, 0, 0}, 1e-2f);
}

TEST(TransformTest, WorldValuesComposeThroughParents) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    SceneObject* child = scene.CreateObject("c", &parent->transform());
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({1, 0, 0});
    // (1,0,0) doubles to (2,0,0), turns to (0,2,0), and the parent's position brings it to
    // (10,2,0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    // The result keeps length 1 although the parent's scale is 2, since directions ignore scale.
    ExpectNear(child->transform().InverseTransformDirection({0, 1, 0}), {1, 0, 0});
    child->transform().setPosition({10, 4, 0});
    // Backwards: (10,4,0) less (10,0,0) is (0,4,0), turned back (4,0,0), halved (2,0,0).
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    parent->transform().setPosition({5, 5, 0});
    parent->transform().setLocalScale({2, 2, 2});
    SceneObject* a = scene.CreateObject("a");
    a->transform().setPosition({1, 1, 0});
    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), {1, 1, 0});
    // The local scale has become 0.5 to cancel the parent's 2.
    ExpectNear(a->transform().lossyScale(), {1, 1, 1});

    SceneObject* b = scene.CreateObject("b");
    b->transform().setPosition({1, 1, 0});
    b->transform().SetParent(&parent->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 1, 0});
    // The local value is kept and read in the new parent's space: 5 + 2 * 1 = 7.
    ExpectNear(b->transform().position(), {7, 7, 0});

    // A child turned on its side under a non-uniform parent keeps its world shape when it leaves it.
    SceneObject* flat = scene.CreateObject("flat");
    flat->transform().setLocalScale({3, 1, 3});
    SceneObject* plane = scene.CreateObject("plane", &flat->transform());
    plane->transform().setLocalEulerAngles({90, 0, 0});
    plane->transform().setLocalScale(glm::vec3(0.15f));
    const glm::vec3 corner = plane->transform().TransformPoint({1, 1, 1});
    plane->transform().SetParent(&parent->transform(), true);
    ExpectNear(plane->transform().TransformPoint({1, 1, 1}), corner);
    // Turned 90 degrees about x, the plane's y lies along flat's z (scale 3) and its z along
    // flat's y (scale 1). Its world sizes are 0.45, 0.45 and 0.15, and the new parent's 2 halves
    // them. Dividing lossyScale per axis would swap the last two.
    ExpectNear(plane->transform().localScale(), {0.225f, 0.225f, 0.075f});
}

TEST(TransformTest, HierarchyQueriesAndCycleRefusal) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = scene.CreateObject("a", &root->transform());
    SceneObject* b = scene.CreateObject("b", &a->transform());
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    // Find matches direct children only at each level, so the grandchild needs its full path.
    EXPECT_EQ(root->transform().Find("b"), nullptr);
    EXPECT_TRUE(b->transform().IsChildOf(root->transform()));
    root->transform().SetParent(&b->transform());  // would make a cycle: refused
    EXPECT_EQ(root->transform().parent(), nullptr);

    SceneObject* c = scene.CreateObject("c", &root->transform());
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    // Moving c to the front pushes a from index 0 to 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

TEST(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    Scene scene;
    SceneObject* canvas = scene.CreateUIObject("canvas");
    RectTransform* crt = canvas->rectTransform();
    crt->setSizeDelta({1080, 1920});
    SceneObject* item = scene.CreateUIObject("item", &canvas->transform());
    RectTransform* rt = item->rectTransform();
    // Anchored to the bottom-left corner with its pivot there too.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({100, 50});
    rt->setAnchoredPosition({10, 20});
    // The canvas is centred on its origin, so its bottom-left corner is (-540, -960), and the
    // anchored position is added to that.
    ExpectNear(rt->localPosition(), {-540 + 10, -960 + 20, 0});
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {-530, -940, 0});
    // The corner opposite corners[0]: -530 + 100 and -940 + 50.
    ExpectNear(corners[2], {-430, -890, 0});

    // Stretching follows the parent's size.
    rt->StretchToParent();
    EXPECT_FLOAT_EQ(rt->rect().width, 1080);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920);

    // Writing the local position writes the anchored position.
    rt->SetAnchorsAndSize({0.5f, 0.5f}, {10, 10});
    rt->setLocalPosition({30, 40, 5});
    // Both anchors sit at the canvas centre, which is also its origin, so local x and y equal the
    // anchored position.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(30, 40));
    EXPECT_FLOAT_EQ(rt->localPosition().z, 5);
}

}  // namespace
}  // namespace easel
