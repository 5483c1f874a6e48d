/*
 * Works out a UI rectangle from its anchors. The size and the anchor reference point both start
 * from the parent's rect(), so each query climbs the chain of RectTransform parents and nothing is
 * cached. The anchored offset is what is stored: localPosition() adds it to the reference point,
 * and setLocalPosition() subtracts that point again.
 */
#include "engine/core/RectTransform.h"

namespace easel {

Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    const glm::vec2 ref = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * ref;
}

Rect RectTransform::rect() const {
    const Rect pr = ParentRect();
    const glm::vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the local origin, so a 100 by 40 rectangle with pivot (0.5, 0.5) starts at
    // (-50, -20).
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec3 RectTransform::localPosition() const {
    const glm::vec2 xy = AnchorReference() + anchoredPosition_;
    return {xy.x, xy.y, localPosition_.z};
}

void RectTransform::setLocalPosition(const glm::vec3& p) {
    anchoredPosition_ = glm::vec2(p) - AnchorReference();
    localPosition_.z = p.z;
}

void RectTransform::SetAnchorsAndSize(glm::vec2 anchor, glm::vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0.f, 0.f};
    anchorMax_ = {1.f, 1.f};
    sizeDelta_ = {0.f, 0.f};
    anchoredPosition_ = {0.f, 0.f};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y, 0.f}), TransformPoint({r.x, r.y + r.height, 0.f}),
            TransformPoint({r.x + r.width, r.y + r.height, 0.f}), TransformPoint({r.x + r.width, r.y, 0.f})};
}

}  // namespace easel
