#include "game/scene/LoadScreenTemplate.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {

using easel::Color;
using pellimor::services::HouseAdArt;

easel::SceneObject* LoadScreenTemplate::Build() {
    easel::SceneObject* root = easel::CreateUIObject("LoadScreen");
    root->AddComponent<easel::Canvas>()->setSortingOrder(kSortingOrder);
    root->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    easel::Transform* canvas = &root->transform();

    // The backdrop takes every tap: nothing under it reacts while the game boots.
    easel::SceneObject* backdrop = easel::CreateUIObject("Backdrop", canvas);
    backdrop->rectTransform()->StretchToParent();
    UiParts::AddImage(backdrop,
                      HouseAdArt::Gradient(64, 256, 0, {1.f, 0.93f, 0.95f, 1.f}, {0.90f, 0.88f, 0.99f, 1.f}),
                      Color::white(), true);

    easel::SceneObject* centre = UiParts::Node("Centre", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1200.f});
    easel::Transform* c = &centre->transform();
    UiParts::ImageNode("ArtShadow", c, {0.f, -290.f}, {560.f, 120.f}, HouseAdArt::SoftShadow(280, 60),
                       UiParts::kShadow);
    UiParts::ImageNode("Art", c, {0.f, -40.f}, {560.f, 560.f}, HouseAdArt::Garment(560, 560), Color::white());

    // The name: white letters with a soft ink outline and a drop shadow, as on the house-ad cards.
    easel::Text* shadow = UiParts::TextNode("TitleShadow", c, {0.f, 374.f}, {1000.f, 200.f}, 150, kTitle);
    shadow->setColor({0.25f, 0.18f, 0.36f, 0.22f});
    easel::Text* title = UiParts::TextNode("Title", c, {0.f, 386.f}, {1000.f, 200.f}, 150, kTitle);
    title->setColor(Color::white());
    auto* outline = title->gameObject().AddComponent<easel::Outline>();
    outline->setEffectColor({0.93f, 0.45f, 0.62f, 1.f});
    outline->effectDistance = {5.f, -5.f};

    // Three paint dots under the art.
    for (int i = 0; i < 3; ++i)
        UiParts::ImageNode("Dot", c, {static_cast<float>(i - 1) * 64.f, -420.f}, {36.f, 36.f},
                           HouseAdArt::Circle(36), HouseAdArt::PaintColor(i));
    root->SetActive(false);
    return root;
}

}  // namespace Corvane
