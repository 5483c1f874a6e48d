#pragma once
// ControllerRumble: haptic feedback as rumble on the first attached game controller that offers it (SDL's
// game-controller subsystem, opened on first use). The desktop window's haptics player; not part of the web
// build.
#include <cstdint>

#include "services/haptics/Haptics.h"

struct _SDL_GameController;

namespace pellimor::services {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Rumbles the controller for `kind`; false when no controller with rumble is attached.
    bool Play(Haptics::Kind kind);

private:
    // The attached controller with rumble, opening one if needed; nullptr when none.
    _SDL_GameController* Controller();
    void CloseController();

    bool subsystemOpen_ = false;
    bool subsystemFailed_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace pellimor::services
