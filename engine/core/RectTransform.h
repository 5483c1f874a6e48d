#pragma once
// RectTransform: a Transform for UI, placed by anchors in its parent's rectangle.
//   width  = parent width × (anchorMax.x − anchorMin.x) + sizeDelta.x (likewise height)
//   localPosition.xy = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// A parent that is not a RectTransform counts as a zero-sized rectangle at its origin.
#include <array>

#include "engine/core/Transform.h"

namespace easel {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Transform {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 a) { anchorMin_ = a; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 a) { anchorMax_ = a; }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 p) { pivot_ = p; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 p) { anchoredPosition_ = p; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 s) { sizeDelta_ = s; }
    // Anchor everything at one point of the parent (min = max) with this size.
    void SetAnchorsAndSize(glm::vec2 anchor, glm::vec2 size);
    // Stretch over the whole parent rectangle.
    void StretchToParent();

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // World positions of the four corners: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    glm::vec3 localPosition() const override;
    void setLocalPosition(const glm::vec3& p) override;

private:
    Rect ParentRect() const;
    glm::vec2 AnchorReference() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.f};
    glm::vec2 sizeDelta_{100.f, 100.f};
};

}  // namespace easel
