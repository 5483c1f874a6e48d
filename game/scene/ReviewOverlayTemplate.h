#pragma once
// ReviewOverlayTemplate: the star-rating overlay ("Prefabs/ReviewRequesterOverlay") built in code. Its own
// screen canvas, above the HUD and the menus, holds a dimmed background that takes every tap the dialog does
// not, and a rounded white board with a soft shadow: a pastel header with the app icon under a turning ray
// shine, a title and a line of text in ja, en and cn, five tappable stars ("Star1".."Star5", an outline until
// rated, filled gold once rated), the rate button ("RateButton") and the next button ("NextButton"). The
// root ("ReviewRequesterOverlay") carries Varnek::HyperCasual::ReviewRequester::Overlay with every reference
// set and every button bound to it.
#include <string_view>

namespace easel {
class Button;
class SceneObject;
}  // namespace easel

namespace Corvane {

class ReviewOverlayTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/ReviewRequesterOverlay";
    static constexpr std::string_view kRootName = "ReviewRequesterOverlay";
    static constexpr std::string_view kRateButtonName = "RateButton";
    static constexpr std::string_view kNextButtonName = "NextButton";
    // Above the HUD, the boss and surprise overlays and the skin menu; below the consent dialog and ads.
    static constexpr int kSortingOrder = 40;

    // Registers the template (again, if called twice).
    static void Register();

    // The buttons of a built overlay (searched among inactive objects too), or null; stars count from 1.
    static easel::Button* StarButton(const easel::SceneObject& overlay, int star);
    static easel::Button* RateButton(const easel::SceneObject& overlay);
    static easel::Button* NextButton(const easel::SceneObject& overlay);
};

}  // namespace Corvane
