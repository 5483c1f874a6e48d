#pragma once
// UiParts: the steps every UI template repeats — an anchored UI node, an image, a text in the current
// language's bold face, a white card with its soft shadow — and the palette the HUD and the overlays share
// (the soft pastels of the garments and the house-ad cards, ink for text); and the two readers the tests and
// the bot use on any built UI: a button by name, and the screen point at an object's middle.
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

namespace Corvane::UiParts {

constexpr easel::Color kInk{0.25f, 0.23f, 0.36f, 1.f};
constexpr easel::Color kCard{1.f, 1.f, 1.f, 0.97f};
constexpr easel::Color kShadow{0.25f, 0.18f, 0.36f, 0.16f};
constexpr easel::Color kAdBadge{1.f, 0.42f, 0.51f, 1.f};
constexpr easel::Color kDim{0.16f, 0.12f, 0.28f, 0.45f};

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
// A white rounded card with a soft shadow under it, on `o`.
easel::Image* Card(easel::SceneObject* o, int width, int height, int radius, bool raycast);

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
