// Index of this file:
// [SECTION] The look
// [SECTION] Icons
// [SECTION] UI nodes
// [SECTION] The pieces
// [SECTION] Registration

#include "game/scene/HudTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/UiParts.h"
#include "game/ui/MenuButton.h"
#include "game/ui/ProgressGauge.h"
#include "game/ui/UIViewManager.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using easel::Sprite;
using glm::vec2;
using Localization = Varnek::Localization::LocalizationManager;
using Key = Varnek::Localization::LocalizationKey;

// [SECTION] The look

// The look: the soft pastels of the garments and the house-ad cards, ink for text.
using UiParts::kCard;
using UiParts::kInk;
using UiParts::kShadow;
constexpr Color kUndoIcon{0.40f, 0.45f, 0.86f, 1.f};
constexpr Color kUndoFlash{1.f, 0.80f, 0.82f, 1.f};
constexpr Color kHintIcon{1.f, 0.70f, 0.20f, 1.f};
using UiParts::kAdBadge;
constexpr Color kResetIcon{0.58f, 0.50f, 0.86f, 1.f};
constexpr Color kGaugeTrack{0.90f, 0.86f, 0.96f, 1.f};
constexpr Color kGaugeFill{0.36f, 0.80f, 0.66f, 1.f};
using UiParts::kDim;
using UiParts::SegmentDistance;

// [SECTION] Icons

// White shapes painted from signed distances (pixels, negative inside), tinted by the image.

using Field = std::function<float(vec2)>;

// The texture is painted once per name and kept in a static map for the rest of the run; later
// calls return a new Sprite over the same pixels. The name alone is the key, so size and field are
// ignored once a name is known: give each shape a name of its own, or it gets the first one's
// picture.
Sprite Painted(const std::string& name, int size, const Field& field) {
    static std::map<std::string, std::shared_ptr<const easel::Texture>> cache;
    // A first request inserts an empty pointer here, and the reference lets the code below fill
    // that slot in place.
    auto& texture = cache[name];
    if (!texture) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
        std::size_t i = 0;
        const float half = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples at the pixel's centre with the origin in the middle of the image: at
                // size 128 the first column is x = -63.5 and the last 63.5. Row 0 has the lowest
                // y.
                const vec2 p{static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half};
                // Softens the edge over one pixel: distance 0 gives half coverage (alpha 128),
                // -0.5 or less is solid, 0.5 or more is clear. A field scaled to other units would
                // blur or harden the edge.
                const float coverage = std::clamp(0.5f - field(p), 0.f, 1.f);
                // The colour stays white even where alpha is 0, so filtering at the edge blends in
                // no dark fringe.
                rgba[i++] = 255;
                rgba[i++] = 255;
                rgba[i++] = 255;
                rgba[i++] = static_cast<std::uint8_t>(std::lround(coverage * 255.f));
            }
        }
        texture = std::make_shared<easel::Texture>(name, size, size, std::move(rgba));
    }
    const float s = static_cast<float>(size);
    return Sprite{texture, {0.f, 0.f, s, s}, 100.f, name};
}

// The nearest edge gives the distance and an even-odd count of edge crossings gives the sign, so
// the points may run either way round. An empty list skips the loop and returns 1e9, far outside.
float Polygon(vec2 p, const std::vector<vec2>& points) {
    float d = 1e9f;
    bool inside = false;
    // j trails i by one point and starts at the last, which closes the outline without repeating
    // the first point.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const vec2 a = points[j], b = points[i];
        d = std::min(d, SegmentDistance(p, a, b, 0.f));
        // Counts the edges that cross p's height to the right of p. A horizontal edge fails the
        // first test, so the division never meets zero, and the one-sided comparison counts a
        // shared corner once. In the play triangle, (0, 0) meets the left edge at x = -6 (not
        // counted) and the upper edge at x = 9 (counted): one crossing, so inside.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// A round-capped arc from angle a0 to a1 (degrees, counter-clockwise), with an arrowhead at a1 pointing
// along the turn.
float ArcArrow(vec2 p, vec2 centre, float radius, float width, float a0, float a1, float head) {
    const vec2 q = p - centre;
    float a = glm::degrees(std::atan2(q.y, q.x));
    while (a < a0) a += 360.f;
    auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return centre + radius * vec2(std::cos(r), std::sin(r));
    };
    // Within the sweep this is the distance to the ring; beyond it, the distance to the nearer end
    // point, which makes the round caps. For the undo arrow (radius 30, width 15) a point 30 to
    // the right of the centre has angle 0 and gets 0 - 7.5 = -7.5, the middle of the stroke.
    float d = a <= a1 ? std::abs(glm::length(q) - radius) - width * 0.5f
                      : std::min(glm::length(p - at(a0)), glm::length(p - at(a1))) - width * 0.5f;
    const float r1 = glm::radians(a1);
    const vec2 normal{std::cos(r1), std::sin(r1)}, tangent{-std::sin(r1), std::cos(r1)};
    const vec2 end = at(a1);
    // Taking the minimum joins the head to the arc. With a head of 24 it reaches 19.2 to either
    // side of the arc's end, 22.8 ahead and 3.6 back into the stroke, so no gap shows between
    // them.
    d = std::min(d, Polygon(p, {end + normal * head * 0.8f, end + tangent * head * 0.95f,
                                end - normal * head * 0.8f, end - tangent * head * 0.15f}));
    return d;
}

