#include "services/ServicePump.h"

#include "services/analytics/AnalyticsService.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace pellimor::services {

void ServicePump::Update() {
    AnalyticsService::current().Pump();
    RemoteConfigService::current().Pump();
}

}  // namespace pellimor::services
