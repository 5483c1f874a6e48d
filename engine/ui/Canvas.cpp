#include "engine/ui/Canvas.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace easel {

void Canvas::FitToScreen(int width, int height) {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;
    RectTransform* rt = gameObject().rectTransform();
    if (!rt || rt->parent()) return;  // nested canvases follow their parent
    const float s = scaleFactor_;
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({static_cast<float>(width) / s, static_cast<float>(height) / s});
    rt->setLocalScale({s, s, s});
    rt->setLocalRotation(glm::quat(1, 0, 0, 0));
    rt->setLocalPosition({static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.f});
}

}  // namespace easel
