#pragma once
// Toggle: an on/off switch flipped by a click while interactable. `graphic` (the check mark) is enabled
// exactly while the toggle is on.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace easel {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Calls onValueChanged when the value changes.
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ShowGraphic() const;

    bool isOn_ = false;
};

}  // namespace easel
