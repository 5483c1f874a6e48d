/*
 * Works out a scale factor from a pixel size and hands it to the Canvas on the same object.
 * OnEnable and Update enter through ApplyToTarget, which picks the size; Apply then gets the
 * factor from ScaleFor and refits the canvas.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace easel {

void CanvasScaler::setReferenceResolution(glm::vec2 r) {
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0.f && r.y > 0.f)) {
        Debug::LogErrorf("CanvasScaler.referenceResolution: {}x{} is not a positive size; kept {}x{}", r.x,
                         r.y, referenceResolution_.x, referenceResolution_.y);
        return;
    }
    referenceResolution_ = r;
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    // NaN would pass through clamp unchanged, so it is caught first and becomes 0.
    match_ = std::isfinite(match) ? std::clamp(match, 0.f, 1.f) : 0.f;
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // With a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution_.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution_.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

void CanvasScaler::Apply(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        Debug::LogErrorf("CanvasScaler.Apply: screen size {}x{} is not positive; scale kept", screenWidth,
                         screenHeight);
        return;
    }
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) {
        // Update comes here every frame, so the warning is given once per scaler.
        if (!warnedNoCanvas_)
            Debug::LogWarningf("CanvasScaler on '{}' has no Canvas to scale", gameObject().name());
        warnedNoCanvas_ = true;
        return;
    }
    // The factor goes first because FitToScreen divides the size by it.
    canvas->setScaleFactor(ScaleFor(screenWidth, screenHeight));
    canvas->FitToScreen(screenWidth, screenHeight);
}

void CanvasScaler::ApplyToTarget() {
    const Canvas* canvas = GetComponent<Canvas>();
    // In camera mode, not drawing as an overlay means worldCamera is set, so it can be
    // dereferenced below.
    if (canvas && !canvas->drawsAsOverlay() && canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera) {
        const Camera& camera = *canvas->worldCamera;
        Apply(camera.pixelWidth(), camera.pixelHeight());
        return;
    }
    Apply(Screen::width(), Screen::height());
}

// A canvas added after the scaler is picked up at the next Update; no warning for that window.
void CanvasScaler::OnEnable() {
    if (GetComponent<Canvas>()) ApplyToTarget();
}

void CanvasScaler::Update() {
    ApplyToTarget();
}

}  // namespace easel
