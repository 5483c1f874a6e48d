// Index of this file:
// [SECTION] The look
// [SECTION] Pictures
// [SECTION] The board
// [SECTION] Stars and buttons
// [SECTION] Registration and finders

#include "game/scene/ReviewOverlayTemplate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/engagement/ReviewRequesterOverlay.h"
#include "game/localization/LocalizeSwitcher.h"
#include "game/scene/SampledPicture.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using easel::Sprite;
using glm::vec2;
using Art = pellimor::services::HouseAdArt;
using Overlay = Varnek::HyperCasual::ReviewRequester::Overlay;
using UiParts::ImageNode;
using UiParts::Node;
using UiParts::RoundedBoxDistance;

// [SECTION] The look

// The header: the house-ad cards' pink-to-sky panel with soft pastel discs; the app icon sky to lilac.
using UiParts::kPanelBottom;
using UiParts::kPanelTop;
constexpr Color kIconTop{0.49f, 0.77f, 0.97f, 1.f};
constexpr Color kIconBottom{0.66f, 0.58f, 0.98f, 1.f};
constexpr Color kShine{1.f, 0.82f, 0.40f, 1.f};
// Stars: gold on a deeper rim once rated; a pale lilac outline before.
using UiParts::kGold;
constexpr Color kGoldRim{0.93f, 0.60f, 0.18f, 1.f};
constexpr Color kStarRim{0.76f, 0.74f, 0.87f, 1.f};
constexpr Color kStarFill{0.96f, 0.95f, 0.99f, 1.f};
// The rate button is the house-ad coral on its darker lip; the next button a pale lilac pill.
constexpr Color kCoral{1.f, 0.37f, 0.48f, 1.f};
constexpr Color kCoralLip{0.82f, 0.24f, 0.37f, 1.f};
constexpr Color kPale{0.94f, 0.93f, 0.98f, 1.f};
constexpr Color kPaleLip{0.84f, 0.82f, 0.92f, 1.f};
constexpr Color kNextInk{0.42f, 0.40f, 0.55f, 1.f};
constexpr Color kSoftInk{0.45f, 0.43f, 0.58f, 1.f};

// The board (canvas units, 1080 wide) and its parts from its centre.
constexpr vec2 kBoardSize{900.f, 1180.f};
constexpr vec2 kPanelSize{840.f, 420.f};
constexpr float kPanelY = 350.f;
constexpr float kIconSize = 220.f;
constexpr float kShineSize = 420.f;
constexpr float kShineTurnSeconds = 20.f;
constexpr float kTitleY = 70.f;
constexpr float kMessageY = -22.f;
constexpr float kStarsY = -170.f;
constexpr float kStarSize = 136.f;
constexpr float kStarStep = 158.f;
constexpr float kRateY = -362.f;
constexpr vec2 kRateSize{600.f, 136.f};
constexpr float kNextY = -508.f;
constexpr vec2 kNextSize{380.f, 96.f};
constexpr float kLip = 12.f;
constexpr float kPressY = -8.f;  // how far a pressed star or pill sinks
// Where the board waits before it slides in: below the bottom of any portrait screen up to 9:21.
constexpr vec2 kBoardStart{0.f, -2000.f};

constexpr UiParts::Words kTitleWords{"Pellimorを楽しんでいますか？", "Enjoying Pellimor?",
                                     "喜欢Pellimor吗？"};
constexpr UiParts::Words kMessageWords{"星をタップして評価してください", "Tap a star to rate the game",
                                       "点击星星为游戏评分"};
constexpr UiParts::Words kRateWords{"評価する", "Rate", "去评分"};
constexpr UiParts::Words kNextWords{"あとで", "Later", "以后再说"};

// [SECTION] Pictures

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.f, 1.f);
}

