/*
 * Keeps an image's fill amount and scale within range and converts sprite pixels to canvas units.
 * The setters let only finite values in, which pixelsPerUnit and SetNativeSize build on.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace easel {

void Image::setFillAmount(float amount) {
    // Infinity counts as invalid and gives 0, not 1.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

void Image::setPixelsPerUnitMultiplier(float m) {
    if (!(std::isfinite(m) && m > 0.f)) {
        Debug::LogErrorf("Image.pixelsPerUnitMultiplier on '{}': {} is not positive; kept {}",
                         gameObject().name(), m, pixelsPerUnitMultiplier_);
        return;
    }
    pixelsPerUnitMultiplier_ = m;
}

float Image::pixelsPerUnit() const {
    const float sprite =
        std::isfinite(sprite_.pixelsPerUnit) && sprite_.pixelsPerUnit > 0.f ? sprite_.pixelsPerUnit : 100.f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.f;
    // A sprite at 200, a reference of 100 and a multiplier of 2 give 4, so 64 pixels span 16
    // units.
    return sprite / reference * pixelsPerUnitMultiplier_;
}

void Image::SetNativeSize() {
    RectTransform* rt = gameObject().rectTransform();
    if (!rt) return;
    const float ppu = pixelsPerUnit();
    rt->setSizeDelta(glm::vec2(sprite_.rect.z, sprite_.rect.w) / ppu);
}

}  // namespace easel
