// Index of this file:
// [SECTION] Fixture
// [SECTION] Screen and world math
// [SECTION] Projection and drawing settings
// [SECTION] Finding cameras
// [SECTION] Post-render notifications

#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/testing/Matchers.h"

namespace easel {
namespace {

// These match the resolution SetUp() sets, so a test can write a screen edge as kW or kH; the
// aspect is 1080 / 1920 = 0.5625.
constexpr float kW = 1080.f, kH = 1920.f;

using testing::ExpectNear;

// [SECTION] Fixture

// Records the post-render notifications it gets, in a log shared with the test's listeners.
class PostRenderRecorder : public Component {
public:
    // The call is counted and logged before the hook runs, so a hook that throws or deactivates
    // the object still leaves its trace.
    void OnPostRender(Camera& camera) override {
        ++calls;
        lastCamera = &camera;
        if (log) log->push_back(name());
        if (onPostRender) onPostRender(camera);
    }
    int calls = 0;
    Camera* lastCamera = nullptr;
    // Borrowed and optional: a test that sets it must keep the vector alive for as long as
    // notifications are sent.
    std::vector<std::string>* log = nullptr;
    std::function<void(Camera&)> onPostRender;
};

// Gives each test a new scene and a fixed portrait screen. Listeners are registered on the Camera
// class rather than on a scene, so they would outlive the test; the fixture remembers their ids
// and removes them.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(1080, 1920, false); }
    void TearDown() override {
        // Test locals captured by reference are already gone here, so listeners may only be
        // removed, not called. An id the test has removed itself just returns false.
        for (int id : listeners_) Camera::RemovePostRenderListener(id);
        Screen::Reset();
    }

    // The camera keeps its default settings, perspective with a near plane of 0.3. Angles are in
    // degrees. Cameras made in a loop stay in the scene together, which matters only to tests that
    // look cameras up.
    Camera* MakeCamera(const std::string& name, const glm::vec3& position = glm::vec3(0.f),
                       const glm::vec3& euler = glm::vec3(0.f), Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    // Register listeners through this rather than directly, or they stay for later tests. It also
    // works from inside a running notification.
    int Listen(std::function<void(Camera&)> listener) {
        const int id = Camera::AddPostRenderListener(std::move(listener));
        listeners_.push_back(id);
        return id;
    }

    Scene scene;

private:
    std::vector<int> listeners_;
};

struct Pose {
    bool orthographic;
    glm::vec3 position, euler;
};
// The unrotated poses check the basic axes; the tilted and rolled ones fail if rotation or
// position is applied in the wrong order.
const Pose kPoses[] = {
    {false, {0, 0, 0}, {0, 0, 0}},  {false, {3, 12, -8}, {50, 20, 0}}, {false, {-1, 2, 5}, {-10, 170, 30}},
    {true, {0, 0, -10}, {0, 0, 0}}, {true, {4, 9, -3}, {65, -40, 15}},
};

// [SECTION] Screen and world math

TEST_F(CameraTest, ScreenCentreRayIsForwardFromTheNearPlane) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(::testing::Message() << "euler " << pose.euler.x << "," << pose.euler.y << ","
                                          << pose.euler.z << (pose.orthographic ? " ortho" : " persp"));
        Camera* camera = MakeCamera("cam", pose.position, pose.euler);
        camera->setOrthographic(pose.orthographic);
        const glm::vec3 forward = camera->transform().forward();
        // Pixel (540, 960) is viewport (0.5, 0.5), where the sideways offset is zero, so both
        // projections must give the same ray.
        const Ray ray = camera->ScreenPointToRay({kW / 2, kH / 2, 0});
        ExpectNear(ray.direction(), forward, 1e-5f);
        // 0.3 is the default near plane: the ray starts there, not at the camera's position.
        ExpectNear(ray.origin(), pose.position + forward * 0.3f, 1e-4f);
    }
}

