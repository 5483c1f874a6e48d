#pragma once
// HudTemplate: the HUD canvas over the puzzle ("Prefabs/HUD"): the level caption and the progress gauge at
// the top centre, the example picture in the top-left corner (tap to enlarge, tap the dim backdrop to shrink
// it back), the undo and hint buttons at the top right with a small reset button beside undo, and the menu
// button under the example (hidden until a level shows it). Everything stays in the top band, clear of the
// play area and of the ad banner at the bottom. The root carries Corvane::UI::UIViewManager with every
// reference set; the scene gives its RawImage the example camera's texture.
#include <string_view>

namespace easel {
class Button;
class SceneObject;
}  // namespace easel

namespace Corvane {

class HudTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/HUD";
    // The extra control of this scene: undo twice, as the game manager's OnClickReset does.
    static constexpr std::string_view kResetButtonName = "ResetButton";
    static constexpr int kSortingOrder = 10;

    static void Register();
    // The reset button of a built HUD, or null.
    static easel::Button* ResetButton(const easel::SceneObject& hud);
};

}  // namespace Corvane
