#pragma once
// CanvasScaler: sets the scale factor of the Canvas on its object from the screen size, so a layout made
// for the reference resolution fits any screen. With ScaleWithScreenSize the factor blends the width and
// height ratios logarithmically: 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight) — 0 follows the
// width, 1 the height, 0.5 keeps the geometric mean. It applies itself (ApplyToTarget) when enabled and every
// Update; the frame loop also applies it before pointer events so hit tests use this frame's layout.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace easel {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The factor used in ConstantPixelSize mode.
    float scaleFactor = 1.f;

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    // Both sides must be positive and finite (otherwise logged and kept).
    void setReferenceResolution(glm::vec2 resolution);
    float matchWidthOrHeight() const { return match_; }
    // Clamped to [0, 1].
    void setMatchWidthOrHeight(float match);

    // The factor for a screen of this size under the current settings.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // Sets the canvas's scale factor for this screen size and refits an overlay canvas to it.
    void Apply(int screenWidth, int screenHeight);
    // Apply for the size the canvas is drawn at: its camera's pixels for a camera canvas (a camera that
    // renders into a texture has that texture's size), else the screen.
    void ApplyToTarget();

protected:
    void OnEnable() override;
    void Update() override;

private:
    glm::vec2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.f;
    bool warnedNoCanvas_ = false;
};

}  // namespace easel