// Signed distance to a plump five-pointed star (point up) of outer radius `outer`, its tips rounded by
// `round`; negative inside.
float StarDistance(vec2 p, float outer, float round) {
    std::array<vec2, 10> corners;
    const float r = outer - round;
    for (int k = 0; k < 10; ++k) {
        const float angle = glm::radians(90.f + 36.f * static_cast<float>(k));
        corners[static_cast<std::size_t>(k)] =
            vec2(std::cos(angle), std::sin(angle)) * (k % 2 ? r * 0.5f : r);
    }
    float nearest = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const vec2 a = corners[j], b = corners[i];
        const vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
        nearest = std::min(nearest, glm::length(p - a - ab * t));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) inside = !inside;
    }
    return (inside ? -nearest : nearest) - round;
}

Sprite Picture(const std::string& name, vec2 size, SampledPicture::ColorAt paint) {
    return SampledPicture::AsSprite(SampledPicture::Make(fmt::format("ReviewOverlay/{}", name),
                                                         static_cast<int>(size.x), static_cast<int>(size.y),
                                                         std::move(paint)));
}

// A star of `fill` inside a rim of `rim`, `rimWidth` pixels wide; with `gloss` a light patch up left.
Sprite StarArt(const std::string& name, const Color& fill, const Color& rim, float rimWidth, bool gloss) {
    return Picture(name, vec2(kStarSize), [=](vec2 p) {
        const float d = StarDistance(p, kStarSize * 0.5f - 2.f, 9.f);
        Color c = d < -rimWidth ? fill : rim;
        if (gloss && d < -rimWidth - 6.f && p.y > 4.f && p.x < 8.f) c = Color::Lerp(c, Color::white(), 0.25f);
        c.a *= Coverage(d);
        return c;
    });
}

// A pill face over its darker lip (the face `kLip` higher), inside a picture `kLip` taller than `size`.
Sprite PillArt(const std::string& name, vec2 size, const Color& face, const Color& lip) {
    const vec2 half = size * 0.5f - vec2(1.f);
    return Picture(name, size + vec2(0.f, kLip), [=](vec2 p) {
        const float top = RoundedBoxDistance(p - vec2(0.f, kLip * 0.5f), half, half.y);
        const float under = RoundedBoxDistance(p + vec2(0.f, kLip * 0.5f), half, half.y);
        Color c = top <= 0.f ? face : lip;
        c.a = std::max(Coverage(top), Coverage(under));
        return c;
    });
}

// [SECTION] The board

void Texts(LocalizeSwitcher& switcher, easel::Transform* parent, float y, vec2 size, int fontSize,
           const UiParts::Words& words, const Color& color) {
    UiParts::LanguageTexts(switcher, parent, {0.f, y}, size, fontSize, words, color);
}

