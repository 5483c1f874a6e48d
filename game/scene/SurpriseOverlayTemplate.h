#pragma once
// SurpriseOverlayTemplate: the surprise reward overlay ("Prefabs/RewardOverray") built in code. A camera of
// its own draws, above the game, a soft pastel backdrop, the reward (the skin's preview garment, spinning
// and bobbing) under a turning shine and the reveal flash, all on the overlay's render layer far from the
// play area; its camera canvas holds the header ribbon, the "get" stamp and the two buttons: claim (with an
// ad badge, greyed with a spinner while no rewarded ad is ready) and decline. The layout follows the screen's
// width and stays centred, so 9:16 to 9:21 portrait screens keep it clear of the bottom ad banner.
#include <string_view>

#include <glm/glm.hpp>

namespace easel {
class Button;
class Graphic;
class SceneObject;
}  // namespace easel

namespace Corvane {

class SurpriseOverlayTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/RewardOverray";
    static constexpr std::string_view kClaimButtonName = "ClaimButton";
    static constexpr std::string_view kDeclineButtonName = "DeclineButton";
    // The overlay's render layer ("RewardOverray"): only its own camera draws it.
    static constexpr int kLayer = 14;
    static constexpr std::string_view kLayerName = "RewardOverray";
    // Where the overlay's world lies: far to the side of the play area, out of the main camera's view.
    static constexpr glm::vec3 kWorldCenter{60.f, 0.f, 0.f};
    // Above the HUD's canvas, below dialogs and ads, for pointer events.
    static constexpr int kSortingOrder = 30;

    // Registers the template (again, if called twice) and names its layer.
    static void Register();

    // The buttons of a built overlay (searched among inactive objects too), or null.
    static easel::Button* ClaimButton(const easel::SceneObject& overlay);
    static easel::Button* DeclineButton(const easel::SceneObject& overlay);
    // The screen point (render pixels, bottom-left origin) at the centre of a graphic of the overlay's
    // camera canvas — where a tap lands on it.
    static glm::vec2 ScreenCentre(const easel::Graphic& graphic);
};

}  // namespace Corvane
