#include "services/haptics/DesktopHaptics.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace pellimor::services {

using easel::Debug;

namespace {

// Rumble motor strengths and lengths that read as the three kinds on a typical gamepad: a short, light
// tick; a firm knock; a longer, rougher buzz.
struct Rumble {
    std::uint16_t low, high;
    std::uint32_t ms;
};
constexpr Rumble kLight{0x1800, 0x5000, 25}, kHeavy{0xB000, 0x7000, 60}, kFailure{0x9000, 0xC000, 160};

}  // namespace

DesktopHaptics::DesktopHaptics() : DesktopHaptics(Options{}) {}

DesktopHaptics::DesktopHaptics(Options options) : options_(options) {}

DesktopHaptics::~DesktopHaptics() {
    CloseController();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::LightImpact(bool /*allowVibrationFallback*/) {
    // A rumble motor is the only feedback here, so there is no coarser fallback to refuse.
    Request(Kind::LightImpact, kLight.low, kLight.high, kLight.ms);
}

void DesktopHaptics::HeavyImpact() {
    Request(Kind::HeavyImpact, kHeavy.low, kHeavy.high, kHeavy.ms);
}

void DesktopHaptics::Failure() {
    Request(Kind::Failure, kFailure.low, kFailure.high, kFailure.ms);
}

void DesktopHaptics::Request(Kind kind, std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
    ++counts_[static_cast<int>(kind)];
    if (!options_.useRumble) return;
    if (_SDL_GameController* pad = Controller())
        if (SDL_GameControllerRumble(pad, low, high, ms) == 0) ++rumbled_;
}

_SDL_GameController* DesktopHaptics::Controller() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    CloseController();
    if (!subsystemOpen_) {
        if (subsystemFailed_) return nullptr;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            // Logged once: without the subsystem every later request is only counted.
            subsystemFailed_ = true;
            Debug::LogWarning(
                fmt::format("DesktopHaptics: no game controller support ({}); haptics are recorded only",
                            SDL_GetError()));
            return nullptr;
        }
        subsystemOpen_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        if (SDL_GameControllerHasRumble(pad)) return controller_ = pad;
        SDL_GameControllerClose(pad);
    }
    return nullptr;
}

void DesktopHaptics::CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

}  // namespace pellimor::services