void BuildHeader(easel::Transform* board) {
    SceneObject* panel = Node("Header", board, {0.5f, 0.5f}, {0.f, kPanelY}, kPanelSize);
    UiParts::AddImage(panel, Art::Gradient(840, 420, 40, kPanelTop, kPanelBottom), Color::white());
    easel::Transform* t = &panel->transform();
    // Soft pastel discs and dots, as on the house-ad cards.
    struct Disc {
        vec2 at;
        float size;
        Color color;
    };
    constexpr Disc kDiscs[] = {
        {{-300.f, 100.f}, 150.f, {1.f, 0.85f, 0.70f, 0.6f}},
        {{310.f, -90.f}, 170.f, {0.75f, 0.85f, 1.f, 0.7f}},
        {{-280.f, -140.f}, 90.f, {0.82f, 0.78f, 1.f, 0.7f}},
        {{260.f, 150.f}, 70.f, {0.74f, 0.90f, 0.86f, 0.7f}},
        {{-170.f, 160.f}, 22.f, {1.f, 0.45f, 0.52f, 0.9f}},
        {{190.f, -170.f}, 18.f, {0.60f, 0.52f, 0.95f, 0.9f}},
        {{360.f, 40.f}, 20.f, {1.f, 0.78f, 0.30f, 0.9f}},
        {{-370.f, -30.f}, 16.f, {0.40f, 0.66f, 0.98f, 0.9f}},
    };
    for (const Disc& disc : kDiscs)
        ImageNode("Disc", t, disc.at, vec2(disc.size), Art::Circle(static_cast<int>(disc.size)), disc.color);

    easel::Image* shine = ImageNode("Shine", t, {0.f, 0.f}, vec2(kShineSize), UiParts::RayShine(), kShine);
    // One slow turn after another for the overlay's life.
    UiParts::TurnForever(shine->transform(), kShineTurnSeconds, -360.f);
    SceneObject* icon = Node("AppIcon", t, {0.5f, 0.5f}, {0.f, 0.f}, vec2(kIconSize));
    ImageNode("Shadow", &icon->transform(), {0.f, -10.f}, vec2(kIconSize + 40.f),
              Art::SoftShadow(static_cast<int>(kIconSize) + 40, static_cast<int>(kIconSize) + 40),
              UiParts::kShadow);
    ImageNode(
        "Face", &icon->transform(), {0.f, 0.f}, vec2(kIconSize),
        Art::Gradient(static_cast<int>(kIconSize), static_cast<int>(kIconSize), 48, kIconTop, kIconBottom),
        Color::white());
    ImageNode("Garment", &icon->transform(), {0.f, -4.f}, vec2(kIconSize * 0.72f),
              Art::Garment(static_cast<int>(kIconSize * 0.72f), static_cast<int>(kIconSize * 0.72f)),
              Color::white());
}

// [SECTION] Stars and buttons

void BuildStars(easel::Transform* board, Overlay& overlay) {
    const Sprite unrated = StarArt("StarUnrated", kStarFill, kStarRim, 7.f, false);
    const Sprite rated = StarArt("StarRated", kGold, kGoldRim, 7.f, true);
    const easel::Ref<Overlay> target(&overlay);
    for (int star = 1; star <= 5; ++star) {
        const float x = kStarStep * static_cast<float>(star - 3);
        SceneObject* slot =
            Node(fmt::format("StarSlot{}", star).c_str(), board, {0.5f, 0.5f}, {x, kStarsY}, vec2(kStarStep));
        SceneObject* object = Node(fmt::format("Star{}", star).c_str(), &slot->transform(), {0.5f, 0.5f},
                                   {0.f, 0.f}, vec2(kStarStep));
        // A clear face a little larger than the star takes the taps.
        easel::Image* face = UiParts::AddImage(object, Sprite{}, Color::clear(), true);
        overlay._unratedStars.emplace_back(
            ImageNode("Unrated", &object->transform(), {0.f, 0.f}, vec2(kStarSize), unrated, Color::white()));
        overlay._ratedStars.emplace_back(
            ImageNode("Rated", &object->transform(), {0.f, 0.f}, vec2(kStarSize), rated, Color::white()));
        auto* button = object->AddComponent<easel::Button>();
        button->targetGraphic = face;
        button->onClick.AddListener([target, star] {
            if (target) target->OnClickStar(star);
        });
        UiParts::PressLook(object, kPressY);
    }
}

// A pill button under a root node at `y`: its face takes the taps and sinks when pressed, its label (one
// text per language) sits on the face.
easel::Button* BuildPill(easel::Transform* board, LocalizeSwitcher& switcher, std::string_view name, float y,
                         vec2 size, const Color& face, const Color& lip, const UiParts::Words& words,
                         int fontSize, const Color& ink) {
    const vec2 drawn = size + vec2(0.f, kLip);
    SceneObject* root = Node(fmt::format("{}Root", name).c_str(), board, {0.5f, 0.5f}, {0.f, y}, drawn);
    SceneObject* object =
        Node(std::string(name).c_str(), &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, drawn);
    easel::Image* image = UiParts::AddImage(object, PillArt(fmt::format("{}Face", name), size, face, lip),
                                            Color::white(), true);
    Texts(switcher, &object->transform(), kLip * 0.5f + 2.f, size - vec2(60.f, 20.f), fontSize, words, ink);
    auto* button = object->AddComponent<easel::Button>();
    button->targetGraphic = image;
    UiParts::PressLook(object, kPressY);
    return button;
}