// The stroke starts at the lower left, runs counter-clockwise up the right side and ends at the
// top, where the tangent makes the head point left.
Sprite UndoIcon() {
    return Painted("HUD undo", 128, [](vec2 p) {
        return ArcArrow(p, {6.f, -4.f}, 30.f, 15.f, -120.f, 90.f, 24.f);
    });
}

Sprite ResetIcon() {
    return Painted("HUD reset", 96, [](vec2 p) {
        return ArcArrow(p, {0.f, -2.f}, 26.f, 11.f, -205.f, 35.f, 19.f);
    });
}

// Each part is merged with min, so overlaps leave no seam: the glass reaches down to y = -17 and
// the neck starts at -4, inside it. The rays start 40 from the glass centre, outside its radius of
// 29, and stay separate.
Sprite BulbIcon() {
    return Painted("HUD bulb", 128, [](vec2 p) {
        float d = glm::length(p - vec2(0.f, 12.f)) - 29.f;
        d = std::min(d, Polygon(p, {{-16.f, -4.f}, {16.f, -4.f}, {13.f, -26.f}, {-13.f, -26.f}}));
        d = std::min(d, SegmentDistance(p, {-12.f, -34.f}, {12.f, -34.f}, 8.f));
        d = std::min(d, SegmentDistance(p, {-7.f, -45.f}, {7.f, -45.f}, 8.f));
        for (const float a : {90.f, 35.f, 145.f}) {
            const vec2 dir{std::cos(glm::radians(a)), std::sin(glm::radians(a))};
            d = std::min(d,
                         SegmentDistance(p, vec2(0.f, 12.f) + dir * 40.f, vec2(0.f, 12.f) + dir * 52.f, 7.f));
        }
        return d;
    });
}

Sprite HangerIcon() {
    return Painted("HUD hanger", 96, [](vec2 p) {
        float d = SegmentDistance(p, {-36.f, -20.f}, {36.f, -20.f}, 7.f);
        d = std::min(d, SegmentDistance(p, {36.f, -20.f}, {0.f, 6.f}, 7.f));
        d = std::min(d, SegmentDistance(p, {-36.f, -20.f}, {0.f, 6.f}, 7.f));
        d = std::min(d, SegmentDistance(p, {0.f, 6.f}, {0.f, 14.f}, 7.f));
        const vec2 q = p - vec2(0.f, 24.f);
        const float a = glm::degrees(std::atan2(q.y, q.x));
        // The ring is left out between -170 and -90 degrees, which opens it at the lower left into
        // a hook. Its lowest point, (0, 14), is where the stem ends, so hook and stem meet.
        if (a > -90.f || a < -170.f) d = std::min(d, std::abs(glm::length(q) - 10.f) - 3.5f);
        return d;
    });
}

Sprite MagnifierIcon() {
    return Painted("HUD magnifier", 64, [](vec2 p) {
        const float ring = std::abs(glm::length(p - vec2(-5.f, 5.f)) - 14.f) - 4.f;
        // The handle starts about 15.6 from the ring's centre, within the ring's band of 10 to 18,
        // so the two join.
        return std::min(ring, SegmentDistance(p, {6.f, -6.f}, {20.f, -20.f}, 9.f));
    });
}

