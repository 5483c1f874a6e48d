#include "game/framework/Extension.h"

#include <typeinfo>

#include "engine/ui/PointerEventData.h"

namespace Quenfold::Kestrum {

easel::PointerEventData* Extension::ToPointer(easel::BaseEventData* eventData) {
    if (eventData == nullptr) return nullptr;
    // The reference cast throws std::bad_cast for any other kind of event data.
    return &dynamic_cast<easel::PointerEventData&>(*eventData);
}

}  // namespace Quenfold::Kestrum
