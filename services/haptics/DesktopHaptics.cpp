/*
 * Turns every feedback call into one Request, which raises that kind's count and then offers the
 * kind to the player, if one is set.
 */
#include "services/haptics/DesktopHaptics.h"

#include <utility>

namespace pellimor::services {

DesktopHaptics::DesktopHaptics() : DesktopHaptics(Options{}) {}

DesktopHaptics::DesktopHaptics(Options options) : options_(std::move(options)) {}

void DesktopHaptics::LightImpact(bool /*allowVibrationFallback*/) {
    Request(Kind::LightImpact);
}

void DesktopHaptics::HeavyImpact() {
    Request(Kind::HeavyImpact);
}

void DesktopHaptics::Failure() {
    Request(Kind::Failure);
}

void DesktopHaptics::Request(Kind kind) {
    // Counted before the player is asked, so a refused request still counts; the kind's value is
    // the array index.
    ++counts_[static_cast<int>(kind)];
    if (options_.player && options_.player(kind)) ++played_;
}

}  // namespace pellimor::services
