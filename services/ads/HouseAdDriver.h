#pragma once
// HouseAdDriver: lives on the house-ad overlay canvas (kept across scene loads) and ticks the network once a
// frame with the unscaled frame time, so the network's events reach the game on the main thread, during
// Update. It also sizes the canvas so the 1080 × 1920 reference layout shows whole on any screen.
#include "engine/core/Component.h"

namespace pellimor::services {

class HouseAdNetwork;

class HouseAdDriver : public easel::Component {
public:
    static constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;

    // The network detaches itself (null) before it goes.
    void Attach(HouseAdNetwork* network) { network_ = network; }
    // The canvas scale at which the reference layout fits a screen of this size.
    static float FitScale(int screenWidth, int screenHeight);
    // Applies FitScale to the canvas on this object.
    void FitCanvas() const;

    void Update() override;

private:
    HouseAdNetwork* network_ = nullptr;
};

}  // namespace pellimor::services
