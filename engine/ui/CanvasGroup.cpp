/*
 * Keeps alpha within 0 to 1; NaN and infinities become 1.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace easel {

void CanvasGroup::setAlpha(float a) {
    alpha_ = std::isfinite(a) ? std::clamp(a, 0.f, 1.f) : 1.f;
}

}  // namespace easel