Sprite CloseIcon() {
    return Painted("HUD close", 64, [](vec2 p) {
        return std::min(SegmentDistance(p, {-14.f, -14.f}, {14.f, 14.f}, 8.f),
                        SegmentDistance(p, {-14.f, 14.f}, {14.f, -14.f}, 8.f));
    });
}

Sprite PlayIcon() {
    return Painted("HUD play", 32, [](vec2 p) {
        return Polygon(p, {{-6.f, -8.f}, {9.f, 0.f}, {-6.f, 8.f}});
    });
}

// [SECTION] UI nodes

using UiParts::AddImage;
using UiParts::Card;
using UiParts::ImageNode;
using UiParts::Node;
using UiParts::TextNode;

// [SECTION] The pieces

constexpr float kMargin = 40.f;
constexpr float kButtonSize = 150.f;
// The grown undo card reaches 88 from its centre. The reset button's near edge lies 99 from that
// centre (149 - 50), so the two stay apart; a larger value here needs a larger offset there.
constexpr float kButtonAttentionSize = 176.f;
constexpr float kExampleCard = 260.f;
// Leaves a border of (260 - 228) / 2 = 16 around the picture.
constexpr float kExamplePicture = 228.f;

// What the view needs from a button: the root to show or hide, and the component that gets the
// clicks. Both are plain pointers into the scene tree; nothing is owned here.
struct ButtonParts {
    SceneObject* root;
    easel::Button* button;
};

// Undo: a MenuButton whose attention layout is larger, with the caption a little lower and a pulsing flash.
ButtonParts BuildUndo(easel::Transform* canvas) {
    // The offset is -(40 + 75) = -115 on both axes from the top right corner.
    SceneObject* root =
        Node("UndoRoot", canvas, {1.f, 1.f},
             {-(kMargin + kButtonSize * 0.5f), -(kMargin + kButtonSize * 0.5f)}, {kButtonSize, kButtonSize});
    // The button is a child of its own, so work on its active state or size leaves the root alone,
    // and with it the reset button that BuildHud hangs there.
    SceneObject* buttonObject =
        Node("UndoButton", &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kButtonSize, kButtonSize});
    auto* button = buttonObject->AddComponent<easel::Button>();
    const int big = static_cast<int>(kButtonAttentionSize);
    // The card is painted at the attention size and drawn at either (its corners scale a little with it);
    // the shadow keeps the default size, so the grown card stands out over it.
    const int small = static_cast<int>(kButtonSize);
    ImageNode("Shadow", &buttonObject->transform(), {0.f, -8.f}, {kButtonSize + 24.f, kButtonSize + 24.f},
              pellimor::services::HouseAdArt::SoftShadow(small + 24, small + 24), kShadow);
    easel::Image* background = ImageNode(
        "Background", &buttonObject->transform(), {0.f, 0.f}, {kButtonAttentionSize, kButtonAttentionSize},
        pellimor::services::HouseAdArt::RoundedRect(big, big, 40), kCard, true);
    // The flash is a stretched child of the background, so it follows the card through both sizes
    // without a layout of its own.
    SceneObject* flashObject = easel::CreateUIObject("Flash", &background->gameObject().transform());
    flashObject->rectTransform()->StretchToParent();
    easel::Image* flash =
        AddImage(flashObject, pellimor::services::HouseAdArt::RoundedRect(big, big, 40), kUndoFlash);
    easel::Image* icon =
        ImageNode("Icon", &buttonObject->transform(), {0.f, 20.f}, {88.f, 88.f}, UndoIcon(), kUndoIcon);
    easel::Text* text = TextNode("Text", &buttonObject->transform(), {0.f, -46.f}, {140.f, 52.f}, 32,
                                 Localization::GetText(Key::gameUndo));

    // Switched off until MenuButton has its references, so the component first becomes active with
    // every field below filled in.
    buttonObject->SetActive(false);
    auto* look = buttonObject->AddComponent<UI::MenuButton>();
    look->_background = background;
    look->_icon = icon;
    look->_text = text;
    look->_button = buttonObject;
    look->_flash = flash;
    // The order matters: the attention look is saved while the background is still 176 wide, and
    // the default look after it is set to 150 below. Resizing first would leave both looks with
    // the small card.
    look->SaveAttention();
    // The icon and caption were built at their default layout, so their larger values are written
    // over the saved ones: the icon goes from 88 to 100, the caption box from 140 by 52 to 160 by
    // 56. They must come after SaveAttention.
    look->_attentionIconSize = {100.f, 100.f};
    look->_attentionIconPosition = {0.f, 24.f};
    look->_attentionTextSize = {160.f, 56.f};
    look->_attentionTextPosition = {0.f, -54.f};
    background->gameObject().rectTransform()->setSizeDelta({kButtonSize, kButtonSize});
    look->SaveDefault();
    buttonObject->SetActive(true);
    look->ToDefault();
    return {root, button};
}

