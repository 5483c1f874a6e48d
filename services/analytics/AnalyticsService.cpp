/*
 * Keeps the one analytics back end the process uses and turns dependency statuses into names for
 * logs. current() and SetCurrent() work on the same slot: the first fills it with a
 * DesktopAnalytics when it is empty, the second swaps its content and hands the old one to the
 * caller.
 */
#include "services/analytics/AnalyticsService.h"

#include <array>
#include <utility>

#include "services/analytics/DesktopAnalytics.h"

namespace pellimor::services {
namespace {

std::shared_ptr<AnalyticsService>& Installed() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}

}  // namespace

std::string_view AnalyticsService::StatusName(DependencyStatus status) {
    // The order must follow the numbering of DependencyStatus, as the value is the index:
    // UnavailableMissing is 3 and picks the fourth name.
    static constexpr std::array<std::string_view, 8> kNames = {"Available",
                                                               "UnavailableDisabled",
                                                               "UnavailableInvalid",
                                                               "UnavailableMissing",
                                                               "UnavailablePermission",
                                                               "UnavailableUpdating",
                                                               "UnavailableUpdaterequired",
                                                               "UnavailableOther"};
    // A negative value turns into a huge index here, so the one bound check below covers both
    // ends.
    const auto index = static_cast<std::size_t>(status);
    return index < kNames.size() ? kNames[index] : "UnavailableOther";
}

AnalyticsService& AnalyticsService::current() {
    auto& service = Installed();
    if (!service) service = std::make_shared<DesktopAnalytics>();
    return *service;
}

std::shared_ptr<AnalyticsService> AnalyticsService::SetCurrent(std::shared_ptr<AnalyticsService> service) {
    return std::exchange(Installed(), std::move(service));
}

}  // namespace pellimor::services
