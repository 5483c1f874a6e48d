/*
 * Implements a component's own on/off switch, passing real changes to the owner's scene and
 * combining the switch with the owner's state when asked whether it is active.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace easel {

Component::Component() : Object("") {}
Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is stored.
    if (owner_) owner_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed();
}

// StartRoutine / StopRoutine / StopAllRoutines are defined with the scheduler in engine/routine.

}  // namespace easel
