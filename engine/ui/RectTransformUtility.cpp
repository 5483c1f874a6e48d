#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"

namespace easel::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* cam,
                                        glm::vec3& worldPoint) {
    const Ray ray = cam ? cam->ScreenPointToRay({screenPoint, 0.f})
                        : Ray({screenPoint.x, screenPoint.y, 0.f}, {0.f, 0.f, 1.f});
    if (!ray.valid()) return false;
    // The rect's plane from its matrix, so scaled and nested rects are exact.
    const glm::mat4 m = rect.localToWorldMatrix();
    const glm::vec3 origin(m[3]);
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const float normalLength = glm::length(normal);
    const float facing = glm::dot(normal, ray.direction());
    // Degenerate (zero-sized axis) or seen edge-on: no single point.
    if (!(normalLength > 0.f) || !std::isfinite(facing) || std::abs(facing) < 1e-6f * normalLength)
        return false;
    const float t = glm::dot(origin - ray.origin(), normal) / facing;
    // Overlay UI is a line through the screen point (any z); a camera only sees what lies ahead.
    if (!std::isfinite(t) || (cam && t < 0.f)) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* cam,
                                        glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    // Solve world - origin = a·ex + b·ey in the rect's plane; unlike inverting the matrix this works for
    // a zero z scale too.
    const glm::mat4 m = rect.localToWorldMatrix();
    const glm::vec3 ex(m[0]), ey(m[1]), d = world - glm::vec3(m[3]);
    const float xx = glm::dot(ex, ex), xy = glm::dot(ex, ey), yy = glm::dot(ey, ey);
    const float det = xx * yy - xy * xy;
    if (!(det > 0.f)) return false;
    const float dx = glm::dot(ex, d), dy = glm::dot(ey, d);
    localPoint = {(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det};
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* cam) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect.rect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* cam, const glm::vec3& worldPoint) {
    return cam ? glm::vec2(cam->WorldToScreenPoint(worldPoint)) : glm::vec2(worldPoint);
}

void SetParentKeepScreenPlacement(RectTransform& rect, Transform* parent) {
    const glm::vec2 size = rect.rect().size();
    const glm::vec3 world = rect.position();
    rect.SetParent(parent, true);
    if (rect.parent() != parent) return;  // refused (logged by SetParent)
    const auto* rp = dynamic_cast<const RectTransform*>(parent);
    const glm::vec2 parentSize = rp ? rp->rect().size() : glm::vec2(0.f);
    rect.setSizeDelta(size - parentSize * (rect.anchorMax() - rect.anchorMin()));
    rect.setPosition(world);
}

}  // namespace easel::RectTransformUtility
