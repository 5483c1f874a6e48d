#pragma once
// HouseAdWidgets: the few UI building blocks the house-ad overlays (and the other system-style overlays of
// the desktop stand-ins) are made of — the overlay canvas, placed nodes, pictures, labels in the bundled
// font, buttons and the app icon — so each overlay reads as a layout, not as plumbing.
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
}  // namespace easel

namespace pellimor::services {

class HouseAdWidgets {
public:
    static constexpr const char* kFont = "Fonts/NotoSansCJKjp-Regular";
    // The overlays' text colours: ink for titles and labels, muted for the lines under them.
    static constexpr easel::Color kInk{0.16f, 0.14f, 0.26f};
    static constexpr easel::Color kMuted{0.45f, 0.43f, 0.55f};
    // Anchor points of a parent (0..1 each way).
    static constexpr glm::vec2 kCenter{0.5f, 0.5f};
    static constexpr glm::vec2 kTop{0.5f, 1.f};
    static constexpr glm::vec2 kTopLeft{0.f, 1.f};
    static constexpr glm::vec2 kTopRight{1.f, 1.f};

    // A screen-space canvas drawn above the game's at `sortingOrder`, kept across scene loads; the
    // HouseAdDriver on it fits the 1080 × 1920 reference layout to the screen every frame.
    static easel::SceneObject* Overlay(std::string name, int sortingOrder);

    // A node anchored at one point of its parent (0..1 each way), its pivot there, offset by `position`.
    static easel::SceneObject* Node(std::string name, easel::Transform& parent, glm::vec2 anchor,
                                    glm::vec2 position, glm::vec2 size);
    // A node covering its parent.
    static easel::SceneObject* Fill(std::string name, easel::Transform& parent);

    // A picture on `object` (no raycasts unless asked: decoration must not catch taps).
    static easel::Image* Picture(easel::SceneObject* object, const easel::Sprite& sprite,
                                 const easel::Color& color, bool raycast = false);
    static easel::Image* Picture(std::string name, easel::Transform& parent, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size, const easel::Sprite& sprite,
                                 const easel::Color& color);

    struct TextStyle {
        int size = 40;
        easel::Color color = easel::Color::black();
        easel::TextAnchor alignment = easel::TextAnchor::MiddleCenter;
        bool bold = false;
    };
    static easel::Text* Label(std::string name, easel::Transform& parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, std::string text, const TextStyle& style);

    // A button on `object`, tinting `target` as it is pressed; `onClick` runs on each click.
    static easel::Button* MakeButton(easel::SceneObject* object, easel::Image* target,
                                     std::function<void()> onClick);
    // The promoted game's app icon, `size` square: the striped garment on a rounded blue-violet tile.
    static easel::SceneObject* AppIcon(easel::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                       float size);
    // The round close button: a dark disc with a white "×".
    static easel::Button* CloseButton(easel::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                      float diameter, std::function<void()> onClick);
};

}  // namespace pellimor::services
