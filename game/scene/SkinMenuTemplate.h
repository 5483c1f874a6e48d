#pragma once
// SkinMenuTemplate: the skin menu ("Prefabs/SkinMenuOverRay") built in code. A dimmed screen holds a white
// rounded panel with a soft shadow: a coral title ribbon with turning rays behind it, a pastel well with one
// slot per catalogue skin (three to a row), the vibration switch and a close button. Each slot draws its
// state: a check and a mint frame when worn, a lavender frame when owned, a lock with a video badge and a
// "watch to unlock" hint when locked (greyed with a spinner while no rewarded ad is ready), a "?" and a gift
// for a skin still to come. Its canvas sits above the HUD and below the overlays of the level's end, and the
// dim takes every tap that misses the panel, so nothing reaches the level while the menu is open. The root
// carries Corvane::SkinMenuOverRayManager with every reference set; it starts inactive.
#include <string_view>

namespace easel {
class Button;
class SceneObject;
}  // namespace easel

namespace Corvane {

class SkinMenuTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/SkinMenuOverRay";
    static constexpr std::string_view kCloseButtonName = "CloseButton";
    static constexpr std::string_view kVibrationButtonName = "VibrationButton";
    // Above the HUD (10), below the boss and surprise overlays and the review overlay.
    static constexpr int kSortingOrder = 15;
    static constexpr int kColumns = 3;

    // Registers the template (again, if called twice). The slot count comes from the skin templates, which
    // must be registered first.
    static void Register();

    // Parts of a built menu (inactive objects searched too), or null.
    static easel::Button* CloseButton(const easel::SceneObject& menu);
    static easel::Button* VibrationButton(const easel::SceneObject& menu);
    // The button of slot `id` ("Slot0", …).
    static easel::Button* SlotButton(const easel::SceneObject& menu, int id);
};

}  // namespace Corvane
