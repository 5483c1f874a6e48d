#pragma once
// Canvas: the root of a UI tree, drawn in one of three ways.
//   ScreenSpaceOverlay: covers the render resolution on top of every camera; one world unit is one screen
//     pixel and its rect spans the screen divided by its scale factor (set by a CanvasScaler).
//   ScreenSpaceCamera: covers the view of worldCamera, placed facing it at planeDistance and drawn inside
//     that camera's pass (so nearer scene objects can hide it); without a camera it is an overlay.
//   WorldSpace: an object of the scene, placed by its own RectTransform and drawn by every camera that
//     renders its object's layer, depth tested against the scene.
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
    // ScreenSpaceCamera: distance from the camera along its forward (kept between its clip planes).
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float d);
    // Sprite pixels per canvas unit at a sprite's own pixelsPerUnit: borders and tiles of sliced and tiled
    // images measure sprite pixels × referencePixelsPerUnit / pixelsPerUnit.
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void setReferencePixelsPerUnit(float ppu);

    // Whether this canvas draws as a screen overlay (overlay mode, or camera mode without a camera).
    bool drawsAsOverlay() const;

    // Sizes and places a root canvas: over a screen of this size (overlay), or over its camera's view at
    // planeDistance (camera mode; the camera's pixel size counts then). World-space canvases keep their
    // placement. Called every frame by the frame loop before events, so that the UI follows resolution
    // changes, and again before a camera canvas is drawn, so that it follows its camera.
    void FitToScreen(int width, int height);

private:
    void FitToCamera(const Camera& camera);

    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
    float planeDistance_ = 100.f;
    float referencePixelsPerUnit_ = 100.f;
};

}  // namespace easel
