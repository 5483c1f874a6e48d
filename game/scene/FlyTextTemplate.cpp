#include "game/scene/FlyTextTemplate.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/UiParts.h"
#include "game/ui/FlyText.h"
#include "game/ui/FlyTextManager.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;

// The coral of the house-ad cards' button, its deeper shade for the shadow.
constexpr Color kFace{1.f, 1.f, 1.f, 1.f};
constexpr Color kOutline{1.f, 0.36f, 0.48f, 1.f};
constexpr Color kShadow{0.78f, 0.22f, 0.38f, 1.f};
constexpr glm::vec2 kBox{1000.f, 240.f};

SceneObject* Centred(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size) {
    return UiParts::Node(name, parent, {0.5f, 0.5f}, position, size);
}

// One of the three stacked words; `outline` of 0 draws none.
easel::Text* Label(const char* name, easel::Transform* parent, glm::vec2 offset, const Color& color,
                   float outline) {
    auto* label = Centred(name, parent, offset, kBox)->AddComponent<easel::Text>();
    label->setFont(UiParts::BoldFont());
    label->setFontSize(FlyTextTemplate::kFontSize);
    label->setAlignment(easel::TextAnchor::MiddleCenter);
    label->setColor(color);
    label->setRaycastTarget(false);
    label->wrap = false;
    if (outline > 0.f) {
        auto* effect = label->gameObject().AddComponent<easel::Outline>();
        effect->setEffectColor(color);
        effect->effectDistance = {outline, outline};
    }
    return label;
}

}  // namespace

UI::FlyTextManager* FlyTextTemplate::Build(easel::Transform* canvas) {
    SceneObject* root = easel::CreateUIObject("FlyTextManager", canvas);
    root->rectTransform()->StretchToParent();
    auto* manager = root->AddComponent<UI::FlyTextManager>();

    SceneObject* fly = Centred("FlyText", &root->transform(), {0.f, 0.f}, kBox);
    fly->SetActive(false);  // its own Awake runs once the references below are set
    auto* flyText = fly->AddComponent<UI::FlyText>();
    // Back to front: the deep shadow a little lower, the coloured outline, the white face.
    flyText->baseLabel = Label("BaseLabel", &fly->transform(), {0.f, -14.f}, kShadow, 6.f);
    flyText->midLabel = Label("MidLabel", &fly->transform(), {0.f, 0.f}, kOutline, 5.f);
    flyText->topLabel = Label("TopLabel", &fly->transform(), {0.f, 0.f}, kFace, 0.f);
    auto* emoji = Centred("EmojiImage", &fly->transform(), {0.f, 0.f}, glm::vec2(kEmojiSize))
                      ->AddComponent<easel::Image>();
    emoji->preserveAspect = true;
    emoji->setRaycastTarget(false);
    emoji->gameObject().SetActive(false);
    flyText->_emojiImage = emoji;
    fly->SetActive(true);

    manager->pools.emplace_back(flyText);
    return manager;
}

}  // namespace Corvane
