#pragma once
// MenuButton: one skin slot of the skin menu. It shows the slot's skin icon with the mark of the skin's
// state (worn, owned, locked, or a placeholder for a skin not revealed yet) and applies the tap rule: an
// owned skin is worn, a locked one is unlocked by a rewarded ad watched to its reward.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"

namespace easel {
class Button;
class Image;
}  // namespace easel

namespace Corvane {

class SaveData;
class SkinMenuOverRayManager;

class MenuButton : public easel::Component {
public:
    // The rewarded-ad placement that unlocks a locked skin.
    static constexpr const char* kUnlockPlacement = "SkinPageClothingReward";

    // Scene settings: the four state marks, the icon's object and image, the slot's button.
    easel::Ref<easel::SceneObject> _select;
    easel::Ref<easel::SceneObject> _notShow;
    easel::Ref<easel::SceneObject> _lock;
    easel::Ref<easel::SceneObject> _notSelect;
    easel::Ref<easel::SceneObject> _skinIcon;
    easel::Ref<easel::Image> _skinIconImage;
    easel::Ref<easel::Button> _button;
    std::int32_t _buttonId = 0;
    SaveData* _saveData = nullptr;
    easel::Ref<SkinMenuOverRayManager> _manager;

    // Stores the slot's id, the save data and the menu, binds the tap (once per button, however often the
    // menu opens), sets the icon and refreshes the look.
    void Init(int id, SaveData* saveData, SkinMenuOverRayManager* manager,
              const std::vector<easel::Sprite>& icons);
    // The icon shows sprite `_buttonId` when there is one; otherwise the image keeps what it had.
    void SetButtonIcon(const std::vector<easel::Sprite>& sprites);
    // Shows the mark of the skin's state (a placeholder without the icon for a slot without a revealed skin).
    void UpdateState();
    // The tap rule; then every button of the menu refreshes.
    void OnclickButton();
    // Hides the four state marks.
    void DisableAll();

    // Whether the slot has a skin behind it in the save data.
    bool HasSkin() const;

private:
    bool _bound = false;
};

}  // namespace Corvane
