/*
 * Keeps one process-wide notification service in a function-local static: current() fills the
 * empty slot with a DesktopNotifications, and SetCurrent swaps the slot's content, handing the old
 * service to the caller.
 */
#include "services/notifications/NotificationService.h"

#include <utility>

#include "services/notifications/DesktopNotifications.h"

namespace pellimor::services {
namespace {

std::shared_ptr<NotificationService>& Installed() {
    static std::shared_ptr<NotificationService> service;
    return service;
}

}  // namespace

NotificationService& NotificationService::current() {
    auto& service = Installed();
    if (!service) service = std::make_shared<DesktopNotifications>();
    // The slot keeps ownership, so don't hold this reference across a SetCurrent.
    return *service;
}

std::shared_ptr<NotificationService> NotificationService::SetCurrent(
    std::shared_ptr<NotificationService> service) {
    return std::exchange(Installed(), std::move(service));
}

}  // namespace pellimor::services
