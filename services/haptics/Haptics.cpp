#include "services/haptics/Haptics.h"

#include <utility>

#include "engine/core/Application.h"
#include "services/haptics/DesktopHaptics.h"

namespace pellimor::services {

using easel::Application;
using easel::RuntimePlatform;

namespace {

std::shared_ptr<Haptics>& Installed() {
    static std::shared_ptr<Haptics> device;
    return device;
}

}  // namespace

Haptics& Haptics::current() {
    auto& device = Installed();
    if (!device) {
        // Headless runs (tests, CI, autoplay) never touch the controller subsystem: they only record.
        DesktopHaptics::Options options;
        options.useRumble = Application::platform() == RuntimePlatform::LinuxDesktop;
        device = std::make_shared<DesktopHaptics>(options);
    }
    return *device;
}

std::shared_ptr<Haptics> Haptics::SetCurrent(std::shared_ptr<Haptics> device) {
    return std::exchange(Installed(), std::move(device));
}

}  // namespace pellimor::services
