/*
 * Pumps the four services in a fixed order on every update, looking up each current instance anew
 * instead of keeping a pointer to it.
 */
#include "services/ServicePump.h"

#include "services/analytics/AnalyticsService.h"
#include "services/notifications/NotificationService.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/review/ReviewService.h"

namespace pellimor::services {

void ServicePump::Update() {
    AnalyticsService::current().Pump();
    RemoteConfigService::current().Pump();
    ReviewService::current().Pump();
    NotificationService::current().Pump();
}

}  // namespace pellimor::services
