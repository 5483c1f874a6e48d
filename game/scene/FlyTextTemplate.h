#pragma once
// FlyTextTemplate: the praise pop-up of the HUD canvas — one fly text whose word is drawn three times over
// (a deep shadow, a coloured outline and a white face, in the rounded bold look of the house-ad cards) with
// an emoji sticker in its place when the remote option asks for one — and the manager that plays it.
namespace easel {
class Transform;
}

namespace Corvane {
namespace UI {
class FlyTextManager;
}

class FlyTextTemplate {
public:
    // The word's size on the 1080 × 1920 reference canvas, and the sticker's side.
    static constexpr int kFontSize = 132;
    static constexpr float kEmojiSize = 300.f;

    // Builds the manager and its fly text under `canvas` (drawn above what the canvas already holds) and
    // returns the manager; the fly text starts hidden.
    static UI::FlyTextManager* Build(easel::Transform* canvas);
};

}  // namespace Corvane