// Hint: a card with a bulb and a small "watch an ad" badge in its corner.
ButtonParts BuildHint(easel::Transform* canvas) {
    // 40 + 225 + 28 = 293 down to the centre, so the card's top is at 218, 28 below undo's bottom
    // edge at 190.
    const float y = -(kMargin + kButtonSize * 1.5f + 28.f);
    SceneObject* root = Node("HintRoot", canvas, {1.f, 1.f}, {-(kMargin + kButtonSize * 0.5f), y},
                             {kButtonSize, kButtonSize});
    SceneObject* buttonObject =
        Node("HintButton", &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kButtonSize, kButtonSize});
    auto* button = buttonObject->AddComponent<easel::Button>();
    const int size = static_cast<int>(kButtonSize);
    Card(buttonObject, size, size, 36, true);
    ImageNode("Icon", &buttonObject->transform(), {0.f, 20.f}, {88.f, 88.f}, BulbIcon(), kHintIcon);
    TextNode("Text", &buttonObject->transform(), {0.f, -46.f}, {140.f, 52.f}, 32,
             Localization::GetText(Key::gameHint));
    // The badge spans x from 32 to 84 while the card ends at 75, so it hangs 9 over the side. The
    // card's centre is 115 from the screen edge, which leaves room.
    ImageNode("AdBadge", &buttonObject->transform(), {58.f, 58.f}, {52.f, 40.f},
              pellimor::services::HouseAdArt::RoundedRect(52, 40, 14), kAdBadge);
    ImageNode("Play", &buttonObject->transform(), {59.f, 58.f}, {28.f, 28.f}, PlayIcon(), Color::white());
    return {root, button};
}

// A small round button with an icon and no caption.
ButtonParts BuildRoundButton(const char* name, easel::Transform* parent, vec2 anchor, vec2 position,
                             Sprite icon, const Color& iconColor) {
    // Here the root carries the Button itself, so both returned pointers lead to one object. A
    // corner radius of half the size turns the card into a circle. The name must be
    // null-terminated, which holds for kResetButtonName because it views a whole string literal.
    constexpr int kSize = 100;
    SceneObject* root = Node(name, parent, anchor, position, {kSize, kSize});
    auto* button = root->AddComponent<easel::Button>();
    Card(root, kSize, kSize, kSize / 2, true);
    ImageNode("Icon", &root->transform(), {0.f, 0.f}, {72.f, 72.f}, std::move(icon), iconColor);
    return {root, button};
}

