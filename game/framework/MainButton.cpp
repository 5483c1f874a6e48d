/*
 * Passes pointer events from the UI to the manager one to one, keeping no state of its own;
 * without a manager, or for a click, an event ends here.
 */
#include "game/framework/MainButton.h"

#include "engine/ui/PointerEventData.h"
#include "game/framework/Manager.h"

namespace Quenfold::Kestrum {
namespace {

// The manager's public entry points take generic event data.
easel::BaseEventData* Generic(easel::PointerEventData& eventData) {
    // The conversion to the base pointer picks the manager's public overload: a PointerEventData*
    // would match the protected one of the same name and not compile.
    return &eventData;
}

}  // namespace

void MainButton::OnPointerDown(easel::PointerEventData& eventData) {
    if (_manager) _manager->OnMainButtonDown(Generic(eventData));
}

void MainButton::OnBeginDrag(easel::PointerEventData& eventData) {
    if (_manager) _manager->OnMainButtonBeginDrag(Generic(eventData));
}

void MainButton::OnDrag(easel::PointerEventData& eventData) {
    if (_manager) _manager->OnMainButtonDrag(Generic(eventData));
}

void MainButton::OnEndDrag(easel::PointerEventData& eventData) {
    if (_manager) _manager->OnMainButtonEndDrag(Generic(eventData));
}

void MainButton::OnPointerUp(easel::PointerEventData& eventData) {
    if (_manager) _manager->OnMainButtonUp(Generic(eventData));
}

void MainButton::OnPointerClick(easel::PointerEventData& /*eventData*/) {}

}  // namespace Quenfold::Kestrum
