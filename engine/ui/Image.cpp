#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace easel {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

void Image::SetNativeSize() {
    if (RectTransform* rt = gameObject().rectTransform()) rt->setSizeDelta({sprite_.rect.z, sprite_.rect.w});
}

}  // namespace easel
