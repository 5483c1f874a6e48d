/*
 * Runs ray queries against small scenes whose distances and normals can be worked out by hand.
 * Most tests place boxes with MakeBox, shoot a ray along +z from z = -10 and compare the hit with
 * the expected collider, point, normal and distance. The queries search the current scene, so a
 * test that needs a fresh one declares its own local Scene. The last test goes through a camera,
 * from world position to screen and back to a ray.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/testing/Matchers.h"

namespace easel {
namespace {

// Floats near 10 are about 1e-6 apart, so this leaves room for rounding that builds up over
// rotations and normalisation.
constexpr float kEps = 1e-4f;

using testing::ExpectNear;

// Holds the scene the boxes go into and puts back the global state that tests change: the screen,
// the layer names and the trigger flag. Without that, a test that turns triggers off would alter
// the ones after it.
class PhysicsTest : public ::testing::Test {
protected:
    // The on-screen bounds in the camera test rely on this resolution.
    void SetUp() override { Screen::SetResolution(1080, 1920, false); }
    void TearDown() override {
        Screen::Reset();
        LayerMask::ResetLayerNames();
        Physics::setQueriesHitTriggers(true);
    }

    BoxCollider* MakeBox(const std::string& name, const glm::vec3& position,
                         const glm::vec3& size = glm::vec3(1.f), Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->transform().setPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->setSize(size);
        return box;
    }

    // Looks along +z from z = -10.
    static Ray AlongZ(float x = 0.f, float y = 0.f) { return Ray({x, y, -10.f}, {0.f, 0.f, 1.f}); }

    Scene scene;
};

TEST_F(PhysicsTest, NearestOfTwoBoxesWithPointNormalAndDistance) {
    // The far box is created first, so a query that simply returned the first collider it met
    // would fail here.
    BoxCollider* far = MakeBox("far", {0, 0, 5});
    BoxCollider* near = MakeBox("near", {0, 0, 0}, {2, 2, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(0.5f, 0.5f), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.gameObject(), &near->gameObject());
    EXPECT_EQ(hit.transform(), &near->transform());
    // The near box has half size 1, so its front face is at z = -1, which is 9 units from z = -10.
    EXPECT_NEAR(hit.distance, 9.f, kEps);
    ExpectNear(hit.point, {0.5f, 0.5f, -1.f});
    ExpectNear(hit.normal, {0, 0, -1});

    // From the other side the far box is the nearer one, and its +z face is hit.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 20}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider, far);
    // The far box spans z = 4.5 to 5.5; from z = 20 its +z face is 20 - 5.5 = 14.5 away.
    EXPECT_NEAR(hit.distance, 14.5f, kEps);
    ExpectNear(hit.normal, {0, 0, 1});

    // The distances are 14.5 and 19, so the sorted order here is also the creation order.
    const std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 20}, {0, 0, -1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, far);
    EXPECT_EQ(all[1].collider, near);
}

TEST_F(PhysicsTest, EntersThroughTheFaceItCrosses) {
    MakeBox("box", {0, 0, 0}, {2, 2, 2});
    struct Case {
        glm::vec3 origin, direction, normal;
        float distance;
    };
    // The box spans -1 to 1 on each axis. In the last row the ray runs from (-4, -4) to the edge
    // at (-1, -1), a step of (3, 3) with length 3√2; the direction (1, 1, 0) is normalised by Ray,
    // so the distance is in world units.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 4.f},
        {{5, 0.5f, 0}, {-1, 0, 0}, {1, 0, 0}, 4.f},
        {{0, 7, 0}, {0, -1, 0}, {0, 1, 0}, 6.f},
        {{0, -3, 0.9f}, {0, 1, 0}, {0, -1, 0}, 2.f},
        {{-4, -4, 0}, {1, 1, 0}, {-1, 0, 0}, 3.f * std::sqrt(2.f)},  // exactly through an edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "origin " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(c.origin, c.direction), hit));
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        // Only the edge row has equal x and y, so this condition skips the normal there; its unit
        // length is still checked below.
        if (c.origin.x != c.origin.y) ExpectNear(hit.normal, c.normal);  // an edge has no single normal
        EXPECT_NEAR(glm::length(hit.normal), 1.f, kEps);
    }
}

TEST_F(PhysicsTest, MissesBesideBehindAndParallel) {
    MakeBox("box", {0, 0, 0}, {2, 2, 2});
    // The third ray has y = 1.5 against a half size of 1, so the test for parallel faces rejects
    // it. The diagonal follows z = x + 2.1 and is at z = 1.1 when it reaches x = -1, just past the
    // corner at z = 1.
    const Ray misses[] = {
        AlongZ(1.01f, 0.f),              // beside the box
        Ray({0, 0, 5}, {0, 0, 1}),       // box behind the origin
        Ray({0, 1.5f, -5}, {1, 0, 0}),   // parallel to the faces, above the box
        Ray({-5, 0, -2.9f}, {1, 0, 1}),  // diagonal passing just outside a corner
    };
    for (const Ray& ray : misses) EXPECT_FALSE(Physics::Raycast(ray));
    // A ray just inside the same box must hit, which shows that the misses above are not caused by
    // a broken setup.
    EXPECT_TRUE(Physics::Raycast(AlongZ(0.99f, -0.99f)));
}

TEST_F(PhysicsTest, RayStartingInsideHitsAtDistanceZero) {
    BoxCollider* box = MakeBox("box", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.3f, 0.4f}, {0, 1, 0}), hit));
    EXPECT_EQ(hit.collider, box);
    // Compared exactly: the entry distance starts at 0 and no face lies ahead of the origin to
    // raise it, so there is no rounding.
    EXPECT_EQ(hit.distance, 0.f);
    ExpectNear(hit.point, {0.2f, 0.3f, 0.4f});
    // No entry face exists for an inside start, so the normal is the reversed ray direction.
    ExpectNear(hit.normal, {0, -1, 0});
}

TEST_F(PhysicsTest, MaxDistanceIsInclusiveAndExcludesFartherBoxes) {
    MakeBox("box", {0, 0, 0}, {2, 2, 2});  // entry at 9
    EXPECT_FALSE(Physics::Raycast(AlongZ(), 8.99f));
    // Entry and limit are both exactly 9, and the box is dropped only when the entry is greater
    // than the limit.
    EXPECT_TRUE(Physics::Raycast(AlongZ(), 9.f));
    EXPECT_FALSE(Physics::Raycast(AlongZ(), -1.f));
    // NaN compares false with everything; the limit check is written as "not at least 0" so that
    // it refuses NaN as well as negatives.
    EXPECT_FALSE(Physics::Raycast(AlongZ(), std::nanf("")));

    MakeBox("near", {0, 0, -7});  // entry at 2.5; the nearer box must win within the limit
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, 5.f));
    EXPECT_EQ(hit.gameObject()->name(), "near");
}

TEST_F(PhysicsTest, LayerMaskSelectsObjects) {
    LayerMask::SetLayerName(8, "Mask");
    LayerMask::SetLayerName(9, "Roller");
    BoxCollider* front = MakeBox("front", {0, 0, 0});
    BoxCollider* back = MakeBox("back", {0, 0, 5});
    front->gameObject().setLayer(LayerMask::NameToLayer("Mask"));
    back->gameObject().setLayer(LayerMask::NameToLayer("Roller"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, Physics::kInfinity, LayerMask::GetMask({"Roller"})));
    EXPECT_EQ(hit.collider, back);
    // Both boxes are selected now, so distance decides: 9.5 for the front one against 14.5 for the
    // back one.
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, Physics::kInfinity, LayerMask::GetMask({"Mask", "Roller"})));
    EXPECT_EQ(hit.collider, front);
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit, Physics::kInfinity, LayerMask::GetMask({"Default"})));
    // An empty mask selects no layer; it does not mean "no filter".
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit, Physics::kInfinity, 0));

    // Objects on a layer outside 0..31 are never hit, not even by "everything".
    back->gameObject().setLayer(40);
    front->gameObject().setLayer(-1);
    EXPECT_FALSE(Physics::Raycast(AlongZ(), Physics::kInfinity, LayerMask::kEverything));
}

TEST_F(PhysicsTest, IgnoreRaycastLayerIsLeftOutByDefaultOnly) {
    MakeBox("ignored", {0, 0, 0})->gameObject().setLayer(LayerMask::NameToLayer("Ignore Raycast"));
    // The default mask has bit 2 cleared, and that is the layer this box was put on.
    EXPECT_FALSE(Physics::Raycast(AlongZ()));
    EXPECT_TRUE(Physics::Raycast(AlongZ(), Physics::kInfinity, LayerMask::kEverything));
}

TEST_F(PhysicsTest, TriggersAreHitUnlessQueriesSkipThem) {
    BoxCollider* trigger = MakeBox("trigger", {0, 0, 0});
    trigger->setIsTrigger(true);
    BoxCollider* solid = MakeBox("solid", {0, 0, 5});
    RaycastHit hit;
    // The trigger is the nearer box, so it must hide the solid one while triggers count.
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, trigger);
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, solid);
}

// Each case takes the nearer of two boxes out of play; the ray must then hit the farther one.
TEST_F(PhysicsTest, HiddenDisabledAndDestroyedCollidersAreNotHit) {
    // A label for failure messages and the action that removes the near box. The action also gets
    // the scene, because destruction goes through it.
    struct Case {
        const char* what;
        std::function<void(Scene&, BoxCollider&)> takeOut;
    };
    const Case cases[] = {
        {"collider disabled", [](Scene&, BoxCollider& b) { b.setEnabled(false); }},
        {"object inactive", [](Scene&, BoxCollider& b) { b.gameObject().SetActive(false); }},
        {"parent inactive",
         [](Scene&, BoxCollider& b) { b.transform().parent()->gameObject().SetActive(false); }},
        {"object destroyed (deferred)", [](Scene& s, BoxCollider& b) { s.Destroy(&b.gameObject()); }},
        {"collider destroyed (deferred)", [](Scene& s, BoxCollider& b) { s.Destroy(&b); }},
        {"parent destroyed now",
         [](Scene& s, BoxCollider& b) { s.DestroyImmediate(&b.transform().parent()->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so that a destroyed or disabled object cannot leak into the
        // next. The queries must look in this one and not in the fixture's, which stays empty
        // here.
        Scene local;
        SceneObject* parent = local.CreateObject("parent");
        SceneObject* nearObject = local.CreateObject("near", &parent->transform());
        BoxCollider* nearBox = nearObject->AddComponent<BoxCollider>();
        SceneObject* farObject = local.CreateObject("far");
        farObject->transform().setPosition({0, 0, 5});
        BoxCollider* farBox = farObject->AddComponent<BoxCollider>();

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
        // Confirms that the near box was in play before it is taken out; otherwise the second
        // query would prove nothing.
        ASSERT_EQ(hit.collider, nearBox);
        c.takeOut(local, *nearBox);
        // Asked straight after the action with no frame in between, so a deferred destruction must
        // already hide the collider from queries.
        ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
        EXPECT_EQ(hit.collider, farBox);
        // Raycast shows just the nearest hit; the count of one shows that the near box is gone
        // from the full list too.
        EXPECT_EQ(Physics::RaycastAll(AlongZ()).size(), 1u);
    }
}

TEST_F(PhysicsTest, HitKeptPastItsColliderReadsEmpty) {
    BoxCollider* box = MakeBox("box", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    scene.Destroy(&box->gameObject());
    // The destruction is deferred, yet the reference must read empty at once and not when the
    // memory is finally freed.
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

// A box of size 1 under a parent scaled (2, 3, 2), turned 45° about y and lifted by its centre: world half
// extents (1, 1.5, 1), centre 3 units up.
TEST_F(PhysicsTest, RotatedAndScaledBox) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->transform().setLocalScale({2, 3, 2});
    BoxCollider* box = MakeBox("box", {0, 0, 0}, glm::vec3(1.f), &parent->transform());
    box->transform().setLocalEulerAngles({0, 45, 0});
    box->setCenter({0, 1, 0});

    // The sine and cosine of 45°.
    const float s = std::sqrt(0.5f);
    // The face whose outward normal is the box's +x axis, (s, 0, -s), lies at dot(p - c, n) = 1.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(0.1f, 3.f), hit));
    // With c = (0, 3, 0) and n = (s, 0, -s) the face satisfies s(x - z) = 1, so z = x - √2. At x =
    // 0.1 that is about -1.314, which puts the hit about 8.686 from the ray's start.
    const float zHit = 0.1f - std::sqrt(2.f);
    EXPECT_NEAR(hit.distance, zHit + 10.f, kEps);
    ExpectNear(hit.point, {0.1f, 3.f, zHit});
    ExpectNear(hit.normal, {s, 0, -s});

    // The turned box reaches out to x = ±√2 and y = 3 ± 1.5.
    EXPECT_TRUE(Physics::Raycast(AlongZ(1.4f, 3.f)));
    // The vertical edge is at √2, about 1.414, so 1.4 and 1.45 lie on either side of it.
    EXPECT_FALSE(Physics::Raycast(AlongZ(1.45f, 3.f)));
    EXPECT_TRUE(Physics::Raycast(AlongZ(0.f, 4.45f)));
    // The top is at 3 + 1.5 = 4.5, between the two heights tried.
    EXPECT_FALSE(Physics::Raycast(AlongZ(0.f, 4.55f)));
    // The lifted box starts at y = 1.5, so a ray at y = 1 passes below it.
    EXPECT_FALSE(Physics::Raycast(AlongZ(0.f, 1.f)));  // where the box would be without its centre offset

    // A negative scale mirrors the box but keeps its extent.
    parent->transform().setLocalScale({-2, 3, 2});
    // The centre offset lies along y, so flipping x leaves the box in the same place, and the half
    // size uses the scale's magnitude.
    EXPECT_TRUE(Physics::Raycast(AlongZ(1.4f, 3.f)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(1.45f, 3.f)));
}

TEST_F(PhysicsTest, FlatBoxIsStillHit) {
    MakeBox("sheet", {0, 0, 0}, {2, 2, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    // With no thickness the ray enters and leaves at the same distance, 10. Equal values still
    // count as a hit.
    EXPECT_NEAR(hit.distance, 10.f, kEps);
}

TEST_F(PhysicsTest, InvalidRayIsLoggedAndHitsNothing) {
    MakeBox("box", {0, 0, 0});
    // Must exist before the rays are made: the warnings come from building a ray, not from
    // querying with it.
    LogCapture log;
    const Ray zero({0, 0, 0}, {0, 0, 0});
    const Ray notFinite({0, 0, -5}, {0, std::nanf(""), 1});
    EXPECT_EQ(log.Count(LogLevel::Warning, "Ray"), 2);
    EXPECT_FALSE(zero.valid());
    EXPECT_FALSE(Physics::Raycast(zero));
    EXPECT_FALSE(Physics::Raycast(notFinite));
}

TEST_F(PhysicsTest, RayNormalisesDirection) {
    const Ray ray({1, 2, 3}, {0, 0, 4});
    ExpectNear(ray.direction(), {0, 0, 1});
    // Starting at z = 3, 2.5 units along gives 5.5; with the direction left at length 4 it would
    // be 13.
    ExpectNear(ray.GetPoint(2.5f), {1, 2, 5.5f});
}

// The game picks masks and rollers by tapping them: the ray through a box's screen position must hit it.
TEST_F(PhysicsTest, TapOnABoxOnScreenHitsIt) {
    // Both projections are tried because they build the ray differently: a perspective camera's
    // rays spread out, while an orthographic camera's run parallel.
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Scene local;
        SceneObject* cameraObject = local.CreateObject("Main Camera");
        cameraObject->transform().setPosition({0, 12, -8});
        cameraObject->transform().setEulerAngles({50, 5, 0});
        Camera* camera = cameraObject->AddComponent<Camera>();
        camera->setOrthographic(orthographic);
        camera->setOrthographicSize(8.f);

        SceneObject* a = local.CreateObject("a");
        a->transform().setPosition({-1.5f, 0, 3});
        a->AddComponent<BoxCollider>()->setSize({1.5f, 0.4f, 1.5f});
        SceneObject* b = local.CreateObject("b");
        b->transform().setPosition({2.f, 0, 1.5f});
        b->AddComponent<BoxCollider>()->setSize({1.5f, 0.4f, 1.5f});

        // Two targets at different places, so a ray that ignored the tap position could not
        // satisfy both.
        for (SceneObject* target : {a, b}) {
            // The box's centre goes to the screen and back to a ray, which must then pass through
            // that centre again.
            const glm::vec3 tap = camera->WorldToScreenPoint(target->transform().position());
            // The target has to be visible, or the tap would not stand for something a player can
            // do.
            ASSERT_GT(tap.x, 0.f);
            ASSERT_LT(tap.x, 1080.f);
            ASSERT_GT(tap.y, 0.f);
            ASSERT_LT(tap.y, 1920.f);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({tap.x, tap.y, 0.f}), hit));
            EXPECT_EQ(hit.gameObject(), target);
        }
        // A tap on empty ground hits nothing.
        EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({5.f, 5.f, 0.f})));
    }
}

}  // namespace
}  // namespace easel
