#pragma once
// CanvasGroup: alpha and interaction switches for a UI subtree.
#include "engine/core/Component.h"

namespace easel {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    // Controls below still draw but do not react when false.
    bool interactable = true;
    // When false, graphics below are invisible to pointer raycasts.
    bool blocksRaycasts = true;
    // Stops the alpha / interaction walk at this group.
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.f;
};

}  // namespace easel
