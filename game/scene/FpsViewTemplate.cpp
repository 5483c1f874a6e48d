/*
 * Places a fixed-size text box at the canvas's top left, gives it a sample of both lines and an
 * outline, and returns it switched off. The layout constants are canvas units measured from that
 * corner.
 */
#include "game/scene/FpsViewTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/scene/UiParts.h"

namespace Corvane {

namespace {

// The HUD's left column: the example card and the skin button end 440 px below the top.
constexpr float kLeft = 40.f;
constexpr float kTop = 460.f;
constexpr float kWidth = 250.f;
constexpr float kHeight = 110.f;

}  // namespace

easel::Text* FpsViewTemplate::Build(easel::Transform* canvas) {
    // Node takes the box's centre, with y negative downwards: (40 + 125, -(460 + 55)) is (165,
    // -515).
    easel::SceneObject* node = UiParts::Node(
        kName, canvas, {0.f, 1.f}, {kLeft + kWidth * 0.5f, -(kTop + kHeight * 0.5f)}, {kWidth, kHeight});
    easel::Text* text = UiParts::TextNode("Text", &node->transform(), {0.f, 0.f}, {kWidth, kHeight},
                                          kFontSize, "AVG  : 60.0\nSpike: 60.0");
    text->setAlignment(easel::TextAnchor::UpperLeft);
    auto* outline = text->gameObject().AddComponent<easel::Outline>();
    outline->setEffectColor({1.f, 1.f, 1.f, 0.9f});
    outline->effectDistance = {0.f, -3.f};
    text->setEnabled(false);
    return text;
}

}  // namespace Corvane
