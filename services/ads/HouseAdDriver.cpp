/*
 * Each frame, rescales the overlay canvas to the current screen size, then passes the frame time
 * to the attached network, if there is one.
 */
#include "services/ads/HouseAdDriver.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "services/ads/HouseAdNetwork.h"

namespace pellimor::services {

using easel::Canvas;
using easel::Screen;
using easel::Time;

// The smaller ratio wins, so neither side overflows: 1920 × 1080 gives min(1.78, 0.5625) = 0.5625.
// A screen without a size gets 1, not a zero or negative scale.
float HouseAdDriver::FitScale(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.f;
    return std::min(static_cast<float>(screenWidth) / kReferenceWidth,
                    static_cast<float>(screenHeight) / kReferenceHeight);
}

void HouseAdDriver::FitCanvas() const {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->setScaleFactor(FitScale(Screen::width(), Screen::height()));
        canvas->FitToScreen(Screen::width(), Screen::height());
    }
}

void HouseAdDriver::Update() {
    FitCanvas();
    if (network_) network_->Tick(Time::unscaledDeltaTime());
}

}  // namespace pellimor::services
