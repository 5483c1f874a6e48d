#pragma once
// Canvas: the root of a UI tree. A screen-space overlay canvas covers the render resolution: one world unit
// is one screen pixel, its rect spans the screen divided by its scale factor (set by a CanvasScaler).
#include "engine/core/Component.h"

namespace easel {

class Camera;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders draw on top and receive pointer events first.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float s) { scaleFactor_ = s > 0.f ? s : 1.f; }
    Ref<Camera> worldCamera;

    // Sizes and places the canvas rect over a screen of this size (overlay mode). Called every frame by the
    // frame loop before events, so that the UI follows resolution changes.
    void FitToScreen(int width, int height);

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
};

}  // namespace easel
