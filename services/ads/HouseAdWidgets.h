#pragma once
// HouseAdWidgets: the few UI building blocks the house-ad overlays are made of — placed nodes, pictures,
// labels in the bundled font, and buttons — so each overlay reads as a layout, not as plumbing.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace easel {

class Button;
class Image;

class HouseAdWidgets {
public:
    static constexpr const char* kFont = "Fonts/NotoSansCJKjp-Regular";

    // A node anchored at one point of its parent (0..1 each way), its pivot there, offset by `position`.
    static SceneObject* Node(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size);
    // A node covering its parent.
    static SceneObject* Fill(std::string name, Transform& parent);

    // A picture on `object` (no raycasts unless asked: decoration must not catch taps).
    static Image* Picture(SceneObject* object, const Sprite& sprite, const Color& color,
                          bool raycast = false);
    static Image* Picture(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, const Sprite& sprite, const Color& color);

    struct TextStyle {
        int size = 40;
        Color color = Color::black();
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool bold = false;
    };
    static Text* Label(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::string text, const TextStyle& style);

    // A button on `object`, tinting `target` as it is pressed; `onClick` runs on each click.
    static Button* MakeButton(SceneObject* object, Image* target, std::function<void()> onClick);
    // The round close button: a dark disc with a white "×".
    static Button* CloseButton(Transform& parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                               std::function<void()> onClick);
};

}  // namespace easel
