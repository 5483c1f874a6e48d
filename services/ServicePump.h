#pragma once
// ServicePump: delivers the device services' asynchronous results (analytics dependency check, remote
// configuration fetches, review flows, due notifications) on the main thread, once per frame. One lives on an
// object kept across scene loads.
#include "engine/core/Component.h"

namespace pellimor::services {

class ServicePump : public easel::Component {
public:
    void Update() override;
};

}  // namespace pellimor::services
