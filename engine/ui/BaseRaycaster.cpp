#include "engine/ui/BaseRaycaster.h"

#include "engine/ui/EventSystem.h"

namespace easel {

// The object's handle exists from construction, so the registry's Ref empties when this is destroyed.
BaseRaycaster::BaseRaycaster() {
    EventSystem::RegisterRaycaster(this);
}

}  // namespace easel
