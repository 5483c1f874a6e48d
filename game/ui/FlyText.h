#pragma once
// FlyText: one praise pop-up over the HUD — a word in three stacked labels (shadow, outline, face) or an
// emoji sticker — that appears near a screen point, rises and fades, then hides itself. A new pop-up stops
// the one still playing and starts afresh from its own point.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::UI {

class FlyText : public easel::Component {
public:
    // Scene settings.
    easel::Ref<easel::Text> baseLabel;
    easel::Ref<easel::Text> midLabel;
    easel::Ref<easel::Text> topLabel;
    easel::Ref<easel::Image> _emojiImage;
    // Looked up on creation.
    easel::Ref<easel::Outline> baseOutline;
    easel::Ref<easel::Outline> midOutline;
    easel::Ref<easel::RectTransform> rectTransform;
    std::vector<easel::Sprite> _emojiSprites;

    static constexpr const char* kEmojiFolder = "Fly_Emoji";
    // The random offset of a pop-up from its point, either way, as a share of the screen height.
    static constexpr float kJitter = 0.05f;
    // The deepest outline around a word, in canvas units.
    static constexpr float kOutlineWidth = 6.f;
    // Text: the rise (share of the screen height) and the fades.
    static constexpr float kTextRise = 0.2f;
    static constexpr float kTextRiseDuration = 2.f;
    static constexpr float kLabelFade = 2.f;
    static constexpr float kTopLabelFade = 3.f;
    static constexpr float kOutlineFade = 1.f;
    // Emoji: the wobble (degrees, seconds a swing), the rise and the fade.
    static constexpr float kWobbleAngle = 20.f;
    static constexpr float kWobbleSwing = 0.2f;
    static constexpr float kWobbleSettle = 0.1f;
    static constexpr float kEmojiRise = 0.12f;
    static constexpr float kEmojiRiseDuration = 1.3f;
    static constexpr float kEmojiFadeAt = 1.2f;
    static constexpr float kEmojiFade = 0.3f;

    void Awake() override;

    // Plays one pop-up at a screen point (pixels, origin bottom left): the word, or with the remote option
    // flyTextType 2 or 3 an emoji sticker (the word when there is no sticker to show).
    void Show(const std::string& text, glm::vec2 screenPosition);

    // Whether a pop-up is under way (its animation has not ended; it may already be hidden).
    bool playing() const;

private:
    void ShowText(const std::string& text, glm::vec2 screenPosition);
    void ShowEmoji(glm::vec2 screenPosition);
    void StopAll();
    void PlaceNear(glm::vec2 screenPosition);
    // Half the width the pop-up (word or sticker) takes on the screen, in pixels.
    float HalfWidthOnScreen() const;
    void SetTexts(const std::string& text);

    // Every tween of the pop-up under way, so a new one stops all of it.
    std::vector<easel::Tween> _running;
};

}  // namespace Corvane::UI