// Builds a ray from an off-centre pixel, then projects points along it back to the screen. They
// must all land on that pixel, for slanted perspective rays and parallel orthographic ones alike.
TEST_F(CameraTest, ScreenRaysPassThroughTheScreenPointAtEveryDepth) {
    for (const Pose& pose : kPoses) {
        Camera* camera = MakeCamera("cam", pose.position, pose.euler);
        camera->setOrthographic(pose.orthographic);
        const glm::vec3 tap{200, 1500, 0};
        const Ray ray = camera->ScreenPointToRay(tap);
        // Distances run along the ray from its origin on the near plane, so they are not the
        // screen point's z, and only x and y are compared.
        for (const float distance : {1.f, 10.f, 300.f}) {
            const glm::vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(screen.x, tap.x, 0.05f);
            EXPECT_NEAR(screen.y, tap.y, 0.05f);
        }
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    // The samples cover two corners, depths just inside the default planes (0.5 and 999), and a
    // point outside the screen, since the mapping must not clamp.
    const glm::vec3 screenPoints[] = {
        {0, 0, 1}, {kW, kH, 50}, {100, 1700, 0.5f}, {540, 960, 999}, {-50, 2500, 7}};
    for (const Pose& pose : kPoses) {
        for (const bool textured : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << (pose.orthographic ? "ortho" : "persp") << " textured " << textured);
            Camera* camera = MakeCamera("cam", pose.position, pose.euler);
            camera->setOrthographic(pose.orthographic);
            // The texture changes the aspect from 0.5625 to 2. The same pixel values now lie
            // mostly outside the target, and must still convert both ways.
            if (textured) camera->setTargetTexture(std::make_shared<RenderTexture>(256, 128));
            for (const glm::vec3& screen : screenPoints) {
                const glm::vec3 world = camera->ScreenToWorldPoint(screen);
                ExpectNear(camera->WorldToScreenPoint(world), screen, 0.02f);
                // z is the distance along forward, whatever the point's place on screen.
                EXPECT_NEAR(glm::dot(world - pose.position, camera->transform().forward()), screen.z,
                            1e-5f * std::max(1.f, screen.z));
            }
            // For the pose turned by 170 degrees, (-20, 5, 40) is behind the camera. Its z is then
            // negative, and the conversion must still invert.
            for (const glm::vec3& world : {glm::vec3(1, 2, 3), glm::vec3(-20, 5, 40)}) {
                const glm::vec3 viewport = camera->WorldToViewportPoint(world);
                ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-3f);
            }
        }
    }
}

TEST_F(CameraTest, UpIsLargerYAndRightIsLargerX) {
    for (const bool orthographic : {false, true}) {
        Camera* camera = MakeCamera("cam", {0, 0, -10});
        camera->setOrthographic(orthographic);
        // The camera stands at z = -10 looking along +z, so the world origin is at the screen
        // centre, 10 units ahead.
        ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {kW / 2, kH / 2, 10}, 1e-3f);
        EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, kH / 2);
        EXPECT_LT(camera->WorldToScreenPoint({0, -1, 0}).y, kH / 2);
        EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, kW / 2);

        // Turned to look along -z, world +x is on the screen's left.
        camera->transform().setEulerAngles({0, 180, 0});
        // After the half turn, points must lie below z = -10 to be in front; z = -20 is again 10
        // units ahead.
        EXPECT_LT(camera->WorldToScreenPoint({1, 0, -20}).x, kW / 2);
        EXPECT_GT(camera->WorldToScreenPoint({0, 1, -20}).y, kH / 2);
        EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, -20}).z, 10.f, 1e-4f);
        // Rolled a quarter turn, the camera's up is world -x.
        camera->transform().setEulerAngles({0, 0, 90});
        // The angles replace the earlier half turn instead of adding to it, so the camera looks
        // along +z again and a point at z = 0 is in front.
        EXPECT_GT(camera->WorldToScreenPoint({-1, 0, 0}).y, kH / 2);
    }
}

// [SECTION] Projection and drawing settings

TEST_F(CameraTest, OrthographicSizeIsHalfTheScreenHeight) {
    // With the camera at y = 4 and a size of 5, the view spans y = -1 to y = 9, which must map to
    // pixel rows 0 and 1920.
    Camera* camera = MakeCamera("cam", {3, 4, -10});
    camera->setOrthographic(true);
    camera->setOrthographicSize(5.f);
    // Width follows from height and aspect: 5 * 0.5625 = 2.8125 units to each side.
    const float halfWidth = 5.f * kW / kH;
    // These are 10 and 100 units ahead of the camera; an orthographic view must place both at the
    // same pixels.
    for (const float z : {0.f, 90.f}) {
        EXPECT_NEAR(camera->WorldToScreenPoint({3, 9, z}).y, kH, 1e-2f);
        EXPECT_NEAR(camera->WorldToScreenPoint({3, -1, z}).y, 0.f, 1e-2f);
        EXPECT_NEAR(camera->WorldToScreenPoint({3 + halfWidth, 4, z}).x, kW, 1e-2f);
        EXPECT_NEAR(camera->WorldToScreenPoint({3 - halfWidth, 4, z}).x, 0.f, 1e-2f);
    }
    // A target texture has its own size and aspect.
    camera->setTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_EQ(camera->pixelHeight(), 100);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.f);
    EXPECT_NEAR(camera->WorldToScreenPoint({3, 9, 0}).y, 100.f, 1e-3f);
    // An aspect of 2 makes the half width 5 * 2 = 10, so x = 13 is the right edge, at pixel 200.
    EXPECT_NEAR(camera->WorldToScreenPoint({3 + 10, 4, 0}).x, 200.f, 1e-3f);
}

