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
    return kRunsAndroid || easel::Haptics::current().IsSupported();
}

void Vibration::VibrateLight() {
    if (Allowed()) easel::Haptics::current().LightImpact(false);
}

void Vibration::VibrateHeavy() {
    if (Allowed()) easel::Haptics::current().HeavyImpact();
}

void Vibration::VibrateFailure() {
    if (Allowed()) easel::Haptics::current().Failure();
}

}  // namespace Corvane
