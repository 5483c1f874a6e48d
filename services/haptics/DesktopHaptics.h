#pragma once
// DesktopHaptics: the desktop stand-in for a phone's haptics. It reports support (as a phone with haptics
// would, so the game behaves the same), counts every request, and plays it as rumble on the first game
// controller that offers rumble, when one is attached. Without such a controller requests are only counted.
#include <array>
#include <cstdint>

#include "services/haptics/Haptics.h"

struct _SDL_GameController;

namespace pellimor::services {

class DesktopHaptics : public Haptics {
public:
    struct Options {
        bool useRumble = true;       // false: never opens SDL's controller subsystem (headless runs)
        bool reportsSupport = true;  // what IsSupported answers
    };

    DesktopHaptics();
    explicit DesktopHaptics(Options options);
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    bool IsSupported() override { return options_.reportsSupport; }
    void LightImpact(bool allowVibrationFallback) override;
    void HeavyImpact() override;
    void Failure() override;

    // Requests of one kind so far, and how many of all kinds reached a controller as rumble.
    int count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
    int rumbled() const { return rumbled_; }

private:
    // Counts the request and plays it as rumble of the two motors' strengths for `ms` milliseconds.
    void Request(Kind kind, std::uint16_t low, std::uint16_t high, std::uint32_t ms);
    // The attached controller with rumble, opening one if needed; nullptr when none.
    _SDL_GameController* Controller();
    void CloseController();

    Options options_;
    std::array<int, 3> counts_{};
    int rumbled_ = 0;
    bool subsystemOpen_ = false;
    bool subsystemFailed_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace pellimor::services
