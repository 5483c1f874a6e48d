#include "services/haptics/Haptics.h"

#include <utility>

#include "services/haptics/DesktopHaptics.h"

namespace pellimor::services {

namespace {

std::shared_ptr<Haptics>& Installed() {
    static std::shared_ptr<Haptics> device;
    return device;
}

}  // namespace

Haptics& Haptics::current() {
    auto& device = Installed();
    // Only recorded: a run with a device to play on (a window's controller, a page's vibration) installs its
    // own, so tests, CI and headless runs never touch one.
    if (!device) device = std::make_shared<DesktopHaptics>();
    return *device;
}

std::shared_ptr<Haptics> Haptics::SetCurrent(std::shared_ptr<Haptics> device) {
    return std::exchange(Installed(), std::move(device));
}

}  // namespace pellimor::services