TEST_F(CameraTest, FieldOfViewIsVertical) {
    Camera* camera = MakeCamera("cam");
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.f);
    EXPECT_EQ(camera->pixelWidth(), 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), kW / kH);
    for (const float fov : {60.f, 90.f}) {
        camera->setFieldOfView(fov);
        // Half the view height at distance d is tanHalf * d. At 90 degrees tanHalf is 1, so a
        // point 3 ahead and 3 up touches the top edge.
        const float tanHalf = std::tan(glm::radians(fov) / 2.f);
        for (const float d : {3.f, 40.f}) {
            EXPECT_NEAR(camera->WorldToScreenPoint({0, tanHalf * d, d}).y, kH, 0.05f);
            // The horizontal extent is the vertical one times the aspect. If the angle were taken
            // as horizontal, this edge and the top one would both miss.
            EXPECT_NEAR(camera->WorldToScreenPoint({tanHalf * camera->aspect() * d, 0, d}).x, kW, 0.05f);
        }
    }
}

// The renderer draws with projection * worldToCamera; picking must land where it draws.
TEST_F(CameraTest, MatricesAgreeWithThePointMath) {
    for (const Pose& pose : kPoses) {
        Camera* camera = MakeCamera("cam", pose.position, pose.euler);
        camera->setOrthographic(pose.orthographic);
        // The planes are set to the first and last sample depths below, so those samples must come
        // out at clip depths -1 and 1.
        camera->setNearClipPlane(0.5f);
        camera->setFarClipPlane(200.f);
        const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        // The middle sample's clip depth is not checked, because it differs between perspective
        // and orthographic projection.
        for (const glm::vec3 viewport :
             {glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.1f, 0.8f, 30.f), glm::vec3(1.f, 0.f, 200.f)}) {
            const glm::vec3 world = camera->ViewportToWorldPoint(viewport);
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.f);
            // For perspective, w is the distance along forward; for orthographic it is 1, so the
            // same division serves both.
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            // Clip space runs from -1 to 1 and the viewport from 0 to 1: a viewport x of 0.1 must
            // come out as -0.8 before this rescaling.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
            if (viewport.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1.f, 1e-3f);  // near plane
            }
            if (viewport.z == 200.f) {
                EXPECT_NEAR(ndc.z, 1.f, 1e-3f);  // far plane
            }
            // Camera space looks down -z, so a point 30 ahead has z = -30 there, while viewport z
            // stays positive.
            EXPECT_NEAR((camera->worldToCameraMatrix() * glm::vec4(world, 1.f)).z, -viewport.z, 1e-3f);
        }
        // The two matrices must be inverses of each other, whatever the pose's rotation.
        const glm::mat4 identity = camera->cameraToWorldMatrix() * camera->worldToCameraMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(identity[c][r], c == r ? 1.f : 0.f, 1e-5f);
    }
}

TEST_F(CameraTest, BadSettingsAreLoggedAndMathStaysFinite) {
    Camera* camera = MakeCamera("cam");
    // The capture must exist before the first bad call, since the counts below cover everything
    // logged from here on.
    LogCapture log;
    camera->setOrthographicSize(0.f);
    camera->setOrthographicSize(-2.f);
    camera->setOrthographicSize(std::nanf(""));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.f);
    camera->setDepth(INFINITY);
    EXPECT_FLOAT_EQ(camera->depth(), 0.f);
    camera->setNearClipPlane(std::nanf(""));
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
    // One error for each refused call: three sizes, one depth and one near plane. The old values
    // stay in place.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    // An angle out of range but finite is clamped with a warning instead of refused, so it adds no
    // error.
    camera->setFieldOfView(200.f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 179.f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "fieldOfView"), 1);

    // A zero near plane and a far plane in front of it still give a usable projection.
    camera->setFieldOfView(60.f);
    // Both values are finite, so they are not refused. The projection works with 0.01 for the near
    // plane and 0.02 for the far plane, which avoids a division by zero or an inverted depth
    // range.
    camera->setNearClipPlane(0.f);
    camera->setFarClipPlane(-1.f);
    const glm::mat4 p = camera->projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
    EXPECT_TRUE(camera->ScreenPointToRay({10, 10, 0}).valid());
    // A point in the camera's own plane lands off screen, not at NaN.
    const glm::vec3 s = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_GT(s.x, kW);

    const RenderTexture broken(0, -3);
    EXPECT_EQ(broken.width(), 1);
    EXPECT_EQ(broken.height(), 1);
    // Both sizes are bad, but they are raised to 1 with a single error.
    EXPECT_EQ(log.Count(LogLevel::Error, "RenderTexture"), 1);
}

