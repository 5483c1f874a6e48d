#pragma once
// Graphic: a UI element drawn on a canvas, with a colour and a flag for whether it receives pointer raycasts.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace easel {

class Canvas;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }

    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool v) { raycastTarget_ = v; }

    // The nearest Canvas among this object and its ancestors, or nullptr.
    Canvas* canvas() const;
    // Product of the alphas of the CanvasGroups above this graphic, as the canvas walk draws it (a group
    // with ignoreParentGroups leaves out those above it).
    float groupAlpha() const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace easel
