#pragma once
// EventTrigger: forwards pointer events to callbacks chosen per event kind. Being a handler of every
// pointer event, it captures them all for its object (a parent's handlers do not see them), whether or not
// an entry listens to that kind.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace easel {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    // Every entry of a kind is called, in list order.
    std::vector<Entry> triggers;

    // Appends an entry for one callback.
    void AddListener(EventTriggerType eventID, std::function<void(PointerEventData&)> callback);

    void OnPointerEnter(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerEnter, eventData);
    }
    void OnPointerExit(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerExit, eventData);
    }
    void OnPointerDown(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override { Fire(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override {
        Fire(EventTriggerType::PointerClick, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override { Fire(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Fire(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Fire(EventTriggerType::EndDrag, eventData); }

private:
    void Fire(EventTriggerType kind, PointerEventData& eventData);
};

}  // namespace easel