// Returns the gauge and hands its CanvasGroup back through the reference, since the view keeps
// both.
UI::ProgressGauge* BuildGauge(easel::Transform* canvas, easel::CanvasGroup*& group) {
    constexpr int kWidth = 400, kHeight = 40, kInset = 7;
    // The gauge covers 176 to 216 below the top edge, 24 under the caption's box, which ends at
    // 152.
    SceneObject* o = Node("ProgressGauge", canvas, {0.5f, 1.f}, {0.f, -196.f}, {kWidth, kHeight});
    group = o->AddComponent<easel::CanvasGroup>();
    group->blocksRaycasts = false;
    ImageNode("Shadow", &o->transform(), {0.f, -5.f}, {kWidth + 20.f, kHeight + 20.f},
              pellimor::services::HouseAdArt::SoftShadow(kWidth + 20, kHeight + 20), kShadow);
    ImageNode("Frame", &o->transform(), {0.f, 0.f}, {kWidth, kHeight},
              pellimor::services::HouseAdArt::RoundedRect(kWidth, kHeight, kHeight / 2), kCard);
    // Track and fill share this size, 386 by 26, so a full gauge covers the track exactly and the
    // frame shows 7 all round.
    constexpr int kInnerW = kWidth - 2 * kInset, kInnerH = kHeight - 2 * kInset;
    ImageNode("Track", &o->transform(), {0.f, 0.f}, {kInnerW, kInnerH},
              pellimor::services::HouseAdArt::RoundedRect(kInnerW, kInnerH, kInnerH / 2), kGaugeTrack);
    easel::Image* fill =
        ImageNode("Fill", &o->transform(), {0.f, 0.f}, {kInnerW, kInnerH},
                  pellimor::services::HouseAdArt::RoundedRect(kInnerW, kInnerH, kInnerH / 2), kGaugeFill);
    // Filled mode reveals a share of the image's width instead of resizing it, so the rounded end
    // isn't squashed at low values.
    fill->setType(easel::Image::Type::Filled);
    fill->setFillMethod(easel::Image::FillMethod::Horizontal);
    fill->setFillAmount(0.f);
    // Inactive until the image and all the split markers are assigned.
    o->SetActive(false);
    auto* gauge = o->AddComponent<UI::ProgressGauge>();
    gauge->_gaugeImage = fill;
    // Markers for 2, 3 and 4 segments: white dividers across the track.
    for (int segments = 2; segments <= 4; ++segments) {
        SceneObject* marker = Node(fmt::format("Split{}", segments).c_str(), &o->transform(), {0.5f, 0.5f},
                                   {0.f, 0.f}, {kInnerW, kInnerH});
        for (int k = 1; k < segments; ++k) {
            // Offset of a divider from the middle of the track. With 3 segments, k = 1 gives (1/3
            // - 0.5) * 386, about -64.3, and k = 2 gives 64.3; with 2 segments the only divider is
            // at 0.
            const float x = (static_cast<float>(k) / static_cast<float>(segments) - 0.5f) * kInnerW;
            ImageNode("Divider", &marker->transform(), {x, 0.f}, {6.f, kInnerH + 2.f},
                      pellimor::services::HouseAdArt::RoundedRect(6, kInnerH + 2, 3), kCard);
        }
        marker->SetActive(false);
        // The position in this list is segments - 2, so the order of the loop matters to whoever
        // picks a marker. All start hidden.
        gauge->_gaugesSplits.push_back(marker);
    }
    o->SetActive(true);
    return gauge;
}