TEST_F(CameraTest, DrawingSettingsDefaults) {
    Camera* camera = MakeCamera("cam");
    EXPECT_FALSE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000.f);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Skybox);
    EXPECT_EQ(camera->targetTexture(), nullptr);
    EXPECT_TRUE(camera->RendersLayer(0));
    // Layer 31 is the sign bit of the int mask; the default mask has every bit set, so it is drawn
    // too.
    EXPECT_TRUE(camera->RendersLayer(31));
    camera->setCullingMask(1 << 8);
    EXPECT_TRUE(camera->RendersLayer(8));
    EXPECT_FALSE(camera->RendersLayer(0));
    // The mask has bits for layers 0 to 31; a layer past them counts as not drawn.
    EXPECT_FALSE(camera->RendersLayer(32));
}

// [SECTION] Finding cameras

TEST_F(CameraTest, MainIsTheFirstUsableTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Three cameras that must each be passed over: one without the tag, one disabled, and one
    // active itself but under an inactive parent.
    MakeCamera("untagged");
    Camera* disabled = MakeCamera("disabled");
    disabled->gameObject().setTag("MainCamera");
    disabled->setEnabled(false);
    SceneObject* hiddenParent = scene.CreateObject("hidden parent");
    Camera* inactive = MakeCamera("inactive", {}, {}, &hiddenParent->transform());
    inactive->gameObject().setTag("MainCamera");
    hiddenParent->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = MakeCamera("first");
    first->gameObject().setTag("MainCamera");
    // Two usable cameras carry the tag at once, so only creation order can decide between them.
    Camera* second = MakeCamera("second");
    second->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);

    hiddenParent->SetActive(true);
    EXPECT_EQ(Camera::main(), inactive);  // created before `first`
    // Now the camera's own object is inactive and `first` is disabled, which leaves `second`.
    inactive->gameObject().SetActive(false);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The lookup must drop the camera as soon as Destroy() is called, with no frame run in
    // between.
    scene.Destroy(&second->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabling does not count as creation, but by now this is the only usable tagged camera left.
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}

TEST_F(CameraTest, AllCamerasByDepthLowestFirstStable) {
    struct Spec {
        const char* name;
        float depth;
        bool usable;
    };
    // "off" has the lowest depth, so it would come first if disabled cameras were not left out.
    // The pairs a, c and b, e share a depth and test the tie rule.
    const Spec specs[] = {{"a", 2, true}, {"b", -1, true},    {"c", 2, true},
                          {"d", 0, true}, {"off", -5, false}, {"e", -1, true}};
    for (const Spec& s : specs) {
        Camera* c = MakeCamera(s.name);
        c->setDepth(s.depth);
        if (!s.usable) c->setEnabled(false);
    }
    std::vector<std::string> order;
    for (Camera* c : Camera::allCamerasByDepth()) order.push_back(c->gameObject().name());
    // Depths in this order are -1, -1, 0, 2, 2, with b before e and a before c as they were
    // created.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "d", "a", "c"}));
}

// [SECTION] Post-render notifications

