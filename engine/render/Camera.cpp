/*
 * Turns a camera's settings and its transform into projection and view matrices, converts points
 * between world, viewport and screen space, and tells others when a camera has rendered. Setters
 * refuse non-finite values, while the clip planes are corrected only when a matrix or ray is
 * built. HalfExtentAt gives the view's half size for the orthographic projection and all point
 * conversions; screen conversions add pixel scaling to the viewport ones. Post-render listeners
 * live in one list shared by all cameras and are called after the camera's own components.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/physics/LayerMask.h"

namespace easel {
namespace {

// A perspective projection needs a near plane in front of the eye. Orthographic cameras are exempt
// and may use zero or negative distances.
constexpr float kMinPerspectiveNear = 0.01f;
// Keeps far - near above zero, since both projections divide by it.
constexpr float kMinPlaneGap = 0.01f;
constexpr float kMinFieldOfView = 0.00001f;
constexpr float kMaxFieldOfView = 179.f;
// Stands in for a zero perspective depth so points in the camera's plane map far off screen, not to NaN.
constexpr float kMinDepth = 1e-6f;

// The callback is held by shared pointer so that a snapshot of the list is cheap to copy and a
// listener that removes itself stays alive until its call ends.
struct Listener {
    int id;
    std::shared_ptr<const std::function<void(Camera&)>> callback;
};

struct Listeners {
    std::vector<Listener> list;
    int nextId = 1;
};

// Created on first use, so listeners can be added even while other static objects are being
// initialised.
Listeners& PostRenderListeners() {
    static Listeners listeners;
    return listeners;
}

bool IsListening(int id) {
    const auto& list = PostRenderListeners().list;
    return std::any_of(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; });
}

// Stores a finite value; anything else is logged and the old value kept.
bool AcceptFinite(float value, std::string_view property) {
    // Only answers whether the value may be used; the calling setter does the storing.
    if (std::isfinite(value)) return true;
    Debug::LogError(
        fmt::format("Camera.{}: {} is not a finite number; kept the previous value", property, value));
    return false;
}

}  // namespace

// --- finding cameras ------------------------------------------------------------------------------------

Camera* Camera::main() {
    if (!Scene::exists()) return nullptr;
    // With several tagged cameras the first one found wins.
    for (Camera* camera : Scene::current().FindObjectsOfType<Camera>())
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCamerasByDepth() {
    if (!Scene::exists()) return {};
    std::vector<Camera*> cameras = Scene::current().FindObjectsOfType<Camera>();
    // Stable, so cameras of equal depth keep the order the scene returned them in. setDepth
    // refuses NaN, which would break the ordering the sort relies on.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

// --- properties -----------------------------------------------------------------------------------------

void Camera::setOrthographicSize(float size) {
    // Has to come first: NaN <= 0 is false, so the range check alone would let NaN through.
    if (!AcceptFinite(size, "orthographicSize")) return;
    if (size <= 0.f) {
        Debug::LogError(
            fmt::format("Camera.orthographicSize: {} is not above 0; kept {}", size, orthographicSize_));
        return;
    }
    orthographicSize_ = size;
}

void Camera::setFieldOfView(float degrees) {
    if (!AcceptFinite(degrees, "fieldOfView")) return;
    // Out-of-range angles are pulled in rather than refused: 200 becomes 179 with a warning. At
    // 180 the tangent of the half angle would blow up.
    fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
    if (fieldOfView_ != degrees)
        Debug::LogWarning(fmt::format("Camera.fieldOfView: {} is outside [{}, {}]; using {}", degrees,
                                      kMinFieldOfView, kMaxFieldOfView, fieldOfView_));
}

// Stored as given, even when it lies beyond the far plane, so the two planes can be set in either
// order; EffectiveNear and EffectiveFar sort it out on reading.
void Camera::setNearClipPlane(float distance) {
    if (AcceptFinite(distance, "nearClipPlane")) nearClipPlane_ = distance;
}

void Camera::setFarClipPlane(float distance) {
    if (AcceptFinite(distance, "farClipPlane")) farClipPlane_ = distance;
}

void Camera::setDepth(float depth) {
    if (AcceptFinite(depth, "depth")) depth_ = depth;
}

bool Camera::RendersLayer(int layer) const {
    return LayerMask::Contains(cullingMask_, layer);
}

int Camera::pixelWidth() const {
    // At least 1, because aspect and the screen conversions divide by the pixel size.
    return std::max(1, targetTexture_ ? targetTexture_->width() : Screen::width());
}

int Camera::pixelHeight() const {
    return std::max(1, targetTexture_ ? targetTexture_->height() : Screen::height());
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// --- matrices ---------------------------------------------------------------------------------------------

float Camera::EffectiveNear() const {
    return orthographic_ ? nearClipPlane_ : std::max(nearClipPlane_, kMinPerspectiveNear);
}

float Camera::EffectiveFar() const {
    // With near 5 and far 3 the far plane used is 5.01.
    return std::max(farClipPlane_, EffectiveNear() + kMinPlaneGap);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // The distance is ignored for orthographic cameras, so the 1 has no effect.
        const glm::vec2 half = HalfExtentAt(1.f);
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, EffectiveNear(), EffectiveFar());
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView_), aspect(), EffectiveNear(), EffectiveFar());
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // The transform's scale is left out, so scaling the camera's object does not stretch the view.
    const glm::mat4 placed =
        glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
    return glm::scale(placed, glm::vec3(1.f, 1.f, -1.f));  // forward (+z) becomes camera space -z
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 unrotate = glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation())));
    // The exact inverse of cameraToWorldMatrix, with the steps reversed: move, unrotate, flip. The
    // conjugate inverts a rotation only at unit length, hence the normalize.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * unrotate *
           glm::translate(glm::mat4(1.f), -t.position());
}

// --- points and rays --------------------------------------------------------------------------------------

glm::vec2 Camera::HalfExtentAt(float distance) const {
    // The orthographic size is half the view's height; at size 5 and aspect 2 the half extent is
    // (10, 5).
    if (orthographic_) return {orthographicSize_ * aspect(), orthographicSize_};
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // The field of view is vertical: at 90 degrees tanHalf is 1, so 10 units ahead the view
    // reaches 10 up and down.
    return {tanHalf * aspect() * distance, tanHalf * distance};
}

glm::vec3 Camera::ViewportToCameraSpace(const glm::vec3& viewportPoint) const {
    // Maps 0 .. 1 to -1 .. 1, so the viewport's middle, 0.5, lands on the camera's axis. The
    // point's z is its distance ahead of the camera.
    const glm::vec2 ndc = glm::vec2(viewportPoint) * 2.f - 1.f;
    const glm::vec2 half = HalfExtentAt(viewportPoint.z);
    return {ndc * half, -viewportPoint.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(ViewportToCameraSpace(viewportPoint), 1.f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    const glm::vec3 local = glm::vec3(worldToCameraMatrix() * glm::vec4(worldPoint, 1.f));
    const float depth = -local.z;
    float scaleDepth = depth;
    // Keeps the sign, so a point just behind the camera stays behind. Only the divisor is
    // adjusted; the returned z is the real depth.
    if (!orthographic_ && std::abs(scaleDepth) < kMinDepth) scaleDepth = depth < 0.f ? -kMinDepth : kMinDepth;
    const glm::vec2 ndc = glm::vec2(local) / HalfExtentAt(scaleDepth);
    return {ndc * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec3 v = WorldToViewportPoint(worldPoint);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / static_cast<float>(pixelWidth()),
                                 screenPoint.y / static_cast<float>(pixelHeight()), screenPoint.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
    const glm::mat4 toWorld = cameraToWorldMatrix();
    // The ray starts on the near plane, so the z passed in is ignored.
    const glm::vec3 onNear = ViewportToCameraSpace({viewportPoint.x, viewportPoint.y, EffectiveNear()});
    const glm::vec3 origin = glm::vec3(toWorld * glm::vec4(onNear, 1.f));
    const glm::vec3 localDirection = orthographic_
                                         ? glm::vec3(0.f, 0.f, -1.f)
                                         : ViewportToCameraSpace({viewportPoint.x, viewportPoint.y, 1.f});
    // The 3 × 3 part drops the translation, which must not affect a direction.
    return Ray(origin, glm::mat3(toWorld) * localDirection);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    return ViewportPointToRay({screenPoint.x / static_cast<float>(pixelWidth()),
                               screenPoint.y / static_cast<float>(pixelHeight()), 0.f});
}

// --- post-render notifications ----------------------------------------------------------------------------

void Camera::NotifyPostRender() {
    // A callback may destroy this camera, so the Ref is checked again before each call that uses
    // it.
    const Ref<Camera> self(this);
    if (!self) return;

    // Snapshots by Ref: callbacks may add, remove or destroy components and listeners while we walk.
    std::vector<Ref<Component>> components;
    components.reserve(gameObject().components().size());
    for (const auto& c : gameObject().components()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        if (!self) return;
        Component* component = ref.get();
        if (component && component->isActiveAndEnabled()) Guarded([&] { component->OnPostRender(*this); });
    }

    // Taken after the components ran, so a listener added by OnPostRender is called this time,
    // while one added by another listener waits for the next render.
    const std::vector<Listener> listeners = PostRenderListeners().list;
    for (const Listener& listener : listeners) {
        if (!self) return;
        // Skips a listener that an earlier callback removed during this walk, although the
        // snapshot still holds it.
        if (IsListening(listener.id)) Guarded([&] { (*listener.callback)(*this); });
    }
}

int Camera::AddPostRenderListener(std::function<void(Camera&)> listener) {
    if (!listener) {
        Debug::LogError("Camera.AddPostRenderListener: the listener is empty; not added");
        // Ids start at 1, so 0 marks failure and matches no listener on removal.
        return 0;
    }
    Listeners& listeners = PostRenderListeners();
    const int id = listeners.nextId++;
    listeners.list.push_back({id, std::make_shared<const std::function<void(Camera&)>>(std::move(listener))});
    return id;
}

bool Camera::RemovePostRenderListener(int id) {
    auto& list = PostRenderListeners().list;
    const auto it = std::find_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; });
    // Reached for an unknown id and for a second removal of the same one, since ids are not
    // reused.
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace easel
