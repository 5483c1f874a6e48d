#pragma once
// BaseRaycaster: a component the event system asks what lies under each pointer, besides the UI graphics it
// tests itself. It is asked once for every pointer in every frame the pointer is processed — pressed or
// not, moving or not, whether or not anything else is under it — so it also sees presses that land on
// nothing. Every raycaster registers itself when made (EventSystem::UnregisterRaycaster opts out); it is
// asked while active and enabled, and forgotten when destroyed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace easel {

class BaseRaycaster : public Component {
public:
    // Append the objects found under eventData.position. eventData.phase tells what the pointer did this
    // frame. Results join the UI's, ordered by (sortingOrder, depth), highest first.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;

protected:
    BaseRaycaster();
};

}  // namespace easel