void BuildButtons(easel::Transform* board, LocalizeSwitcher& switcher, Overlay& overlay) {
    const easel::Ref<Overlay> target(&overlay);
    easel::Button* rate = BuildPill(board, switcher, ReviewOverlayTemplate::kRateButtonName, kRateY,
                                    kRateSize, kCoral, kCoralLip, kRateWords, 60, Color::white());
    for (easel::Text* label : rate->gameObject().GetComponentsInChildren<easel::Text>(true)) {
        auto* outline = label->gameObject().AddComponent<easel::Outline>();
        outline->setEffectColor({0.55f, 0.14f, 0.28f, 0.35f});
        outline->effectDistance = {0.f, -3.f};
    }
    rate->onClick.AddListener([target] {
        if (target) target->OnClickRate();
    });
    overlay._rateButton = rate;

    easel::Button* next = BuildPill(board, switcher, ReviewOverlayTemplate::kNextButtonName, kNextY,
                                    kNextSize, kPale, kPaleLip, kNextWords, 42, kNextInk);
    // The next button fades as one: face and label together.
    next->gameObject().AddComponent<easel::CanvasGroup>();
    next->onClick.AddListener([target] {
        if (target) target->OnClickNext();
    });
    overlay._nextButton = next;
}

SceneObject* BuildOverlay() {
    SceneObject* root = easel::CreateUIObject(std::string(ReviewOverlayTemplate::kRootName));
    auto* canvas = root->AddComponent<easel::Canvas>();
    canvas->renderMode = easel::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->setSortingOrder(ReviewOverlayTemplate::kSortingOrder);
    root->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    auto* overlay = root->AddComponent<Overlay>();
    auto* switcher = root->AddComponent<LocalizeSwitcher>();
    easel::Transform* r = &root->transform();

    // The dim takes every tap the board does not, so nothing reaches the game underneath.
    SceneObject* background = easel::CreateUIObject("Background", r);
    background->rectTransform()->StretchToParent();
    UiParts::AddImage(background, Sprite{}, UiParts::kDim, true);
    overlay->_background = background->AddComponent<easel::CanvasGroup>();

    SceneObject* board = Node("Board", r, {0.5f, 0.5f}, {0.f, 0.f}, kBoardSize);
    // Opaque, so the level under the dim never shows through the board.
    UiParts::Card(board, static_cast<int>(kBoardSize.x), static_cast<int>(kBoardSize.y), 56, true)
        ->setColor(Color::white());
    easel::Transform* b = &board->transform();
    BuildHeader(b);
    Texts(*switcher, b, kTitleY, {840.f, 100.f}, 56, kTitleWords, UiParts::kInk);
    Texts(*switcher, b, kMessageY, {840.f, 70.f}, 38, kMessageWords, kSoftInk);
    BuildStars(b, *overlay);
    BuildButtons(b, *switcher, *overlay);
    overlay->_board = board->rectTransform();
    overlay->_boardStartAnchorPosition = kBoardStart;
    return root;
}

}  // namespace

// [SECTION] Registration and finders

void ReviewOverlayTemplate::Register() {
    easel::Templates::Register(std::string(kPath), BuildOverlay);
}

easel::Button* ReviewOverlayTemplate::StarButton(const SceneObject& overlay, int star) {
    return UiParts::FindButton(overlay, fmt::format("Star{}", star));
}

easel::Button* ReviewOverlayTemplate::RateButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kRateButtonName);
}

easel::Button* ReviewOverlayTemplate::NextButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kNextButtonName);
}

}  // namespace Corvane
