#include "game/scene/UiParts.h"

#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane::UiParts {

using Localization = Varnek::Localization::LocalizationManager;

easel::SceneObject* Node(const char* name, easel::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    easel::SceneObject* o = easel::CreateUIObject(name, parent);
    o->rectTransform()->SetAnchorsAndSize(anchor, size);
    o->rectTransform()->setAnchoredPosition(position);
    return o;
}

easel::Image* AddImage(easel::SceneObject* o, easel::Sprite sprite, const easel::Color& color, bool raycast) {
    auto* image = o->AddComponent<easel::Image>();
    image->setSprite(std::move(sprite));
    image->setColor(color);
    image->setRaycastTarget(raycast);
    return image;
}

easel::Image* ImageNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                        easel::Sprite sprite, const easel::Color& color, bool raycast) {
    return AddImage(Node(name, parent, {0.5f, 0.5f}, position, size), std::move(sprite), color, raycast);
}

std::string BoldFont() {
    std::string name = Localization::currentFontFileName();
    if (const auto at = name.rfind("-Regular"); at != std::string::npos) name.replace(at, 8, "-Bold");
    return Localization::GetFontFilePath(name);
}

easel::Text* TextNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                      int fontSize, const std::string& text) {
    auto* label = Node(name, parent, {0.5f, 0.5f}, position, size)->AddComponent<easel::Text>();
    label->setFont(BoldFont());
    label->setFontSize(fontSize);
    label->setAlignment(easel::TextAnchor::MiddleCenter);
    label->setColor(kInk);
    label->setText(text);
    label->setRaycastTarget(false);
    label->wrap = false;
    return label;
}

easel::Image* Card(easel::SceneObject* o, int width, int height, int radius, bool raycast) {
    ImageNode("Shadow", &o->transform(), {0.f, -8.f},
              {static_cast<float>(width) + 24.f, static_cast<float>(height) + 24.f},
              pellimor::services::HouseAdArt::SoftShadow(width + 24, height + 24), kShadow);
    return AddImage(Node("Card", &o->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                         {static_cast<float>(width), static_cast<float>(height)}),
                    pellimor::services::HouseAdArt::RoundedRect(width, height, radius), kCard, raycast);
}

easel::SceneObject* FindInTree(const easel::SceneObject& root, std::string_view name, bool includeInactive) {
    const easel::SceneObject* found = nullptr;
    root.VisitTree(includeInactive, [&](const easel::SceneObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    // The tree's objects belong to the scene, not to the caller's view of `root`.
    return const_cast<easel::SceneObject*>(found);
}

easel::Button* FindButton(const easel::SceneObject& root, std::string_view name) {
    for (easel::Button* button : root.GetComponentsInChildren<easel::Button>(true))
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

glm::vec2 ScreenCentre(const easel::SceneObject& object) {
    const easel::RectTransform* rect = object.rectTransform();
    if (!rect) return glm::vec2(object.transform().position());
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const easel::Graphic* graphic = object.GetComponent<easel::Graphic>();
    const easel::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    if (!canvas || canvas->drawsAsOverlay()) return glm::vec2(middle);
    const easel::Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : easel::Camera::main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(middle)) : glm::vec2(middle);
}

}  // namespace Corvane::UiParts
