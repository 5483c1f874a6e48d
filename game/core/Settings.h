#pragma once
// Settings: the player's device-side choices, kept in the engine's preferences store (outside the save
// file, so resetting progress keeps them).
#include <string_view>

namespace Corvane::Data {

class Settings {
public:
    static constexpr std::string_view VibrationKey = "Corvane.Settings.Vibration";

    // Stored as 1 (on) or 0 (off); a fresh install has no key and vibrates.
    static bool VibrationOn();
    // Stores the choice and writes the preferences file at once, so it survives a crash or a kill.
    static void setVibrationOn(bool on);
};

}  // namespace Corvane::Data
