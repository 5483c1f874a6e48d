#pragma once
// Screen ↔ rectangle helpers for UI. `cam` is the canvas's camera: nullptr for a screen-space overlay
// canvas, where one world unit is one screen pixel and a screen point (x, y) is the line through (x, y, z)
// along +z.
#include <glm/glm.hpp>

namespace easel {

class Camera;
class RectTransform;
class Transform;

namespace RectTransformUtility {

// Where the screen point lands in the plane of `rect`, in world space. False when the plane is seen edge-on
// (or, through a camera, lies behind it) or the rect is degenerate.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* cam,
                                        glm::vec3& worldPoint);
// The same point in the rect's local space (the space of rect.rect(), whose origin is the pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* cam,
                                        glm::vec2& localPoint);
// Whether the screen point falls inside the rect (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                  const Camera* cam = nullptr);
// The screen point of a world point (overlay: its x and y).
glm::vec2 WorldToScreenPoint(const Camera* cam, const glm::vec3& worldPoint);
// Re-parents `rect` keeping its world corners — for overlay canvases, its place and size on screen —
// whatever its anchors: the anchored position and size delta are recomputed for the new parent.
void SetParentKeepScreenPlacement(RectTransform& rect, Transform* parent);

}  // namespace RectTransformUtility
}  // namespace easel
