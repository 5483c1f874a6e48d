/*
 * Keeps the process-wide remote-configuration service, made on demand by current() and swapped by
 * SetCurrent, and turns fetch statuses into names for logs.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <utility>

#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace pellimor::services {
namespace {

std::shared_ptr<RemoteConfigService>& Installed() {
    static std::shared_ptr<RemoteConfigService> service;
    return service;
}

}  // namespace

std::string_view RemoteConfigService::StatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached just by a value outside the enumerators, such as one cast from an integer; it reads
    // as a failure.
    return "Failure";
}

RemoteConfigService& RemoteConfigService::current() {
    auto& service = Installed();
    // The empty path means no source, so fetches through this default end in Failure until another
    // service is installed.
    if (!service) service = std::make_shared<DesktopRemoteConfig>(std::filesystem::path{});
    return *service;
}

std::shared_ptr<RemoteConfigService> RemoteConfigService::SetCurrent(
    std::shared_ptr<RemoteConfigService> service) {
    return std::exchange(Installed(), std::move(service));
}

}  // namespace pellimor::services
