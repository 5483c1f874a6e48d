#pragma once
// UiParts: the steps every UI template repeats — an anchored UI node, an image, a text in the current
// language's bold face, a white card with its soft shadow — and the palette the HUD and the overlays share
// (the soft pastels of the garments and the house-ad cards, ink for text); and the two readers the tests and
// the bot use on any built UI: a button by name, and the screen point at an object's middle.
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace easel {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace easel

namespace Corvane {
class LocalizeSwitcher;
}

namespace Varnek::UI {
class ButtonPressAnimation;
}

namespace Corvane::UiParts {

constexpr easel::Color kInk{0.25f, 0.23f, 0.36f, 1.f};
constexpr easel::Color kCard{1.f, 1.f, 1.f, 0.97f};
constexpr easel::Color kShadow{0.25f, 0.18f, 0.36f, 0.16f};
constexpr easel::Color kAdBadge{1.f, 0.42f, 0.51f, 1.f};
constexpr easel::Color kDim{0.16f, 0.12f, 0.28f, 0.45f};
// The house-ad cards' call to action (coral, its darker lip), gold, the pink-to-sky panel, and the deep
// rose shade under white labels on coral.
constexpr easel::Color kCoral{1.f, 0.40f, 0.50f, 1.f};
constexpr easel::Color kCoralLip{0.80f, 0.24f, 0.36f, 1.f};
constexpr easel::Color kGold{1.f, 0.80f, 0.30f, 1.f};
constexpr easel::Color kPanelTop{1.f, 0.90f, 0.93f, 1.f};
constexpr easel::Color kPanelBottom{0.87f, 0.91f, 1.f, 1.f};
constexpr easel::Color kLabelShade{0.55f, 0.14f, 0.28f, 0.45f};

// A UI object under `parent`, anchored at `anchor` (0..1 of the parent), at `position` from it, of `size`.
easel::SceneObject* Node(const char* name, easel::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size);
easel::Image* AddImage(easel::SceneObject* o, easel::Sprite sprite, const easel::Color& color,
                       bool raycast = false);
// A centred image node.
easel::Image* ImageNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                        easel::Sprite sprite, const easel::Color& color, bool raycast = false);
// The bold face of the current language's font.
std::string BoldFont();
// A centred, unwrapped ink text in the bold face.
easel::Text* TextNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                      int fontSize, const std::string& text);
// The words of a label in each language (texts that are not among the localisation keys).
struct Words {
    const char* ja;
    const char* en;
    const char* cn;
};
// One centred text per language under `parent`, each in its language's bold face, handed to `switcher`,
// which shows the one of the system language; returns them as ja, en, cn.
std::array<easel::Text*, 3> LanguageTexts(LocalizeSwitcher& switcher, easel::Transform* parent,
                                          glm::vec2 position, glm::vec2 size, int fontSize,
                                          const Words& words, const easel::Color& color);
// Twelve soft white rays fading out from a bright middle (tint it; turn it for a shine), made once.
easel::Sprite RayShine();
// A white rounded card with a soft shadow under it, on `o`.
easel::Image* Card(easel::SceneObject* o, int width, int height, int radius, bool raycast);
// Signed distance (negative inside) to a rounded rectangle of half size `half` and corner radius `r`,
// centred on the origin: the edge of a painted card, pill or frame.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r);
// Signed distance (negative inside) to a stroke `width` wide from `a` to `b` with round ends.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width);
// Turns `t` by `degrees` every `seconds`, without end (a shine); nothing without a frame loop to drive it.
void TurnForever(easel::Transform& t, float seconds, float degrees);
// The pressed look of a button: its own rectangle sinks to `pressY` while held.
Varnek::UI::ButtonPressAnimation* PressLook(easel::SceneObject* button, float pressY);

// The first object called `name` in the tree of `root`, `root` included (inactive ones too when asked), or
// null.
easel::SceneObject* FindInTree(const easel::SceneObject& root, std::string_view name, bool includeInactive);
// The first button called `name` in the tree of `root` (inactive objects too), or null.
easel::Button* FindButton(const easel::SceneObject& root, std::string_view name);
// The screen point (render pixels, bottom-left origin) at the middle of a UI object, whatever its canvas
// draws as: an overlay canvas is in screen pixels already, a camera canvas is seen through its camera (the
// main one when it names none). An object without a rectangle gives its position.
glm::vec2 ScreenCentre(const easel::SceneObject& object);

}  // namespace Corvane::UiParts
