// SDL's game-controller calls for the web build, where the desktop haptics' rumble has no controller to
// reach: the subsystem never starts, so every request is only counted (the web platform also turns rumble
// off). The rest of SDL is not part of the web build.
#pragma once
#include <cstdint>

using SDL_GameController = struct _SDL_GameController;
inline constexpr std::uint32_t SDL_INIT_GAMECONTROLLER = 0x00002000u;

inline int SDL_InitSubSystem(std::uint32_t) {
    return -1;
}
inline void SDL_QuitSubSystem(std::uint32_t) {}
inline const char* SDL_GetError() {
    return "no game controllers in the web build";
}
inline int SDL_NumJoysticks() {
    return 0;
}
inline bool SDL_IsGameController(int) {
    return false;
}
inline SDL_GameController* SDL_GameControllerOpen(int) {
    return nullptr;
}
inline bool SDL_GameControllerGetAttached(SDL_GameController*) {
    return false;
}
inline bool SDL_GameControllerHasRumble(SDL_GameController*) {
    return false;
}
inline int SDL_GameControllerRumble(SDL_GameController*, std::uint16_t, std::uint16_t, std::uint32_t) {
    return -1;
}
inline void SDL_GameControllerClose(SDL_GameController*) {}
