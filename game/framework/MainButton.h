#pragma once
// Quenfold::Kestrum::MainButton: a full-screen UI surface that reports the event system's pointer events to
// the manager: down, drag begin, drag, drag end and up. A click is ignored. Thresholds (when a drag begins)
// are the event system's.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Quenfold::Kestrum {

class Manager;

class MainButton : public easel::Component,
                   public easel::IPointerDownHandler,
                   public easel::IBeginDragHandler,
                   public easel::IDragHandler,
                   public easel::IEndDragHandler,
                   public easel::IPointerUpHandler,
                   public easel::IPointerClickHandler {
public:
    // Scene setting.
    easel::Ref<Manager> _manager;

    void OnPointerDown(easel::PointerEventData& eventData) override;
    void OnBeginDrag(easel::PointerEventData& eventData) override;
    void OnDrag(easel::PointerEventData& eventData) override;
    void OnEndDrag(easel::PointerEventData& eventData) override;
    void OnPointerUp(easel::PointerEventData& eventData) override;
    void OnPointerClick(easel::PointerEventData& eventData) override;
};

}  // namespace Quenfold::Kestrum
