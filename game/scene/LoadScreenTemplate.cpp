/*
 * Builds a full-screen cover on a canvas of its own, laid out for 1080 by 1920. A stretched
 * backdrop fills the screen, while bubbles, art and title hang under one centred panel and keep
 * their places relative to each other. Siblings are created back to front, so the order of the
 * calls sets the layers. The tree is returned inactive, and MainScene::Build passes it to the game
 * manager.
 */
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

    // Soft pastel bubbles around the art, as on the house-ad cards.
    struct Bubble {
        glm::vec2 at;
        float size;
        Color color;
    };
    constexpr Bubble kBubbles[] = {
        {{-330.f, 170.f}, 230.f, {1.f, 0.84f, 0.72f, 0.8f}},
        {{340.f, -210.f}, 270.f, {0.76f, 0.86f, 1.f, 0.85f}},
        {{-300.f, -300.f}, 150.f, {0.84f, 0.80f, 1.f, 0.85f}},
        {{300.f, 190.f}, 110.f, {0.76f, 0.90f, 0.86f, 0.9f}},
    };
    for (const Bubble& b : kBubbles)
        UiParts::ImageNode("Bubble", c, b.at, {b.size, b.size}, HouseAdArt::Circle(static_cast<int>(b.size)),
                           b.color);
    // Painted at half size and drawn at 560 by 120, since a blur has no sharp edge to lose. It
    // reaches 30 below the art's lower edge at -320.
    UiParts::ImageNode("ArtShadow", c, {0.f, -290.f}, {560.f, 120.f}, HouseAdArt::SoftShadow(280, 60),
                       UiParts::kShadow);
    UiParts::ImageNode("Art", c, {0.f, -40.f}, {560.f, 560.f}, HouseAdArt::Garment(560, 560), Color::white());

    // The name in ink, bold, over a soft shadow, as the cards write it.
    easel::Text* shadow = UiParts::TextNode("TitleShadow", c, {0.f, 378.f}, {1000.f, 200.f}, 156, kTitle);
    // TextNode takes no colour here, so the shadow is recoloured afterwards. It lies 8 below the
    // title and must be created before it to stay behind.
    shadow->setColor({0.25f, 0.18f, 0.36f, 0.14f});
    UiParts::TextNode("Title", c, {0.f, 386.f}, {1000.f, 200.f}, 156, kTitle);

    // Three paint dots under the art.
    for (int i = 0; i < 3; ++i)
        UiParts::ImageNode("Dot", c, {static_cast<float>(i - 1) * 64.f, -420.f}, {36.f, 36.f},
                           HouseAdArt::Circle(36), HouseAdArt::PaintColor(i));
    // Hidden last, once the tree is complete; the caller has to activate it.
    root->SetActive(false);
    return root;
}

}  // namespace Corvane
