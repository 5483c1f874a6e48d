/*
 * Lays out the ad from shared widgets and painted pictures, then changes a few parts of it on
 * request. Build makes the backdrop, the card and, for a rewarded ad, the countdown, and it adds
 * the close button last. The parts that change later are kept as Refs; those an interstitial lacks
 * stay empty, and the countdown methods test for that, so they can be called on either kind. No
 * timing happens here: the caller passes in the seconds left and says when the close button shows.
 */
#include "services/ads/HouseAdCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/HouseAdArt.h"
#include "services/ads/HouseAdWidgets.h"

namespace pellimor::services {

using easel::Button;
using easel::Color;
using easel::Debug;
using easel::Image;
using easel::Ref;
using easel::SceneObject;
using easel::TextAnchor;
using easel::Transform;

namespace {

using W = HouseAdWidgets;

constexpr Color kBackdrop{0.05f, 0.04f, 0.10f, 0.86f};
constexpr Color kCta{1.00f, 0.36f, 0.47f};
constexpr Color kGold{1.00f, 0.76f, 0.20f};
constexpr Color kGranted{0.22f, 0.74f, 0.45f};
constexpr Color kPill{0.08f, 0.08f, 0.12f, 0.72f};

constexpr float kCardWidth = 940.f, kCardHeight = 1600.f;
// Leaves 40 units either side of the 940-wide card, matching the hero's offset from its top edge.
constexpr float kHeroSize = 860.f;

// Key art in a square: the striped garment over its shadow, a paint roller that just painted a stripe,
// paint drops and sparkles.
void BuildHero(Transform& card) {
    const int hero = static_cast<int>(kHeroSize);
    SceneObject* art = W::Node("Hero", card, W::kTop, {0.f, -40.f}, {kHeroSize, kHeroSize});
    W::Picture(art, HouseAdArt::Gradient(hero, hero, 44, {1.00f, 0.90f, 0.93f}, {0.88f, 0.93f, 1.00f}),
               Color::white());
    Transform& t = art->transform();

    // Soft paint blobs in the background.
    const struct {
        glm::vec2 at;
        float size;
        int paint;
        float alpha;
    } blobs[] = {{{-290.f, 250.f}, 220.f, 1, 0.35f},
                 {{300.f, -220.f}, 260.f, 3, 0.28f},
                 {{-300.f, -280.f}, 150.f, 4, 0.30f},
                 {{270.f, 300.f}, 120.f, 2, 0.30f}};
    for (const auto& b : blobs)
        W::Picture("Blob", t, W::kCenter, b.at, {b.size, b.size},
                   HouseAdArt::Circle(static_cast<int>(b.size)),
                   HouseAdArt::PaintColor(b.paint).WithAlpha(b.alpha));

    W::Picture("Shadow", t, W::kCenter, {0.f, -300.f}, {520.f, 80.f}, HouseAdArt::SoftShadow(520, 80),
               {1.f, 1.f, 1.f, 0.35f});
    W::Picture("Garment", t, W::kCenter, {0.f, -10.f}, {620.f, 580.f}, HouseAdArt::Garment(620, 580),
               Color::white());

    // The roller, tilted, resting on the top right of the shirt.
    SceneObject* roller = W::Node("Roller", t, W::kCenter, {250.f, 210.f}, {300.f, 300.f});
    // Turns the node rather than its parts, so the pieces below are placed in upright coordinates
    // and tilt together.
    roller->transform().setLocalEulerAngles({0.f, 0.f, -28.f});
    Transform& r = roller->transform();
    // From here to the shine, later pieces cover earlier ones, so the order matters. Each radius
    // is half the shorter side, which gives round ends: 17 for a width of 34.
    W::Picture("Handle", r, W::kCenter, {0.f, -95.f}, {34.f, 170.f}, HouseAdArt::RoundedRect(34, 170, 17),
               {0.30f, 0.27f, 0.40f});
    W::Picture("Grip", r, W::kCenter, {0.f, -150.f}, {50.f, 96.f}, HouseAdArt::RoundedRect(50, 96, 25),
               {0.98f, 0.62f, 0.28f});
    W::Picture("Arm", r, W::kCenter, {0.f, 0.f}, {16.f, 60.f}, HouseAdArt::RoundedRect(16, 60, 8),
               {0.55f, 0.55f, 0.62f});
    W::Picture("Cover", r, W::kCenter, {0.f, 50.f}, {230.f, 84.f}, HouseAdArt::RoundedRect(230, 84, 42),
               HouseAdArt::PaintColor(0));
    W::Picture("Shine", r, W::kCenter, {0.f, 66.f}, {190.f, 18.f}, HouseAdArt::RoundedRect(190, 18, 9),
               {1.f, 1.f, 1.f, 0.45f});

    // Drops and sparkles.
    const struct {
        glm::vec2 at;
        float size;
        int paint;
    } drops[] = {{{-330.f, 60.f}, 34.f, 0},
                 {{-365.f, 120.f}, 20.f, 3},
                 {{345.f, -40.f}, 28.f, 1},
                 {{330.f, -100.f}, 16.f, 2},
                 {{-250.f, -330.f}, 22.f, 4}};
    for (const auto& d : drops)
        W::Picture("Drop", t, W::kCenter, d.at, {d.size, d.size},
                   HouseAdArt::Circle(static_cast<int>(d.size)), HouseAdArt::PaintColor(d.paint));
    // x and y are the position and z is the side length.
    for (const glm::vec3 s : {glm::vec3(-200.f, 330.f, 40.f), glm::vec3(120.f, 360.f, 26.f),
                              glm::vec3(360.f, 90.f, 30.f), glm::vec3(-360.f, -160.f, 24.f)}) {
        SceneObject* star = W::Node("Sparkle", t, W::kCenter, {s.x, s.y}, {s.z, s.z});
        // An eighth of a turn stands the rounded square on a corner as a diamond; a side of 40
        // then spans about 57 units corner to corner, less the rounding.
        star->transform().setLocalEulerAngles({0.f, 0.f, 45.f});
        W::Picture(star, HouseAdArt::RoundedRect(static_cast<int>(s.z), static_cast<int>(s.z), 4),
                   Color::white());
    }

    // The "Ad" badge every ad carries.
    SceneObject* badge = W::Node("AdBadge", t, W::kTopLeft, {28.f, -28.f}, {96.f, 56.f});
    W::Picture(badge, HouseAdArt::RoundedRect(96, 56, 14), kGold);
    W::Label("Text", badge->transform(), W::kCenter, {0.f, 2.f}, {96.f, 56.f}, "Ad",
             {34, W::kInk, TextAnchor::MiddleCenter, true});
}

// Icon, title, rating, tagline and the call to action under the key art.
void BuildDetails(Transform& card, HouseAdCard::Kind kind, Ref<Button>& cta) {
    // The offsets count down from the top of the card and start below the hero, which ends at 40 +
    // 860 = 900.
    W::AppIcon(card, W::kTopLeft, {60.f, -950.f}, 150.f);

    W::Label("Title", card, W::kTopLeft, {240.f, -944.f}, {640.f, 90.f}, "Pellimor",
             {72, W::kInk, TextAnchor::MiddleLeft, true});
    W::Label("Genre", card, W::kTopLeft, {242.f, -1030.f}, {640.f, 50.f}, "Puzzle · Free to play",
             {36, W::kMuted, TextAnchor::MiddleLeft, false});
    W::Label("Stars", card, W::kTopLeft, {242.f, -1076.f}, {640.f, 40.f}, "★★★★★  4.8",
             {34, kGold, TextAnchor::MiddleLeft, false});

    W::Label("Tagline", card, W::kTop, {0.f, -1150.f}, {820.f, 130.f},
             "Peel the tape, reveal the colours.\nA calm painting puzzle.",
             {44, W::kInk, TextAnchor::MiddleCenter, false});

    // The button's lip: a darker copy just below it, drawn first.
    W::Picture("PlayFreeLip", card, W::kTop, {0.f, -1334.f}, {780.f, 170.f},
               HouseAdArt::RoundedRect(780, 170, 85), {0.80f, 0.22f, 0.34f});
    // Sits 14 units above the lip, which is the same size, so just that much of the darker copy
    // shows beneath.
    SceneObject* button = W::Node("PlayFree", card, W::kTop, {0.f, -1320.f}, {780.f, 170.f});
    Image* face = W::Picture(button, HouseAdArt::RoundedRect(780, 170, 85), kCta);
    W::Label("Text", button->transform(), W::kCenter, {0.f, 4.f}, {780.f, 170.f}, "Play free",
             {64, Color::white(), TextAnchor::MiddleCenter, true});
    // Handed back through the reference parameter, because this free function cannot reach the
    // card's private cta_.
    cta = W::MakeButton(button, face,
                        [] { Debug::Log("HouseAds: \"Play free\" tapped (house ad for Pellimor)"); });

    W::Label("Footer", card, W::kTop, {0.f, -1520.f}, {820.f, 50.f},
             kind == HouseAdCard::Kind::Rewarded ? "Watch to the end to earn your reward"
                                                 : "Sponsored · our own studio",
             {30, W::kMuted, TextAnchor::MiddleCenter, false});
}

}  // namespace

HouseAdCard* HouseAdCard::Build(Transform& parent, Kind kind, std::function<void()> onClose) {
    SceneObject* screen = W::Fill(kind == Kind::Rewarded ? "HouseAdRewarded" : "HouseAdInterstitial", parent);
    // The backdrop is the full-screen raycast target that keeps every tap away from the game.
    W::Picture(screen, HouseAdArt::RoundedRect(4, 4, 0), kBackdrop, true);
    auto* card = screen->AddComponent<HouseAdCard>();
    // Set before BuildCard, which passes kind_ on to choose the footer text.
    card->kind_ = kind;
    card->BuildCard(screen->transform());
    if (kind == Kind::Rewarded) card->BuildCountdown(screen->transform());
    // Comes after the card and the countdown so that it lies above them. onClose is moved from
    // here, so it must not be used further down.
    card->closeButton_ =
        W::CloseButton(screen->transform(), W::kTopRight, {-36.f, -36.f}, 110.f, std::move(onClose));
    card->close_ = &card->closeButton_->gameObject();
    card->close_->SetActive(false);
    return card;
}

void HouseAdCard::BuildCard(Transform& screen) {
    // The shadow reaches 60 units further than the card on each side and sits 20 lower. It is made
    // first so that the card covers its middle.
    W::Picture(
        "CardShadow", screen, W::kCenter, {0.f, -30.f}, {kCardWidth + 120.f, kCardHeight + 120.f},
        HouseAdArt::SoftShadow(static_cast<int>(kCardWidth + 120.f), static_cast<int>(kCardHeight + 120.f)),
        {1.f, 1.f, 1.f, 0.5f});
    SceneObject* card = W::Node("Card", screen, W::kCenter, {0.f, -10.f}, {kCardWidth, kCardHeight});
    W::Picture(card, HouseAdArt::RoundedRect(static_cast<int>(kCardWidth), static_cast<int>(kCardHeight), 56),
               {1.f, 0.995f, 0.985f});
    BuildHero(card->transform());
    BuildDetails(card->transform(), kind_, cta_);
}

void HouseAdCard::BuildCountdown(Transform& screen) {
    SceneObject* pill = W::Node("Countdown", screen, W::kTopLeft, {36.f, -36.f}, {420.f, 110.f});
    countdownPill_ = W::Picture(pill, HouseAdArt::RoundedRect(420, 110, 55), kPill);
    Transform& p = pill->transform();
    W::Picture("Coin", p, {0.f, 0.5f}, {22.f, 0.f}, {66.f, 66.f}, HouseAdArt::Circle(66), kGold);
    W::Picture("CoinRim", p, {0.f, 0.5f}, {34.f, 0.f}, {42.f, 42.f}, HouseAdArt::Circle(42),
               {1.f, 0.88f, 0.5f});
    countdown_ = W::Label("Text", p, {0.f, 0.5f}, {106.f, 4.f}, {300.f, 80.f}, "",
                          {42, Color::white(), TextAnchor::MiddleLeft, true});
    SceneObject* track = W::Node("Track", p, {0.5f, 0.f}, {12.f, 16.f}, {240.f, 8.f});
    // Replaces the anchor, pivot and position Node was given: the bar is now measured from the
    // pill's bottom left corner. The position comes last because its meaning depends on the other
    // two. 106 lines it up with the left of the text.
    track->rectTransform()->setAnchorMin({0.f, 0.f});
    track->rectTransform()->setAnchorMax({0.f, 0.f});
    track->rectTransform()->setPivot({0.f, 0.f});
    track->rectTransform()->setAnchoredPosition({106.f, 18.f});
    W::Picture(track, HouseAdArt::RoundedRect(240, 8, 4), {1.f, 1.f, 1.f, 0.25f});
    progress_ = W::Picture(W::Fill("Fill", track->transform()), HouseAdArt::RoundedRect(240, 8, 4), kGold);
    // A Filled image draws just the share set by setFillAmount, so the bar grows from empty
    // without its node being resized.
    progress_->setType(Image::Type::Filled);
    progress_->setFillMethod(Image::FillMethod::Horizontal);
    progress_->setFillAmount(0.f);
}

Button* HouseAdCard::closeButton() const {
    // activeSelf reads the button's own flag, the one SetCloseVisible sets, so a hidden button is
    // reported as null and callers have to check.
    return close_ && close_->activeSelf() ? closeButton_.get() : nullptr;
}

void HouseAdCard::SetCloseVisible(bool visible) {
    if (close_) close_->SetActive(visible);
}

void HouseAdCard::ShowCountdown(double secondsLeft, double total) {
    if (!countdown_) return;
    // Rounds up, so 4.2 reads 5 and the text reaches 0 when time is up. Taking off 1e-9 keeps a
    // tiny rounding excess from adding a second: 5.0000000001 still reads 5. Time below zero
    // counts as 0.
    const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0) - 1e-9));
    countdown_->setText(fmt::format("Reward in {}", whole));
    // The share of time gone: 3 seconds left of 5 gives 0.4. A total of 0 would divide by zero, so
    // the bar then keeps its last value.
    if (progress_ && total > 0) progress_->setFillAmount(static_cast<float>(1.0 - secondsLeft / total));
}

// The final state: the pill turns green here and ShowCountdown does not turn it back, so calling
// that afterwards would leave countdown text on a granted pill.
void HouseAdCard::ShowRewardGranted() {
    if (countdown_) countdown_->setText("Reward granted");
    if (countdownPill_) countdownPill_->setColor(kGranted.WithAlpha(0.92f));
    if (progress_) progress_->setFillAmount(1.f);
}

std::string HouseAdCard::countdownText() const {
    return countdown_ ? countdown_->text() : std::string();
}

}  // namespace pellimor::services
