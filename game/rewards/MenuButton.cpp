/*
 * Draws one skin slot from the save data and turns a tap on it into a change there. Init has to
 * come first, since it supplies the index, the save data and the menu that the other methods use.
 * The slot keeps no copy of the skin's state, so UpdateState can run at any moment and reads it
 * afresh. A tap writes a new state or passes an unlock action to the ad service, then goes back
 * through the menu, which redraws its slots.
 */
#include "game/rewards/MenuButton.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"

namespace Corvane {
namespace {

void Show(const easel::Ref<easel::SceneObject>& mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

}  // namespace

void MenuButton::Init(int id, SaveData* saveData, SkinMenuOverRayManager* manager,
                      const std::vector<easel::Sprite>& icons) {
    _buttonId = id;
    _saveData = saveData;
    _manager = manager;
    if (_button && !_bound) {
        _bound = true;
        // Init runs at every opening, so without _bound a third opening would leave three
        // listeners and a single tap would ask for three ads. The listener tests its Ref first, so
        // a tap that comes after the slot is gone does nothing.
        _button->onClick.AddListener([self = easel::Ref<MenuButton>(this)] {
            if (self) self->OnclickButton();
        });
    }
    SetButtonIcon(icons);
    UpdateState();
}

void MenuButton::SetButtonIcon(const std::vector<easel::Sprite>& sprites) {
    if (_buttonId < 0 || static_cast<std::size_t>(_buttonId) >= sprites.size() || !_skinIconImage) return;
    _skinIconImage->setSprite(sprites[static_cast<std::size_t>(_buttonId)]);
}

bool MenuButton::HasSkin() const {
    // Both switches index SkinStates only after this check: with 8 states the ids 0 to 7 pass,
    // while 8 and -1 do not.
    return _saveData && _buttonId >= 0 &&
           static_cast<std::size_t>(_buttonId) < _saveData->SkinStates().size();
}

void MenuButton::DisableAll() {
    Show(_select, false);
    Show(_notShow, false);
    Show(_lock, false);
    Show(_notSelect, false);
}

void MenuButton::UpdateState() {
    // Clearing all marks first means the branch below only has to show one.
    DisableAll();
    // A locked slot's ad watcher may have switched the button off; only the lock mark's watcher keeps it so.
    if (_button) _button->setEnabled(true);
    if (!HasSkin()) {
        Show(_notShow, true);
        Show(_skinIcon, false);
        return;
    }
    Show(_skinIcon, true);
    switch (_saveData->SkinStates()[static_cast<std::size_t>(_buttonId)]) {
        case Skin::state::NotShow:
            Show(_notShow, true);
            Show(_skinIcon, false);
            break;
        case Skin::state::Select:
            Show(_select, true);
            break;
        case Skin::state::NotSelect:
            Show(_notSelect, true);
            break;
        case Skin::state::Lock:
            Show(_lock, true);
            break;
    }
}

void MenuButton::OnclickButton() {
    if (!HasSkin()) return;
    switch (_saveData->SkinStates()[static_cast<std::size_t>(_buttonId)]) {
        case Skin::state::NotShow:
        case Skin::state::Select:
            break;
        case Skin::state::NotSelect:
            // Saved when the menu closes.
            _saveData->SetSkinState(_buttonId, Skin::state::Select);
            break;
        case Skin::state::Lock: {
            CoreServices* core = CoreServices::instance();
            Varnek::HcAd::AppAdManager* ads = core ? core->adManager() : nullptr;
            if (!ads || !_manager) {
                easel::Debug::LogWarningf("MenuButton: no ad service for skin {}; it stays locked",
                                          _buttonId);
                break;
            }
            // The tap itself writes nothing: the state changes when the ad runs this action, so an
            // ad skipped early leaves the skin locked.
            ads->ShowRewarded(_manager->UnlockReward(_buttonId), kUnlockPlacement);
            break;
        }
    }
    if (_manager) _manager->OnClickSkinButton();
}

}  // namespace Corvane
