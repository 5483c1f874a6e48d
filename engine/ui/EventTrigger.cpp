#include "engine/ui/EventTrigger.h"

#include "engine/ui/PointerEventData.h"

namespace easel {

void EventTrigger::AddListener(EventTriggerType eventID, std::function<void(PointerEventData&)> callback) {
    Entry& e = triggers.emplace_back();
    e.eventID = eventID;
    e.callback.AddListener(std::move(callback));
}

void EventTrigger::Fire(EventTriggerType kind, PointerEventData& eventData) {
    // Callbacks may add entries (reallocating the list): call copies of the matching ones.
    std::vector<UIEvent<PointerEventData&>> matching;
    for (const Entry& e : triggers)
        if (e.eventID == kind) matching.push_back(e.callback);
    for (const auto& callback : matching) callback.Invoke(eventData);
}

}  // namespace easel
