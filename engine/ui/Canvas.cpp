#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace easel {

void Canvas::setPlaneDistance(float d) {
    if (!std::isfinite(d)) {
        Debug::LogErrorf("Canvas.planeDistance: {} is not a number; kept {}", d, planeDistance_);
        return;
    }
    planeDistance_ = d;
}

void Canvas::setReferencePixelsPerUnit(float ppu) {
    if (!(std::isfinite(ppu) && ppu > 0.f)) {
        Debug::LogErrorf("Canvas.referencePixelsPerUnit: {} is not positive; kept {}", ppu,
                         referencePixelsPerUnit_);
        return;
    }
    referencePixelsPerUnit_ = ppu;
}

bool Canvas::drawsAsOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

namespace {

// Gives a root canvas this world placement, also when it sits under a plain scene node.
void PlaceInWorld(RectTransform& rt, const glm::vec3& position, const glm::quat& rotation, float scale) {
    rt.setLocalScale(glm::vec3(scale));
    rt.setLocalRotation(rotation);
    rt.setLocalPosition(position);
    const Transform* parent = rt.parent();
    if (!parent) return;
    rt.setRotation(rotation);
    rt.setPosition(position);
    const glm::vec3 above = parent->lossyScale();
    const auto divide = [scale](float by) { return by != 0.f ? scale / by : scale; };
    rt.setLocalScale({divide(above.x), divide(above.y), divide(above.z)});
}

}  // namespace

void Canvas::FitToScreen(int width, int height) {
    if (renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = gameObject().rectTransform();
    if (!rt) return;
    // A canvas inside another canvas follows it; one under plain scene objects (a dialog made under the
    // game manager) is a root canvas all the same.
    for (const Transform* t = rt->parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return;
    if (!drawsAsOverlay()) {
        FitToCamera(*worldCamera);
        return;
    }
    const float s = scaleFactor_;
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({static_cast<float>(width) / s, static_cast<float>(height) / s});
    PlaceInWorld(*rt, {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.f},
                 glm::quat(1, 0, 0, 0), s);
}

// The canvas faces the camera with its centre on the view axis; one canvas unit spans scaleFactor camera
// pixels at that distance, so a layout looks the same as it would as an overlay.
void Canvas::FitToCamera(const Camera& camera) {
    RectTransform* rt = gameObject().rectTransform();
    const float nearPlane =
        camera.orthographic() ? camera.nearClipPlane() : std::max(camera.nearClipPlane(), 0.01f);
    const float farPlane = std::max(camera.farClipPlane(), nearPlane);
    const float d = std::clamp(planeDistance_, nearPlane, farPlane);
    const auto width = static_cast<float>(camera.pixelWidth()),
               height = static_cast<float>(camera.pixelHeight());
    const float viewHeight = camera.orthographic()
                                 ? 2.f * camera.orthographicSize()
                                 : 2.f * d * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const float s = scaleFactor_;
    const float unitsPerPixel = viewHeight / height;
    const Transform& eye = camera.transform();
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({width / s, height / s});
    PlaceInWorld(*rt, eye.position() + eye.forward() * d, eye.rotation(), unitsPerPixel * s);
}

}  // namespace easel
