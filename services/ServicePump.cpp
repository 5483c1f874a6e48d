#include "services/ServicePump.h"

#include "services/analytics/AnalyticsService.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace easel {

void ServicePump::Update() {
    AnalyticsService::current().Pump();
    RemoteConfigService::current().Pump();
}

}  // namespace easel
