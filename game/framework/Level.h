#pragma once
// Quenfold::Kestrum::Level: the base of a playable level. The manager forwards the main button's pointer
// events to the current level through these operations; each does nothing here. A pointer may be null
// when the event data given to the manager was null.
#include "engine/core/Component.h"

namespace easel {
class PointerEventData;
}

namespace Quenfold::Kestrum {

class Level : public easel::Component {
public:
    virtual void OnMainButtonDown(easel::PointerEventData* /*pointer*/) {}
    virtual void OnMainButtonBeginDrag(easel::PointerEventData* /*pointer*/) {}
    virtual void OnMainButtonDrag(easel::PointerEventData* /*pointer*/) {}
    virtual void OnMainButtonEndDrag(easel::PointerEventData* /*pointer*/) {}
    virtual void OnMainButtonUp(easel::PointerEventData* /*pointer*/) {}
    virtual void OnMainButtonClick(easel::PointerEventData* /*pointer*/) {}
};

}  // namespace Quenfold::Kestrum
