/*
 * Runs the menu's openings and decides which ad rewards may still act. Init begins an opening: it
 * loads the icons and hands each slot its index and the save data. Slot taps come back through
 * OnClickSkinButton, while a locked slot takes an action from UnlockReward that may run much
 * later. That action carries the opening and request numbers of its own tap and compares them with
 * the current ones, so the counters must only ever grow.
 */
#include "game/rewards/SkinMenuOverRayManager.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/core/SaveData.h"
#include "game/core/Settings.h"
#include "game/rewards/MenuButton.h"
#include "game/rewards/Skin.h"

namespace Corvane {

void SkinMenuOverRayManager::Awake() {
    BindVibration();
}

void SkinMenuOverRayManager::BindVibration() {
    // Called from both Awake and Init, since the button may be set after Awake; the flag is raised
    // only once a listener is really added.
    if (_vibrationButton && !_vibrationBound) {
        _vibrationBound = true;
        _vibrationButton->onClick.AddListener([self = easel::Ref<SkinMenuOverRayManager>(this)] {
            if (self) self->OnClickVibrationButton();
        });
    }
}

void SkinMenuOverRayManager::Init(CoreServices* core, Manager* manager) {
    // A menu whose references were set after its creation binds here at the latest.
    BindVibration();
    _core = core;
    _manager = manager;
    _open = true;
    // Makes the actions of former openings stale even though _open is true again.
    ++_opening;
    _skinIcons = GetButtonImages();
    ShowVibrationIcon();
    SaveData* saveData = _core ? &_core->saveData() : nullptr;
    if (!saveData)
        easel::Debug::LogError("SkinMenuOverRayManager.Init: no service container; every slot is empty");
    // Slots are matched to skins by index, so an empty entry keeps its number: with entry 1
    // missing, entry 2 still shows skin 2.
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (_buttons[i]) _buttons[i]->Init(static_cast<int>(i), saveData, this, _skinIcons);
}

void SkinMenuOverRayManager::OnClickSkinButton() {
    for (const auto& button : _buttons)
        if (button) button->UpdateState();
}

void SkinMenuOverRayManager::OnClickClose() {
    // _opening stays as it is until the next Init, so between the two this flag alone turns late
    // rewards away.
    _open = false;
    if (_core) _core->saveData().Save();
    if (_manager) _manager->OnCloseSkinMenuOverRay();
    gameObject().SetActive(false);
}

void SkinMenuOverRayManager::OnClickVibrationButton() {
    Data::Settings::setVibrationOn(!Data::Settings::VibrationOn());
    ShowVibrationIcon();
}

void SkinMenuOverRayManager::ShowVibrationIcon() {
    if (_vibrationButtonImage)
        _vibrationButtonImage->setSprite(_vibrationIconSprites[Data::Settings::VibrationOn() ? 1 : 0]);
}

std::vector<easel::Sprite> SkinMenuOverRayManager::GetButtonImages() const {
    std::vector<easel::Sprite> sprites;
    for (const auto& texture : easel::Resources::LoadAll<easel::Texture>(kIconFolder)) {
        // The sprite covers the whole texture: one of 256 by 128 gets the rectangle 0, 0, 256,
        // 128.
        const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        sprites.push_back(easel::Sprite{texture, {0.f, 0.f, w, h}, 100.f, texture->name()});
    }
    return sprites;
}

std::function<void()> SkinMenuOverRayManager::UnlockReward(int id) {
    const std::uint64_t request = ++_request;
    // Copies of a std::function copy what it captured, so the flag is shared; a plain bool would
    // let each copy grant the reward once.
    auto fired = std::make_shared<bool>(false);
    return [self = easel::Ref<SkinMenuOverRayManager>(this), opening = _opening, request, fired, id] {
        // The test of self comes first because the later ones read through it. If request 2 is
        // followed by request 3, the action of 2 finds _request at 3 and gives up. A second report
        // of 3 would still match, which is why fired is needed too.
        const char* why = !self                                       ? "the menu is gone"
                          : *fired                                    ? "it was already granted"
                          : !self->_open || self->_opening != opening ? "the menu has closed since"
                          : self->_request != request                 ? "a later tap asked for another ad"
                                                                      : nullptr;
        if (why) {
            easel::Debug::LogWarningf(
                "SkinMenuOverRayManager: a reward for skin {} came too late ({}); ignored", id, why);
            return;
        }
        *fired = true;
        if (!self->_core) return;
        SaveData& saveData = self->_core->saveData();
        saveData.SetSkinState(id, Skin::state::Select);
        // An owned skin's tap waits for the close to be saved, but a skin earned by an ad is
        // written at once and survives if the app ends with the menu open.
        saveData.Save();
        self->OnClickSkinButton();
    };
}

}  // namespace Corvane
