/*
 * Holds the attribution SDK in use in one slot shared by current() and SetCurrent(). A reference
 * from current() is good only while something still owns that SDK, since SetCurrent() gives the
 * slot's share away.
 */
#include "services/attribution/AttributionSdk.h"

#include <utility>

#include "services/attribution/DesktopAttribution.h"

namespace pellimor::services {
namespace {

std::shared_ptr<AttributionSdk>& Installed() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}

}  // namespace

AttributionSdk& AttributionSdk::current() {
    auto& sdk = Installed();
    if (!sdk) sdk = std::make_shared<DesktopAttribution>();
    return *sdk;
}

std::shared_ptr<AttributionSdk> AttributionSdk::SetCurrent(std::shared_ptr<AttributionSdk> sdk) {
    return std::exchange(Installed(), std::move(sdk));
}

}  // namespace pellimor::services
