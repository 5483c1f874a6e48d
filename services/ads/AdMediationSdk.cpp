/*
 * Holds the installed SDK in one function-local static that starts out null; current returns a
 * shared owner of it, and SetCurrent swaps it.
 */
#include "services/ads/AdMediationSdk.h"

#include <utility>

namespace pellimor::services {
namespace {

std::shared_ptr<AdMediationSdk>& Installed() {
    static std::shared_ptr<AdMediationSdk> sdk;
    return sdk;
}

}  // namespace

std::shared_ptr<AdMediationSdk> AdMediationSdk::current() {
    return Installed();
}

std::shared_ptr<AdMediationSdk> AdMediationSdk::SetCurrent(std::shared_ptr<AdMediationSdk> sdk) {
    return std::exchange(Installed(), std::move(sdk));
}

}  // namespace pellimor::services
