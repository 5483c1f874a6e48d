#pragma once
// MenuButton: a HUD button with two layouts, default and "attention" (larger, with a pulsing flash), used
// for undo. The layouts are captured from the button as the template lays it out (SaveDefault /
// SaveAttention) and stored in the fields below.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <vector>

namespace Corvane::UI {

class MenuButton : public easel::Component {
public:
    // Scene settings.
    easel::Ref<easel::Image> _background;
    glm::vec2 _defaultBackgroundSize{0.f};
    glm::vec2 _attentionBackgroundSize{0.f};
    easel::Ref<easel::Image> _icon;
    glm::vec2 _defaultIconSize{0.f};
    glm::vec2 _defaultIconPosition{0.f};
    glm::vec2 _attentionIconSize{0.f};
    glm::vec2 _attentionIconPosition{0.f};
    easel::Ref<easel::Text> _text;
    glm::vec2 _defaultTextSize{0.f};
    glm::vec2 _defaultTextPosition{0.f};
    glm::vec2 _attentionTextSize{0.f};
    glm::vec2 _attentionTextPosition{0.f};
    easel::Ref<easel::SceneObject> _button;
    easel::Ref<easel::Image> _flash;
    // The running attention pulse, or none.
    easel::Sequence _loopSeq;

    static constexpr float kMorphDuration = 0.25f;
    static constexpr float kFlashIn = 0.1f;
    static constexpr float kFlashOut = 0.5f;
    static constexpr float kFlashPause = 0.25f;

    // Capture the current sizes and positions as the default / attention layout.
    void SaveDefault();
    void SaveAttention();
    // Stop the pulse and any layout change under way, apply the layout at once, hide the flash.
    void ToDefault();
    void ToAttention();
    // Morph to a layout over 0.25 s; the attention layout then pulses its flash until the next change.
    void Play(bool isAttention);
    void PlayDefault() { Play(false); }
    void PlayAttension() { Play(true); }
    void KillLoopSeq();

    // Whether a layout change is still under way (tests, the HUD).
    bool morphing() const;

private:
    void KillLayoutTweens();
    void Apply(bool isAttention);
    void HideFlash();
    void StartPulse();

    std::vector<easel::Tween> _layoutTweens;
};

}  // namespace Corvane::UI
