#include "game/core/Settings.h"

#include "engine/storage/Prefs.h"

namespace Corvane::Data {

bool Settings::VibrationOn() {
    return easel::Prefs::GetInt(VibrationKey, 1) != 0;
}

void Settings::setVibrationOn(bool on) {
    easel::Prefs::SetInt(VibrationKey, on ? 1 : 0);
    // A failed write is logged by Prefs; the choice still holds for this run.
    (void)easel::Prefs::Save();
}

}  // namespace Corvane::Data