TEST_F(CameraTest, PostRenderReachesEnabledComponentsThenListenersOncePerNotification) {
    std::vector<std::string> log;
    Camera* camera = MakeCamera("cam");
    auto* own = camera->gameObject().AddComponent<PostRenderRecorder>();
    own->setName("own");
    own->log = &log;
    auto* disabled = camera->gameObject().AddComponent<PostRenderRecorder>();
    disabled->setEnabled(false);
    auto* elsewhere = scene.CreateObject("other")->AddComponent<PostRenderRecorder>();
    Camera* heard = nullptr;
    // The log is shared with the recorder, so its order shows that components are called before
    // listeners.
    const int id = Listen([&](Camera& c) {
        heard = &c;
        log.push_back("listener");
    });

    camera->NotifyPostRender();
    EXPECT_EQ(log, (std::vector<std::string>{"own", "listener"}));
    EXPECT_EQ(own->lastCamera, camera);
    EXPECT_EQ(heard, camera);
    camera->NotifyPostRender();
    EXPECT_EQ(own->calls, 2);
    EXPECT_EQ(disabled->calls, 0);
    EXPECT_EQ(elsewhere->calls, 0);

    // Listeners hear every camera; components only their own camera's.
    Camera* second = MakeCamera("second");
    // This camera's object has no recorder, so the listener hears it while own->calls stays at 2.
    second->NotifyPostRender();
    EXPECT_EQ(heard, second);
    EXPECT_EQ(own->calls, 2);

    EXPECT_TRUE(Camera::RemovePostRenderListener(id));
    // An id works for one removal; the second attempt finds no listener and returns false.
    EXPECT_FALSE(Camera::RemovePostRenderListener(id));
    log.clear();
    camera->NotifyPostRender();
    EXPECT_EQ(log, (std::vector<std::string>{"own"}));
}

TEST_F(CameraTest, PostRenderCallbacksMayChangeListenersAndObjects) {
    std::vector<std::string> log;
    Camera* camera = MakeCamera("cam");
    auto* first = camera->gameObject().AddComponent<PostRenderRecorder>();
    first->setName("first");
    first->log = &log;
    auto* second = camera->gameObject().AddComponent<PostRenderRecorder>();
    second->setName("second");
    second->log = &log;

    // Declared ahead of the first listener, which reads it by reference when called; by then the
    // second Listen() has filled it in.
    int laterId = 0;
    int added = 0;
    Listen([&](Camera&) {
        log.push_back("remover");
        Camera::RemovePostRenderListener(laterId);
        // Every notification adds one more counter, so `added` shows which of them were already
        // heard.
        Listen([&](Camera&) { ++added; });
    });
    laterId = Listen([&](Camera&) { log.push_back("removed"); });

    // The first component deactivates the camera's object: the second is skipped, listeners still hear.
    first->onPostRender = [](Camera& c) { c.gameObject().SetActive(false); };
    camera->NotifyPostRender();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "remover"}));
    EXPECT_EQ(added, 0);  // added during the notification: heard from the next one
    // Only the counter from the first notification runs; the one added during this pass waits in
    // turn, so the result is 1, not 2.
    camera->NotifyPostRender();
    EXPECT_EQ(added, 1);
}

TEST_F(CameraTest, CameraDestroyedByACallbackNotifiesNoFurther) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Camera* camera = MakeCamera("cam");
        int after = 0;
        // Registered before `later`, so the camera is already destroyed when that listener's turn
        // would come.
        const int destroyer = Listen([&](Camera& c) {
            if (immediate)
                scene.DestroyImmediate(&c.gameObject());
            else
                scene.Destroy(&c.gameObject());
        });
        const int later = Listen([&](Camera&) { ++after; });
        // After this call `camera` may point to freed memory, so the test must not use it again.
        camera->NotifyPostRender();
        EXPECT_EQ(after, 0);
        // Both listeners capture variables of this loop pass by reference. Left registered, they
        // would run in the next pass with those variables gone.
        Camera::RemovePostRenderListener(destroyer);
        Camera::RemovePostRenderListener(later);
    }
}

TEST_F(CameraTest, ExceptionInAPostRenderCallbackIsLoggedAndOthersRun) {
    Camera* camera = MakeCamera("cam");
    auto* thrower = camera->gameObject().AddComponent<PostRenderRecorder>();
    // The thrower is added before the component that counts, so a notification that stopped at the
    // first exception would leave after->calls at 0.
    thrower->onPostRender = [](Camera&) { throw std::runtime_error("component failed"); };
    auto* after = camera->gameObject().AddComponent<PostRenderRecorder>();
    int heard = 0;
    Listen([](Camera&) { throw std::runtime_error("listener failed"); });
    Listen([&](Camera&) { ++heard; });

    LogCapture log;
    camera->NotifyPostRender();
    EXPECT_EQ(after->calls, 1);
    EXPECT_EQ(heard, 1);
    // Each exception is logged on its own with its message, at the Exception level and not as an
    // Error.
    EXPECT_EQ(log.Count(LogLevel::Exception, "component failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Exception, "listener failed"), 1);

    // A null function pointer makes an empty std::function; it gets id 0, which stands for no
    // listener.
    EXPECT_EQ(Camera::AddPostRenderListener(nullptr), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "empty"), 1);
}

}  // namespace
}  // namespace easel
