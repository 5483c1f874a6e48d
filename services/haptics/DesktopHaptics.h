#pragma once
// DesktopHaptics: the stand-in for a phone's haptics where the device has no haptic engine of its own. It
// reports support (as a phone with haptics would, so the game behaves the same), counts every request, and
// hands each to a player when one is given: a game controller's rumble on the desktop (ControllerRumble),
// the vibration motor of a phone's browser on the web. Without a player requests are only counted.
#include <array>
#include <functional>

#include "services/haptics/Haptics.h"

namespace pellimor::services {

class DesktopHaptics : public Haptics {
public:
    // Plays one request on the device; true when it reached one. How each kind feels is the player's choice.
    using Player = std::function<bool(Kind kind)>;

    struct Options {
        bool reportsSupport = true;  // what IsSupported answers
        Player player;               // empty: requests are only counted
    };

    DesktopHaptics();
    explicit DesktopHaptics(Options options);

    bool IsSupported() override { return options_.reportsSupport; }
    // The player's pulse is the light tap itself, so there is no coarser fallback to refuse.
    void LightImpact(bool allowVibrationFallback) override;
    void HeavyImpact() override;
    void Failure() override;

    // Requests of one kind so far, and how many of all kinds reached the device.
    int count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
    int played() const { return played_; }

private:
    void Request(Kind kind);

    Options options_;
    std::array<int, 3> counts_{};
    int played_ = 0;
};

}  // namespace pellimor::services
