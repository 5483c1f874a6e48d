#pragma once
// SkinMenuOverRayManager: the skin menu opened from the HUD's menu button. Each opening (Init) refreshes one
// slot per skin and the vibration switch's icon; closing saves, asks the game manager to re-dress the level's
// item in the worn skin and hides the menu.
//
// An unlock through a rewarded ad acts once, for the tap that asked, and only while the menu is still open
// in the same opening: a reward reported twice, for an earlier tap, or after the menu closed is logged as a
// warning and changes nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace easel {
class Button;
class Image;
}  // namespace easel

namespace Corvane {

class CoreServices;
class Manager;
class MenuButton;

class SkinMenuOverRayManager : public easel::Component {
public:
    // The folder of the skin icons, matched to skin ids by position.
    static constexpr const char* kIconFolder = "SkinIcon";

    // Scene settings.
    std::vector<easel::Ref<MenuButton>> _buttons;
    easel::Ref<easel::Button> _vibrationButton;
    easel::Ref<easel::Image> _vibrationButtonImage;
    // [0] shown while vibration is off, [1] while on.
    std::array<easel::Sprite, 2> _vibrationIconSprites;
    std::vector<easel::Sprite> _skinIcons;
    CoreServices* _core = nullptr;
    easel::Ref<Manager> _manager;

    // Binds the vibration button (once).
    void Awake() override;

    // Called by the game manager at every opening.
    void Init(CoreServices* core, Manager* manager);
    // Refreshes the look of every slot.
    void OnClickSkinButton();
    // Saves, tells the game manager (which re-dresses the item) and hides the menu.
    void OnClickClose();
    void OnClickVibrationButton();
    // The sprites of the icon folder, in its order.
    std::vector<easel::Sprite> GetButtonImages() const;

    // The action a rewarded ad runs for the slot `id` asked now: it unlocks and wears that skin, saves and
    // refreshes, once, while this request is the latest of the opening that made it. Any earlier request
    // of the menu stops acting.
    std::function<void()> UnlockReward(int id);
    // Open between Init and OnClickClose.
    bool isOpen() const { return _open; }

private:
    void BindVibration();
    void ShowVibrationIcon();

    bool _vibrationBound = false;
    bool _open = false;
    // Counts openings and unlock requests: a reward belongs to one of each.
    std::uint64_t _opening = 0;
    std::uint64_t _request = 0;
};

}  // namespace Corvane
