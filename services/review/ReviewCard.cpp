/*
 * Builds the rating card as a tree of UI objects and turns taps on its controls into one closing
 * call. The card component sits on the full-screen backdrop object, and the shadow, the card and
 * its controls hang below it. Star taps go to Choose, which stores the count and recolours the
 * row; the two pill buttons go to Finish, which passes the count and the kind of button to the
 * handler given to Build. The button callbacks hold a bare pointer to the component, so they must
 * not outlive it.
 */
#include "services/review/ReviewCard.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/HouseAdArt.h"
#include "services/ads/HouseAdWidgets.h"

namespace pellimor::services {

using easel::Button;
using easel::Color;
using easel::Image;
using easel::SceneObject;
using easel::SystemLanguage;
using easel::Text;
using easel::TextAnchor;
using easel::Transform;

namespace {

using W = HouseAdWidgets;

constexpr Color kBackdrop{0.05f, 0.04f, 0.10f, 0.62f};
constexpr Color kCardColor{1.f, 0.995f, 0.985f};
constexpr Color kStarOff{0.86f, 0.86f, 0.91f};
// The render test recognises a chosen star by red above 0.9, green above 0.65 and blue below 0.4,
// so a new shade has to stay inside those limits.
constexpr Color kStarOn{1.00f, 0.76f, 0.20f};
constexpr Color kSubmit{0.24f, 0.47f, 0.92f};
constexpr Color kNotNow{0.93f, 0.92f, 0.97f};

constexpr float kCardWidth = 920.f, kCardHeight = 830.f;
constexpr float kStarSize = 120.f, kStarPitch = 150.f;
constexpr float kButtonWidth = 380.f, kButtonHeight = 130.f;

// A pill button with a label; its face is the raycast target.
Button* PillButton(const std::string& name, Transform& card, glm::vec2 position, const std::string& label,
                   const Color& face, const Color& ink, const std::string& font,
                   std::function<void()> onClick) {
    const int w = static_cast<int>(kButtonWidth), h = static_cast<int>(kButtonHeight);
    SceneObject* node = W::Node(name, card, W::kTop, position, {kButtonWidth, kButtonHeight});
    // A corner radius of half the height, 65 for 130, makes the ends full half circles.
    Image* image = W::Picture(node, HouseAdArt::RoundedRect(w, h, h / 2), face);
    Text* text = W::Label("Text", node->transform(), W::kCenter, {0.f, 3.f}, {kButtonWidth, kButtonHeight},
                          label, {46, ink, TextAnchor::MiddleCenter, true});
    text->setFont(font);
    return W::MakeButton(node, image, std::move(onClick));
}

}  // namespace

// The texts are filled by position: prompt, hint, note, notNow, submit, font. All are strings, so
// two swapped entries would compile and show up only on the card. A language without a case of its
// own falls through to the English set after the switch.
ReviewCard::Texts ReviewCard::TextsFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese:
            return {"このアプリを評価",
                    "星をタップして評価してください",
                    "デスクトップ版の代役です。何も送信されません",
                    "後で",
                    "送信",
                    "Fonts/NotoSansCJKjp-Regular"};
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return {"为此应用评分", "点按星星即可评分",           "桌面版替身，不会发送任何内容", "以后再说",
                    "提交",         "Fonts/NotoSansCJKsc-Regular"};
        case SystemLanguage::English:
        case SystemLanguage::Unknown:
            break;
    }
    return {"Rate this app", "Tap a star to rate it",      "A desktop stand-in: nothing is sent", "Not now",
            "Submit",        "Fonts/NotoSansCJKjp-Regular"};
}