// Builds the whole tree and wires each piece into the view as it goes. Later siblings lie above
// earlier ones, so the example's backdrop and enlarged place must stay last.
SceneObject* BuildHud() {
    SceneObject* hud = easel::CreateUIObject("HUD");
    hud->AddComponent<easel::Canvas>()->setSortingOrder(HudTemplate::kSortingOrder);
    hud->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    easel::Transform* canvas = &hud->transform();
    // The HUD stays inactive until the end, so UIViewManager wakes with its references set.
    hud->SetActive(false);
    auto* view = hud->AddComponent<UI::UIViewManager>();

    SceneObject* moverable = easel::CreateUIObject("MoverableUI", canvas);
    moverable->rectTransform()->StretchToParent();
    view->_moverableUI = moverable->rectTransform();

    // The caption.
    SceneObject* caption = Node("LevelText", canvas, {0.5f, 1.f}, {0.f, -104.f}, {520.f, 96.f});
    caption->AddComponent<easel::CanvasGroup>()->blocksRaycasts = false;
    easel::Text* captionText =
        TextNode("Text", &caption->transform(), {0.f, 0.f}, {520.f, 96.f}, 64, "Level 1");
    auto* outline = captionText->gameObject().AddComponent<easel::Outline>();
    outline->setEffectColor({1.f, 1.f, 1.f, 0.9f});
    outline->effectDistance = {0.f, -4.f};
    // The view gets the caption twice: the outer rectangle for its layout and the inner Text for
    // its words.
    view->_levelText = caption->rectTransform();
    view->_levelTexts.push_back(captionText);

    easel::CanvasGroup* gaugeGroup = nullptr;
    view->_progressGauge = BuildGauge(canvas, gaugeGroup);
    view->_progressGaugeCanvas = gaugeGroup;

    // Buttons.
    const ButtonParts undo = BuildUndo(canvas);
    view->_undoRoot = undo.root;
    view->_undoButton = undo.button;
    view->_undoMenuButton = undo.button->gameObject().GetComponent<UI::MenuButton>();
    // Reset sits beside undo and shows and hides with it.
    BuildRoundButton(HudTemplate::kResetButtonName.data(), &undo.root->transform(), {0.5f, 0.5f},
                     {-(kButtonSize * 0.5f + 24.f + 50.f), 0.f}, ResetIcon(), kResetIcon);
    const ButtonParts hint = BuildHint(canvas);
    view->_hintRoot = hint.root;
    view->_hintButton = hint.button;
    // The centre is 40 + 260 + 40 + 50 = 390 down: the button starts 40 below the example card and
    // ends at 440, inside the 460 units that the layout test allows.
    const ButtonParts menu =
        BuildRoundButton("MenuRoot", canvas, {0.f, 1.f},
                         {kMargin + 50.f, -(kMargin + kExampleCard + 40.f + 50.f)}, HangerIcon(), kInk);
    view->_menuRoot = menu.root;
    view->_menuButton = menu.button;

    // The example in its corner; the backdrop that closes it, and the place it enlarges to, above the rest.
    SceneObject* corner =
        Node("ExampleConerRoot", canvas, {0.f, 1.f},
             {kMargin + kExampleCard * 0.5f, -(kMargin + kExampleCard * 0.5f)}, {kExampleCard, kExampleCard});
    view->_exampleConerRoot = corner;
    SceneObject* exampleButton = Node("ExampleImageButton", &corner->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                      {kExampleCard, kExampleCard});
    exampleButton->AddComponent<easel::CanvasGroup>();
    view->_exampleImageButton = exampleButton->AddComponent<easel::Button>();
    Card(exampleButton, static_cast<int>(kExampleCard), static_cast<int>(kExampleCard), 30, true);
    // A RawImage, because it shows the example camera's render texture, which MainScene's BuildHud
    // sets on it, and not a sprite.
    auto* picture = Node("ExampleImage", &exampleButton->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                         {kExamplePicture, kExamplePicture})
                        ->AddComponent<easel::RawImage>();
    // Taps pass through the picture to the card under it, which carries the button.
    picture->setRaycastTarget(false);
    view->_exampleImage = picture;
    ImageNode("ZoomBadge", &exampleButton->transform(),
              {kExampleCard * 0.5f - 14.f, -kExampleCard * 0.5f + 14.f}, {60.f, 60.f},
              pellimor::services::HouseAdArt::Circle(60), kCard);
    ImageNode("Zoom", &exampleButton->transform(), {kExampleCard * 0.5f - 14.f, -kExampleCard * 0.5f + 14.f},
              {40.f, 40.f}, MagnifierIcon(), kInk);

    // Stretched over the canvas and made after the other controls, so while it's shown a tap
    // beside the example closes it and doesn't reach the buttons below.
    SceneObject* close = easel::CreateUIObject("CloseExampleButton", canvas);
    close->rectTransform()->StretchToParent();
    AddImage(close, Sprite{}, kDim, true);
    view->_closeExampleButton = close->AddComponent<easel::Button>();
    // Only a picture at (270, 390) from the centre: it has no Button of its own, and closing
    // belongs to the backdrop's.
    SceneObject* closeBadge =
        Node("Close", &close->transform(), {0.5f, 0.5f},
             {kExampleCard * 1.f + 10.f, 120.f + kExampleCard * 1.f + 10.f}, {84.f, 84.f});
    AddImage(closeBadge, pellimor::services::HouseAdArt::Circle(84), kCard);
    ImageNode("X", &closeBadge->transform(), {0.f, 0.f}, {48.f, 48.f}, CloseIcon(), kInk);
    // Has no size, as only its position counts: the screen's centre, above the backdrop.
    view->_exampleImageRoot = Node("ExampleImageRoot", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});

    hud->SetActive(true);
    return hud;
}

}  // namespace

// [SECTION] Registration

void HudTemplate::Register() {
    // Must run before kPath is looked up; without it MainScene's BuildHud logs an error and leaves
    // the manager without a view.
    easel::Templates::Register(std::string(kPath), BuildHud);
}

// Finds the button by the name BuildHud gave it, so the two must share the constant. Callers have
// to check for null.
easel::Button* HudTemplate::ResetButton(const easel::SceneObject& hud) {
    return UiParts::FindButton(hud, kResetButtonName);
}

}  // namespace Corvane
