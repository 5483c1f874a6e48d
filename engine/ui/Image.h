#pragma once
// Image: a sprite on a canvas, drawn whole (Simple), 9-sliced by the sprite's border (Sliced: corners keep
// their size, edges and centre stretch), repeated at its native size (Tiled), or partly (Filled, by
// fillAmount). Sliced and tiled images measure the sprite in canvas units: its pixels / pixelsPerUnit().
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace easel {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 = left / bottom first (Horizontal / Vertical); for radial fills the starting edge.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool cw) { fillClockwise_ = cw; }
    // Clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    bool preserveAspect = false;
    // Sliced and tiled: whether the part inside the border is drawn.
    bool fillCenter = true;
    // Scales the sprite's pixels per unit (2 draws borders and tiles at half their size).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float m);
    // Sprite pixels per canvas unit: sprite.pixelsPerUnit / the canvas's referencePixelsPerUnit × the
    // multiplier (the canvas default of 100 against a sprite's default of 100 makes one pixel one unit).
    float pixelsPerUnit() const;

    // Sizes the rect to the sprite's size in canvas units.
    void SetNativeSize();

private:
    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.f;
    float pixelsPerUnitMultiplier_ = 1.f;
};

// RawImage: a texture (often a camera's render texture) on a canvas.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    glm::vec4 uvRect{0, 0, 1, 1};

private:
    std::shared_ptr<const Texture> texture_;
};

}  // namespace easel
