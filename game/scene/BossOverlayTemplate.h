#pragma once
// BossOverlayTemplate: the boss level offer ("Prefabs/BossStageOverRay") built in code. The main camera
// draws its stage in the play area: a rounded pastel card with a turning shine, and on it the item in the
// worn skin with the level's finished design; the card slides in from the right and leaves to the left.
// Its own screen canvas holds the title (a ribbon under a crown), the paint button (with an ad badge,
// greyed with a spinner while no rewarded ad is ready) and the faint decline button, in ja, en and cn.
// The layout is centred and follows the screen's width, so 9:16 to 9:21 portrait screens keep it clear of
// the bottom ad banner and of the sides. The root carries Corvane::BossLevelOverRayManager with every
// reference set and both buttons bound to it.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace easel {
class Button;
class Texture;
class Graphic;
class SceneObject;
}  // namespace easel

namespace Corvane {

class BossOverlayTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/BossStageOverRay";
    static constexpr std::string_view kPaintButtonName = "PaintButton";
    static constexpr std::string_view kDeclineButtonName = "DeclineButton";
    // Above the HUD's canvas, below dialogs and ads, for pointer events.
    static constexpr int kSortingOrder = 20;
    // The item's size on the card, relative to the play area's item.
    static constexpr float kItemScale = 0.8f;

    // Registers the template (again, if called twice). The item models come from the skin templates.
    static void Register();

    // The overlay's pictures are painted in code when first drawn (tens of milliseconds in all). A start-up
    // wait may paint them ahead, one a call: true while some remain. Their pixels stay in memory until the
    // overlay is first drawn, so only a run that draws frames gains from it.
    static bool PaintNextPicture();
    // Every painted picture of the overlay (shared textures, made when first asked for).
    static std::vector<std::shared_ptr<const easel::Texture>> Pictures();

    // The buttons of a built overlay (searched among inactive objects too), or null.
    static easel::Button* PaintButton(const easel::SceneObject& overlay);
    static easel::Button* DeclineButton(const easel::SceneObject& overlay);
    // The screen point (render pixels, bottom-left origin) at the centre of a graphic of the overlay's
    // canvas — where a tap lands on it.
    static glm::vec2 ScreenCentre(const easel::Graphic& graphic);
};

}  // namespace Corvane
