/*
 * Shows a short-lived pop-up near a screen point, either as a word drawn by three stacked labels
 * or as a random emoji sticker. Show first stops whatever is still running, then picks the form;
 * both forms set their content, place the object and start tweens that end by deactivating it. The
 * tweens are collected in _running, which is what lets the next call cancel them. Content has to
 * be set before placement, because the placement measures it to keep it on the screen.
 */
#include "game/ui/FlyText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextLayout.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"

namespace Corvane::UI {
namespace {

namespace tw = easel::tween;

// Bit 1 of the remote option chooses the emoji sticker over the word.
bool EmojiMode() {
    // Without core services the word is used. Option values 2, 3 and 6 have the bit set; 0, 1 and
    // 4 do not.
    CoreServices* core = CoreServices::instance();
    return core && (core->remoteConfig().flyTextType() & 2) != 0;
}

float ScreenHeight() {
    return static_cast<float>(easel::Screen::height());
}

}  // namespace

void FlyText::Awake() {
    rectTransform = gameObject().rectTransform();
    // The outlines sit on the label objects themselves; a missing label or outline leaves a null
    // that ShowText skips.
    baseOutline = baseLabel ? baseLabel->gameObject().GetComponent<easel::Outline>() : nullptr;
    midOutline = midLabel ? midLabel->gameObject().GetComponent<easel::Outline>() : nullptr;
    // Hidden until Show activates it.
    gameObject().SetActive(false);
    _emojiSprites.clear();
    for (const auto& texture : easel::Resources::LoadAll<easel::Texture>(kEmojiFolder)) {
        const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // Each sprite covers its whole texture.
        _emojiSprites.push_back(easel::Sprite{texture, {0.f, 0.f, w, h}, 100.f, texture->name()});
    }
}

// Asks each tween, because finished ones stay in _running until StopAll clears it; a non-empty
// list does not mean something is moving.
bool FlyText::playing() const {
    for (const auto& t : _running)
        if (t.IsPlaying()) return true;
    return false;
}

void FlyText::StopAll() {
    for (const auto& t : _running) t.Kill();
    _running.clear();
    if (rectTransform) {
        // Also ends tweens on the rect that were never added to _running.
        tw::Kill(rectTransform.get());
        // A wobble cut short would leave the next pop-up tilted.
        rectTransform->setLocalEulerAngles(glm::vec3(0.f));
    }
}

float FlyText::HalfWidthOnScreen() const {
    // The active flag of the sticker decides what gets measured, so callers must switch the
    // sticker on or off, and set the text, before asking for the width. The top label stands for
    // all three, which share one text.
    const easel::Text* label =
        _emojiImage && _emojiImage->gameObject().activeSelf() ? nullptr : topLabel.get();
    if (!rectTransform) return 0.f;
    if (!label) {
        if (!_emojiImage || !_emojiImage->gameObject().activeSelf()) return 0.f;
        const auto corners = _emojiImage->gameObject().rectTransform()->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so their x difference is the width.
        return 0.5f * std::abs(corners[2].x - corners[0].x);
    }
    // The face's advance is about a full em for CJK and about 0.6 em for Latin letters (the outlines add a
    // few pixels); measured in the canvas' units and scaled to screen pixels.
    float ems = 0.f;
    for (const char32_t c : easel::TextLayout::Decode(label->text()))
        ems += easel::TextLayout::IsCjk(c) ? 1.f : 0.6f;
    const auto corners = label->gameObject().rectTransform()->GetWorldCorners();
    const float boxWidth = std::abs(corners[2].x - corners[0].x);
    const float boxUnits = label->gameObject().rectTransform()->sizeDelta().x;
    // Pixels per canvas unit, taken from the label's own box; a box without width falls back to 1.
    // Five Latin letters at font size 100 take 300 units, which at scale 0.5 makes a half width of
    // 75 pixels before the outlines are added.
    const float scale = boxUnits > 0.f ? boxWidth / boxUnits : 1.f;
    return 0.5f * (ems * static_cast<float>(label->fontSize()) + 2.f * kOutlineWidth) * scale;
}

void FlyText::PlaceNear(glm::vec2 screenPosition) {
    if (!rectTransform) return;
    // Both offsets are fractions of the screen height, so the scatter is equally wide in x and y
    // whatever the aspect ratio.
    const float r1 = easel::Random::Range(-kJitter, kJitter);
    const float r2 = easel::Random::Range(-kJitter, kJitter);
    glm::vec2 at = screenPosition + glm::vec2(r1, r2) * ScreenHeight();
    // A long word near an edge (a narrow phone) stays whole on the screen: its centre keeps half the word's
    // width from either side.
    const float half = std::min(HalfWidthOnScreen(), 0.5f * static_cast<float>(easel::Screen::width()));
    // The cap on half keeps the lower bound from passing the upper one, which std::clamp requires.
    // On a 1080-pixel screen with half 200, x = 50 becomes 200 and x = 1000 becomes 880; a word
    // wider than the screen is centred at 540. Only x is limited.
    at.x = std::clamp(at.x, half, static_cast<float>(easel::Screen::width()) - half);
    // On an overlay canvas one world unit is one screen pixel.
    const float z = rectTransform->position().z;
    rectTransform->setPosition({at.x, at.y, z});
}

void FlyText::SetTexts(const std::string& text) {
    for (const auto& label : {baseLabel, midLabel, topLabel})
        if (label) label->setText(text);
}

void FlyText::Show(const std::string& text, glm::vec2 screenPosition) {
    // The pop-up still under way ends here, all of it: a fade or a deactivation of it left running would
    // cut the new one short.
    StopAll();
    // Emoji mode needs both a loaded sprite and an image to put it on; lacking either, it logs an
    // error and falls through to the word.
    if (EmojiMode()) {
        if (!_emojiSprites.empty() && _emojiImage) {
            ShowEmoji(screenPosition);
            return;
        }
        easel::Debug::LogError(
            fmt::format("FlyText: \"{}\" に絵文字がないので文字を表示します", kEmojiFolder));
    }
    ShowText(text, screenPosition);
}

void FlyText::ShowText(const std::string& text, glm::vec2 screenPosition) {
    // Done before PlaceNear, which would otherwise measure the sticker instead of the word.
    if (_emojiImage) _emojiImage->gameObject().SetActive(false);
    SetTexts(text);
    const auto ease = easel::Ease::OutQuad;
    for (const auto& [label, duration] : {std::pair{baseLabel, kLabelFade}, std::pair{midLabel, kLabelFade},
                                          std::pair{topLabel, kTopLabelFade}}) {
        if (!label) continue;
        // The previous pop-up may have faded the label to 0, so each fade starts again from full
        // opacity.
        label->setAlpha(1.f);
        _running.push_back(tw::DOFade(label, 0.f, duration).SetEase(ease));
    }
    for (const auto& outline : {baseOutline, midOutline}) {
        if (!outline) continue;
        // Only alpha is reset; the outline keeps its colour.
        easel::Color c = outline->effectColor();
        c.a = 1.f;
        outline->setEffectColor(c);
        _running.push_back(tw::DOFade(outline, 0.f, kOutlineFade).SetEase(ease));
    }
    gameObject().SetActive(true);
    if (!rectTransform) return;
    PlaceNear(screenPosition);
    const easel::Ref<FlyText> self(this);
    // The rise is relative to the current position, so it must start after PlaceNear. Its
    // completion, not that of the fades, hides the object.
    _running.push_back(tw::DOMoveY(rectTransform, kTextRise * ScreenHeight(), kTextRiseDuration)
                           .SetRelative(true)
                           .SetEase(easel::Ease::OutSine)
                           .OnComplete([self] {
                               if (self) self->gameObject().SetActive(false);
                           }));
}

void FlyText::ShowEmoji(glm::vec2 screenPosition) {
    // Empties the labels so that no earlier word shows beside the sticker.
    SetTexts("");
    // The pick is used directly as an index, so the list must not be empty; Show checks that
    // before calling.
    const auto pick = easel::Random::Range(0, static_cast<int>(_emojiSprites.size()));
    _emojiImage->setSprite(_emojiSprites[static_cast<std::size_t>(pick)]);
    // Activated before PlaceNear so that the width is taken from the image.
    _emojiImage->gameObject().SetActive(true);
    if (!rectTransform) return;
    PlaceNear(screenPosition);

    const easel::Ref<FlyText> self(this);
    easel::RectTransform* rect = rectTransform.get();
    const float a = kWobbleAngle;
    // The tilt swings to +a, -a and +a before settling at 0, while the rise is again relative to
    // the placed position. The object is activated and the sticker made opaque when the sequence
    // starts, and the end of the inserted fade hides the object again.
    easel::Sequence sequence =
        tw::Sequence()
            .OnStart([self] {
                if (!self) return;
                self->gameObject().SetActive(true);
                if (self->rectTransform) tw::Kill(self->rectTransform.get());  // spares this sequence
                if (self->_emojiImage) self->_emojiImage->setAlpha(1.f);
            })
            .Append(tw::DOLocalRotate(rect, {0.f, 0.f, a}, kWobbleSwing))
            .Append(tw::DOLocalRotate(rect, {0.f, 0.f, -a}, kWobbleSwing))
            .Append(tw::DOLocalRotate(rect, {0.f, 0.f, a}, kWobbleSwing))
            .Append(tw::DOLocalRotate(rect, {0.f, 0.f, 0.f}, kWobbleSettle))
            .Join(tw::DOMoveY(rect, kEmojiRise * ScreenHeight(), kEmojiRiseDuration)
                      .SetRelative(true)
                      .SetEase(easel::Ease::OutCubic))
            .Insert(kEmojiFadeAt, tw::DOFade(_emojiImage, 0.f, kEmojiFade).OnComplete([self] {
                if (self) self->gameObject().SetActive(false);
            }));
    // Kept so that playing() sees the sequence and StopAll can cut it short.
    _running.push_back(sequence);
}

}  // namespace Corvane::UI