ReviewCard* ReviewCard::Build(Transform& parent, const Texts& texts, const std::string& appName,
                              OnClose onClose) {
    SceneObject* screen = W::Fill("ReviewCard", parent);
    // The backdrop is the full-screen raycast target that keeps every tap away from the game.
    W::Picture(screen, HouseAdArt::RoundedRect(4, 4, 0), kBackdrop, true);
    auto* self = screen->AddComponent<ReviewCard>();
    self->onClose_ = std::move(onClose);

    Transform& s = screen->transform();
    // The shadow is 120 larger than the card each way, 60 per side, and sits 24 lower, so it
    // reaches 36 above the card and 84 below it.
    W::Picture(
        "CardShadow", s, W::kCenter, {0.f, -24.f}, {kCardWidth + 120.f, kCardHeight + 120.f},
        HouseAdArt::SoftShadow(static_cast<int>(kCardWidth + 120.f), static_cast<int>(kCardHeight + 120.f)),
        {1.f, 1.f, 1.f, 0.45f});
    SceneObject* cardNode = W::Node("Card", s, W::kCenter, {0.f, 0.f}, {kCardWidth, kCardHeight});
    W::Picture(cardNode,
               HouseAdArt::RoundedRect(static_cast<int>(kCardWidth), static_cast<int>(kCardHeight), 48),
               kCardColor);
    Transform& card = cardNode->transform();

    auto label = [&](const char* name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                     const std::string& text, const W::TextStyle& style) {
        W::Label(name, card, anchor, at, size, text, style)->setFont(texts.font);
    };
    W::AppIcon(card, W::kTopLeft, {60.f, -60.f}, 150.f);
    label("AppName", W::kTopLeft, {240.f, -66.f}, {620.f, 80.f}, appName,
          {60, W::kInk, TextAnchor::MiddleLeft, true});
    // The y of -146 is the name's -66 less its height of 80, so a change to the name's box has to
    // move the prompt as well.
    label("Prompt", W::kTopLeft, {242.f, -146.f}, {620.f, 60.f}, texts.prompt,
          {40, W::kMuted, TextAnchor::MiddleLeft, false});
    label("Hint", W::kTop, {0.f, -270.f}, {820.f, 60.f}, texts.hint,
          {42, W::kInk, TextAnchor::MiddleCenter, false});

    // Subtracting 2 centres the row: x runs -300, -150, 0, 150, 300, which leaves gaps of 30
    // between stars 120 wide. Slot i holds star i + 1, a shift that the object names, Choose and
    // starButton share. The callback must copy i, since the loop variable is gone by the time of a
    // tap.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.f) * kStarPitch;
        SceneObject* star =
            W::Node("Star" + std::to_string(i + 1), card, W::kTop, {x, -360.f}, {kStarSize, kStarSize});
        Image* image = W::Picture(star, HouseAdArt::Star(static_cast<int>(kStarSize)), kStarOff);
        self->starImages_[static_cast<std::size_t>(i)] = image;
        self->starButtons_[static_cast<std::size_t>(i)] =
            W::MakeButton(star, image, [self, i] { self->Choose(i + 1); });
    }
    label("Note", W::kTop, {0.f, -530.f}, {820.f, 50.f}, texts.note,
          {30, W::kMuted, TextAnchor::MiddleCenter, false});

    // Centres at -210 and 210 with a width of 380 leave 40 between the buttons and 60 to each side
    // of the card.
    self->notNow_ = PillButton("NotNowButton", card, {-210.f, -640.f}, texts.notNow, kNotNow, W::kInk,
                               texts.font, [self] { self->Finish(false); });
    self->submit_ = PillButton("SubmitButton", card, {210.f, -640.f}, texts.submit, kSubmit, Color::white(),
                               texts.font, [self] { self->Finish(true); });
    return self;
}

Button* ReviewCard::starButton(int star) const {
    if (star < 1 || star > 5) return nullptr;
    return starButtons_[static_cast<std::size_t>(star - 1)].get();
}

// Takes corner 0 as bottom left and corner 2 as top right, which describes the button exactly only
// while it is not rotated.
easel::Rect ReviewCard::ScreenRect(const Button& button) {
    // On an overlay canvas one world unit is one screen pixel.
    const auto corners = button.gameObject().rectTransform()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// Repaints the whole row, so a lower choice also clears stars: going from 4 to 2 keeps slots 0 and
// 1 gold and greys the rest. The star buttons pass 1 to 5, so once a star is chosen the count
// cannot return to 0.
void ReviewCard::Choose(int stars) {
    stars_ = stars;
    for (int i = 0; i < 5; ++i)
        if (Image* image = starImages_[static_cast<std::size_t>(i)].get())
            image->setColor(i < stars ? kStarOn : kStarOff);
}

// A second press finds the handler empty and does nothing, so the card reports its closing at most
// once. "Not now" keeps the count: after a tap on star 3 it reports 3 with `submitted` false.
void ReviewCard::Finish(bool submitted) {
    // Taken out first: the handler tears the card down.
    OnClose onClose = std::exchange(onClose_, nullptr);
    if (onClose) onClose(stars_, submitted);
}

}  // namespace pellimor::services
