/*
 * Plays haptic kinds as rumble on a game controller. Play asks Controller() for a pad, which
 * reuses the open one while it is attached and otherwise searches again, so a pad plugged in later
 * is found at the next request. The SDL subsystem is opened at the first request and closed by the
 * destructor.
 */
#include "services/haptics/ControllerRumble.h"

#include <SDL.h>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace pellimor::services {

using easel::Debug;

namespace {

// Rumble motor strengths and lengths that read as the three kinds on a typical gamepad: a short, light
// tick; a firm knock; a longer, rougher buzz.
struct Rumble {
    // Strengths run from 0 to 0xFFFF: kHeavy's low motor at 0xB000 is 45056 of 65535, about 69
    // percent.
    std::uint16_t low, high;
    std::uint32_t ms;
};
constexpr Rumble kLight{0x1800, 0x5000, 25}, kHeavy{0xB000, 0x7000, 60}, kFailure{0x9000, 0xC000, 160};

const Rumble& RumbleOf(Haptics::Kind kind) {
    switch (kind) {
        case Haptics::Kind::LightImpact:
            return kLight;
        case Haptics::Kind::HeavyImpact:
            return kHeavy;
        // Leaves the switch for the shared return, so a value outside the enum also gets the
        // failure buzz.
        case Haptics::Kind::Failure:
            break;
    }
    return kFailure;
}

}  // namespace

ControllerRumble::~ControllerRumble() {
    // The pad must be closed while the subsystem is still up.
    CloseController();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Play(Haptics::Kind kind) {
    _SDL_GameController* pad = Controller();
    if (!pad) return false;
    const Rumble& r = RumbleOf(kind);
    // SDL returns 0 on success.
    return SDL_GameControllerRumble(pad, r.low, r.high, r.ms) == 0;
}

_SDL_GameController* ControllerRumble::Controller() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    // Lets go of a detached pad before looking for another.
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
        // The chosen pad stays open and is owned by controller_; pads without rumble are closed at
        // once so that their handles do not pile up.
        if (SDL_GameControllerHasRumble(pad)) return controller_ = pad;
        SDL_GameControllerClose(pad);
    }
    return nullptr;
}

void ControllerRumble::CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    // Cleared so that a second call closes nothing twice.
    controller_ = nullptr;
}

}  // namespace pellimor::services
