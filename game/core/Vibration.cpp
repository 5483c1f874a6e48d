#include "game/core/Vibration.h"

#include "game/core/Settings.h"
#include "services/haptics/Haptics.h"

namespace Corvane {
namespace {

// Heavy and failure feedback honour the player's switch too: "vibration off" means none at all.
bool Allowed() {
    return Data::Settings::VibrationOn() && Vibration::DeviceCanVibrate();
}

}  // namespace

bool Vibration::DeviceCanVibrate() {
    return kRunsAndroid || pellimor::services::Haptics::current().IsSupported();
}

void Vibration::VibrateLight() {
    if (Allowed()) pellimor::services::Haptics::current().LightImpact(false);
}

void Vibration::VibrateHeavy() {
    if (Allowed()) pellimor::services::Haptics::current().HeavyImpact();
}

void Vibration::VibrateFailure() {
    if (Allowed()) pellimor::services::Haptics::current().Failure();
}

}  // namespace Corvane
