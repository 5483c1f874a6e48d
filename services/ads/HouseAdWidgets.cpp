/*
 * Builds the parts of an overlay as scene objects. Overlay makes the root canvas, Node and Fill
 * place children under a parent, and Picture and Label put graphics on them; AppIcon and
 * CloseButton are put together from these. Graphics ignore taps by default, and MakeButton turns
 * tapping on for the one image that stands for the button. No state is kept here: callers get
 * plain pointers to objects that live in the scene.
 */
#include "services/ads/HouseAdWidgets.h"

#include <cmath>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ads/HouseAdArt.h"
#include "services/ads/HouseAdDriver.h"

namespace pellimor::services {

using easel::Button;
using easel::Canvas;
using easel::Color;
using easel::CreateUIObject;
using easel::Image;
using easel::RectTransform;
using easel::SceneObject;
using easel::Sprite;
using easel::Text;
using easel::TextAnchor;
using easel::Transform;

SceneObject* HouseAdWidgets::Overlay(std::string name, int sortingOrder) {
    SceneObject* root = CreateUIObject(std::move(name));
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->setSortingOrder(sortingOrder);
    easel::DontDestroyOnLoad(root);
    // Fitting once here gives the canvas its proper scale at once, before the driver's first
    // frame.
    root->AddComponent<HouseAdDriver>()->FitCanvas();
    return root;
}

SceneObject* HouseAdWidgets::Node(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size) {
    SceneObject* object = CreateUIObject(std::move(name), &parent);
    RectTransform* rect = object->rectTransform();
    rect->SetAnchorsAndSize(anchor, size);
    // With the pivot on the anchor, the offset runs from the matching corner or edge of the node
    // itself. At anchor (1, 1), position (-20, -20) puts the node's top right corner 20 in from
    // the parent's, whatever its size.
    rect->setPivot(anchor);
    rect->setAnchoredPosition(position);
    return object;
}

SceneObject* HouseAdWidgets::Fill(std::string name, Transform& parent) {
    SceneObject* object = CreateUIObject(std::move(name), &parent);
    object->rectTransform()->StretchToParent();
    return object;
}

Image* HouseAdWidgets::Picture(SceneObject* object, const Sprite& sprite, const Color& color, bool raycast) {
    auto* image = object->AddComponent<Image>();
    image->setSprite(sprite);
    image->setColor(color);
    image->setRaycastTarget(raycast);
    return image;
}

Image* HouseAdWidgets::Picture(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, const Sprite& sprite, const Color& color) {
    return Picture(Node(std::move(name), parent, anchor, position, size), sprite, color);
}

Text* HouseAdWidgets::Label(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, std::string text, const TextStyle& style) {
    auto* label = Node(std::move(name), parent, anchor, position, size)->AddComponent<Text>();
    label->setFont(kFont);
    label->setText(std::move(text));
    label->setFontSize(style.size);
    label->setColor(style.color);
    label->setAlignment(style.alignment);
    label->bold = style.bold;
    // Lets taps on the text reach the button image beneath it.
    label->setRaycastTarget(false);
    return label;
}

Button* HouseAdWidgets::MakeButton(SceneObject* object, Image* target, std::function<void()> onClick) {
    // Picture leaves raycasts off by default, and the button would get no taps without this.
    target->setRaycastTarget(true);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = target;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

SceneObject* HouseAdWidgets::AppIcon(Transform& parent, glm::vec2 anchor, glm::vec2 position, float size) {
    // Proportions of the 150-pixel icon the art was drawn at.
    const float unit = size / 150.f;
    const glm::vec2 garment{112.f * unit, 104.f * unit};
    const int pixels = static_cast<int>(std::lround(size));
    SceneObject* icon = Node("Icon", parent, anchor, position, {size, size});
    // Multiplying before dividing matters with integers: 150 * 6 / 25 is 36, while 6 / 25 alone
    // would be 0.
    Picture(icon,
            HouseAdArt::Gradient(pixels, pixels, pixels * 6 / 25, {0.45f, 0.78f, 1.f}, {0.70f, 0.58f, 1.f}),
            Color::white());
    Picture("Garment", icon->transform(), {0.5f, 0.5f}, {0.f, -4.f * unit}, garment,
            HouseAdArt::Garment(static_cast<int>(std::lround(garment.x)),
                                static_cast<int>(std::lround(garment.y))),
            Color::white());
    return icon;
}

Button* HouseAdWidgets::CloseButton(Transform& parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                                    std::function<void()> onClick) {
    SceneObject* object = Node("Close", parent, anchor, position, {diameter, diameter});
    const int size = static_cast<int>(std::lround(diameter));
    // This image sits on the button's own object and is the one that catches taps. The ring, inner
    // disc and cross are children without raycasts, so they cover it without blocking it.
    Image* disc = Picture(object, HouseAdArt::Circle(size), {0.08f, 0.08f, 0.12f, 0.62f});
    Picture("Ring", object->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {diameter, diameter},
            HouseAdArt::Circle(size), {1.f, 1.f, 1.f, 0.18f});
    // Being 6 smaller across leaves a rim of 3 all round where the ring shows. The diameter
    // therefore has to be greater than 6.
    Picture("Disc", object->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {diameter - 6.f, diameter - 6.f},
            HouseAdArt::Circle(size - 6), {0.08f, 0.08f, 0.12f, 0.9f});
    // Sizes follow the diameter: at 100 the cross has font size 62 and is raised by 4.
    Label("Cross", object->transform(), {0.5f, 0.5f}, {0.f, diameter * 0.04f}, {diameter, diameter}, "×",
          {static_cast<int>(diameter * 0.62f), Color::white(), TextAnchor::MiddleCenter, false});
    return MakeButton(object, disc, std::move(onClick));
}

}  // namespace pellimor::services
