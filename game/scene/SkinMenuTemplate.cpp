// Index of this file:
// [SECTION] The look
// [SECTION] Pictures
// [SECTION] Slots
// [SECTION] The panel
// [SECTION] Registration and finders

#include "game/scene/SkinMenuTemplate.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardLoadWatcher.h"
#include "game/localization/LocalizeSwitcher.h"
#include "game/rewards/MenuButton.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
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
using UiParts::ImageNode;
using UiParts::Node;
using UiParts::RoundedBoxDistance;
using UiParts::SegmentDistance;
using UiParts::Words;

// [SECTION] The look

using UiParts::kCoral;
using UiParts::kCoralLip;
// The render test repeats the values of kMint and kLavender and allows 0.08 of difference per
// channel, so a bigger change to either colour needs the same change there.
constexpr Color kMint{0.30f, 0.78f, 0.62f, 1.f};
constexpr Color kLavender{0.72f, 0.66f, 0.96f, 1.f};
constexpr Color kWellTop{1.f, 0.92f, 0.95f, 1.f};
constexpr Color kWellBottom{0.88f, 0.91f, 1.f, 1.f};
constexpr Color kSlotFace{1.f, 1.f, 1.f, 1.f};
constexpr Color kSlotShadow{0.25f, 0.18f, 0.36f, 0.20f};
constexpr Color kPlaceholderFace{0.95f, 0.93f, 1.f, 1.f};
constexpr Color kPlaceholderInk{0.70f, 0.64f, 0.90f, 1.f};
constexpr Color kLockVeil{1.f, 1.f, 1.f, 0.55f};
constexpr Color kGrayOut{0.64f, 0.62f, 0.72f, 0.75f};
// How far a pressed slot or round button sinks.
constexpr float kPressY = -10.f;
constexpr Color kShineColor{1.f, 0.84f, 0.42f, 0.85f};
constexpr Color kHintInk{0.45f, 0.40f, 0.60f, 1.f};
using UiParts::kLabelShade;
constexpr Color kToggleFace{0.95f, 0.93f, 1.f, 1.f};

// The canvas is 1080 wide; positions from its centre.
constexpr vec2 kPanelSize{920.f, 1480.f};
constexpr float kPanelY = 40.f;
// 40 + 740 - 20 = 760. The ribbon is 130 high, so it spans 695 to 825 and straddles the panel's
// top edge at 780.
constexpr float kTitleY = kPanelY + kPanelSize.y * 0.5f - 20.f;
constexpr vec2 kRibbonSize{560.f, 130.f};
constexpr float kLip = 12.f;
constexpr float kSlot = 240.f;
constexpr float kGap = 34.f;
// 760 - 140 = 620, the top of the first row of slots. The well starts 40 higher, at 660, which
// still clears the ribbon's lip, whose lowest point is 683.
constexpr float kGridTop = kTitleY - 140.f;
constexpr float kIconSize = 170.f;
// 40 - 740 + 110 = -590, so the round button's top is at -530. Four rows of slots end their well
// at -482; a fifth row would run over this one.
constexpr float kBottomRowY = kPanelY - kPanelSize.y * 0.5f + 110.f;
constexpr float kRoundButton = 120.f;
constexpr float kShineSize = 400.f;
constexpr float kShineTurnSeconds = 20.f;

// Each Words lists Japanese, English and Chinese in that order; a new entry has to keep it.
constexpr Words kTitleWords{"きせかえ", "Skins", "换装"};
constexpr Words kUnlockWords{"動画で解放", "Watch to unlock", "看视频解锁"};
constexpr Words kVibrationWords{"バイブ", "Vibration", "振动"};

// [SECTION] Pictures

// Signed distances in pixels (negative inside), beside UiParts' boxes and strokes.
float Ring(vec2 p, vec2 centre, float radius, float width) {
    // The radius runs along the middle of the band, with half the width on each side: radius 19
    // and width 10 paint from 14 to 24.
    return std::abs(glm::length(p - centre) - radius) - width * 0.5f;
}

// A white shape (for tinting) where `field` is negative, painted when first drawn.
Sprite Shape(const std::string& name, int width, int height, std::function<float(vec2)> field) {
    // The field is moved into the painter, which may run long after this call returns, so the
    // lambdas given to Shape must capture by value. Only the field's sign is read: it need not be
    // a true distance and may jump.
    return SampledPicture::AsSprite(
        SampledPicture::Make("SkinMenu/" + name, width, height, [field = std::move(field)](vec2 p) {
            // Clear points keep white in their colour channels and drop only the alpha, so
            // blending across an edge brings in no dark fringe.
            return field(p) <= 0.f ? Color::white() : Color(1.f, 1.f, 1.f, 0.f);
        }));
}

Sprite Frame(const std::string& name, float size, float width, float radius) {
    const int s = static_cast<int>(size);
    return Shape(name, s, s, [=](vec2 p) {
        // The outline is drawn one pixel inside the picture, so that its edge is not cut by the
        // border.
        const float d = RoundedBoxDistance(p, vec2(size * 0.5f - 1.f), radius);
        // Keeps the band where d lies between -width and 0. With width 7, d = -3 gives max(-3, -4)
        // = -3 and is painted; d = -10 gives max(-10, 3) = 3 and stays clear.
        return std::max(d, -d - width);
    });
}

Sprite CheckMark() {
    return Shape("Check", 64, 64, [](vec2 p) {
        // Both strokes share the point (-5, -11), so their union has no gap at the elbow.
        return std::min(SegmentDistance(p, {-16.f, 1.f}, {-5.f, -11.f}, 10.f),
                        SegmentDistance(p, {-5.f, -11.f}, {17.f, 13.f}, 10.f));
    });
}

Sprite Padlock() {
    return Shape("Lock", 96, 96, [](vec2 p) {
        // The body spans y -38 to 10. The shackle's legs run from 12 down to 2, so they overlap
        // the body and the two parts join.
        const float body = RoundedBoxDistance(p - vec2(0.f, -14.f), {30.f, 24.f}, 8.f);
        // The shackle: the upper half of a ring above the body.
        const float shackle = p.y > 10.f ? Ring(p, {0.f, 12.f}, 19.f, 10.f)
                                         : std::min(SegmentDistance(p, {-19.f, 12.f}, {-19.f, 2.f}, 10.f),
                                                    SegmentDistance(p, {19.f, 12.f}, {19.f, 2.f}, 10.f));
        const float keyhole = std::min(glm::length(p - vec2(0.f, -10.f)) - 6.f,
                                       RoundedBoxDistance(p - vec2(0.f, -20.f), {2.5f, 8.f}, 1.f));
        // The max with the negated keyhole cuts it out of the body: at (0, -10) the body gives -20
        // and the keyhole -6, so max(-20, 6) = 6 is clear. The shackle is joined after the cut and
        // stays whole.
        return std::min(std::max(body, -keyhole), shackle);
    });
}

Sprite PlayMark() {
    return Shape("Play", 40, 40, [](vec2 p) {
        const float d0 = glm::dot(p - vec2(-8.f, 0.f), vec2(-1.f, 0.f));
        const float d1 = glm::dot(p - vec2(12.f, 0.f), glm::normalize(vec2(1.f, 1.7f)));
        const float d2 = glm::dot(p - vec2(12.f, 0.f), glm::normalize(vec2(1.f, -1.7f)));
        // The largest of three half-plane distances is their intersection, a triangle with corners
        // near (-8, 11.8), (-8, -11.8) and (12, 0).
        return std::max({d0, d1, d2});
    });
}

// Three quarters of a ring with round ends.
Sprite Spinner() {
    return Shape("Spinner", 64, 64, [](vec2 p) {
        const float angle = std::atan2(p.y, p.x);
        // The lower right quarter is the opening. There only the two end caps count, discs of
        // radius 5, half the ring's width, centred on the ring's ends. The point (16, -16) is
        // about 17 from both centres, so it stays clear although it lies on the ring.
        if (angle > -glm::half_pi<float>() && angle < 0.f)
            return std::min(glm::length(p - vec2(0.f, -22.f)), glm::length(p - vec2(22.f, 0.f))) - 5.f;
        return Ring(p, vec2(0.f), 22.f, 10.f);
    });
}

Sprite Cross() {
    return Shape("Cross", 64, 64, [](vec2 p) {
        return std::min(SegmentDistance(p, {-15.f, -15.f}, {15.f, 15.f}, 10.f),
                        SegmentDistance(p, {-15.f, 15.f}, {15.f, -15.f}, 10.f));
    });
}

// A gift box with a bow; the ribbon shows as a gap down its middle.
Sprite Gift() {
    return Shape("Gift", 64, 64, [](vec2 p) {
        const float box = std::min(RoundedBoxDistance(p - vec2(0.f, -10.f), {18.f, 13.f}, 3.f),
                                   RoundedBoxDistance(p - vec2(0.f, 7.f), {22.f, 5.f}, 2.f));
        // Negative within 3 pixels of the middle, so the max below clears a strip 6 wide through
        // box and lid. The bow is added after that cut; otherwise the strip could cut into its
        // loops.
        const float ribbon = std::abs(p.x) - 3.f;
        const float bow = std::min(Ring(p, {-8.f, 19.f}, 6.f, 4.f), Ring(p, {8.f, 19.f}, 6.f, 4.f));
        return std::min(std::max(box, -ribbon), bow);
    });
}

// A phone with waves on both sides (vibration on), or with a slash across it (off).
float Phone(vec2 p) {
    const float d = RoundedBoxDistance(p, {17.f, 28.f}, 7.f);
    // The same band as in Frame, 6 pixels deep, which leaves the phone's screen clear.
    return std::max(d, -(d + 6.f));
}

Sprite VibrationOnIcon() {
    return Shape("VibrationOn", 96, 96, [](vec2 p) {
        float d = Phone(p);
        for (const float side : {-1.f, 1.f}) {
            // Mirroring x lets one arc test serve both sides. Each arc keeps |y| below 0.55 of its
            // radius, about 33 degrees up and down: 16.5 pixels for radius 30. The outer one ends
            // at 44.5, inside the picture's half width of 48.
            const vec2 q{p.x * side, p.y};
            for (const float r : {30.f, 42.f})
                if (std::abs(q.y) < r * 0.55f && q.x > 0.f) d = std::min(d, Ring(q, vec2(0.f), r, 5.f));
        }
        return d;
    });
}

Sprite VibrationOffIcon() {
    return Shape("VibrationOff", 96, 96, [](vec2 p) {
        const float slash = SegmentDistance(p, {-30.f, -32.f}, {30.f, 32.f}, 7.f);
        // A gap around the slash keeps it readable over the phone.
        return std::min(std::max(Phone(p), -(slash - 5.f)), slash);
    });
}

// A face of `size` on its darker lip, `kLip` lower.
void LippedPill(easel::Transform* parent, vec2 size, const Color& face, const Color& lip) {
    // A corner radius of half the height makes the ends full half circles. The lip is added first
    // so that the face covers all but its lowest 12 units.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    ImageNode("Lip", parent, {0.f, -kLip}, size, Art::RoundedRect(w, h, h / 2), lip);
    ImageNode("Face", parent, {0.f, 0.f}, size, Art::RoundedRect(w, h, h / 2), face);
}

// [SECTION] Slots

vec2 SlotPosition(int id, int count) {
    const int columns = SkinMenuTemplate::kColumns;
    const int row = id / columns, column = id % columns;
    // A short last row is centred by its own length. With 7 slots, id 6 is alone in row 2: inRow =
    // min(3, 7 - 6) = 1, so x = 0 and y = 620 - 120 - 548 = -48. Expects 0 <= id < count.
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (kSlot + kGap);
    const float y = kGridTop - kSlot * 0.5f - static_cast<float>(row) * (kSlot + kGap);
    return {x, y};
}

// The four marks of a slot, drawn in this order over its face: owned frame, worn frame with the shine and
// the check, then the icon, then the lock's veil, badge and hint, then the placeholder (a "?" and a gift).
MenuButton* BuildSlot(easel::Transform* parent, int id, int count, LocalizeSwitcher& switcher) {
    const int s = static_cast<int>(kSlot);
    SceneObject* root = Node(fmt::format("SlotRoot{}", id).c_str(), parent, {0.5f, 0.5f},
                             SlotPosition(id, count), {kSlot, kSlot});
    // The shadow belongs to the root and not to the slot, so it stays in place when the slot sinks
    // under a press.
    ImageNode("Shadow", &root->transform(), {0.f, -10.f}, vec2(kSlot + 30.f), Art::SoftShadow(s + 30, s + 30),
              kSlotShadow);
    // SkinMenuTemplate::SlotButton looks this name up, so the two formats must stay the same. The
    // root's name differs so that it is not taken for the button.
    SceneObject* slot =
        Node(fmt::format("Slot{}", id).c_str(), &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    easel::Transform* t = &slot->transform();
    UiParts::AddImage(slot, Art::RoundedRect(s, s, 40), kSlotFace, true);
    auto* button = slot->AddComponent<MenuButton>();
    button->_button = slot->AddComponent<easel::Button>();
    UiParts::PressLook(slot, kPressY);

    // None of the state objects is switched off while building. Their pointers go into the
    // MenuButton's fields, through which the slot's look is chosen later.
    SceneObject* owned = Node("NotSelect", t, {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    ImageNode("Frame", &owned->transform(), {0.f, 0.f}, {kSlot, kSlot}, Frame("OwnedFrame", kSlot, 7.f, 40.f),
              kLavender);
    button->_notSelect = owned;

    // The worn slot: rays turning behind its icon, a mint frame and a check badge on its corner.
    SceneObject* worn = Node("Select", t, {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    easel::Transform* w = &worn->transform();
    easel::Image* shine =
        ImageNode("Shine", w, {0.f, 0.f}, vec2(kSlot - 24.f), UiParts::RayShine(), kShineColor);
    UiParts::TurnForever(shine->transform(), kShineTurnSeconds, -360.f);
    // The render test samples the frames 114 units from the worn slot's centre and 117 from the
    // owned one's. The 12 unit band covers about 107 to 119 and the 7 unit band 112 to 119;
    // thinner frames could miss those points.
    ImageNode("Frame", w, {0.f, 0.f}, {kSlot, kSlot}, Frame("WornFrame", kSlot, 12.f, 40.f), kMint);
    // 120 - 14 = 106, so the 68 wide disc reaches 140, 20 past the slot's edge. The next slot
    // starts at 154, which leaves them 14 apart.
    const vec2 corner{kSlot * 0.5f - 14.f, kSlot * 0.5f - 14.f};
    ImageNode("CheckDisc", w, corner, {68.f, 68.f}, Art::Circle(68), kMint);
    ImageNode("Check", w, corner, {64.f, 64.f}, CheckMark(), Color::white());
    button->_select = worn;

    SceneObject* icon = Node("SkinIcon", t, {0.5f, 0.5f}, {0.f, 6.f}, vec2(kIconSize));
    button->_skinIcon = icon;
    // The image is made without a picture, since which skin it shows is not decided here;
    // _skinIconImage is the handle for setting it.
    button->_skinIconImage = UiParts::AddImage(icon, Sprite{}, Color::white());

    SceneObject* lock = Node("Lock", t, {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    easel::Transform* l = &lock->transform();
    // At 0.55 alpha the veil pales the icon without hiding it, which works because the lock is
    // created after the icon.
    ImageNode("Veil", l, {0.f, 0.f}, {kSlot, kSlot}, Art::RoundedRect(s, s, 40), kLockVeil);
    ImageNode("LockDisc", l, {0.f, 14.f}, {92.f, 92.f}, Art::Circle(92), UiParts::kInk);
    ImageNode("Padlock", l, {0.f, 14.f}, {72.f, 72.f}, Padlock(), Color::white());
    SceneObject* badge =
        Node("AdBadge", l, {0.5f, 0.5f}, {kSlot * 0.5f - 30.f, kSlot * 0.5f - 30.f}, {60.f, 60.f});
    ImageNode("Disc", &badge->transform(), {0.f, 0.f}, {60.f, 60.f}, Art::Circle(60), UiParts::kAdBadge);
    // The triangle's corners average to about 1.3 left of its picture's centre, so a shift of 2 to
    // the right makes it look centred in the disc.
    ImageNode("Play", &badge->transform(), {2.f, 0.f}, {32.f, 32.f}, PlayMark(), Color::white());
    SceneObject* hint = Node("Hint", l, {0.5f, 0.5f}, {0.f, -kSlot * 0.5f + 30.f}, {kSlot - 16.f, 40.f});
    UiParts::LanguageTexts(switcher, &hint->transform(), {0.f, 0.f}, {kSlot - 16.f, 40.f}, 26, kUnlockWords,
                           kHintInk);
    // While no rewarded ad is ready: the slot greys out and a spinner turns where the badge was.
    SceneObject* gray = Node("GrayOut", l, {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    UiParts::AddImage(gray, Art::RoundedRect(s, s, 40), kGrayOut);
    // Created after the gray cover so that it stays bright, while the padlock, badge and hint lie
    // beneath the cover. It shares the badge's centre, (90, 90).
    SceneObject* loading =
        Node("Loading", l, {0.5f, 0.5f}, {kSlot * 0.5f - 30.f, kSlot * 0.5f - 30.f}, {56.f, 56.f});
    UiParts::AddImage(loading, Spinner(), Color::white());
    auto* watcher = lock->AddComponent<RewardLoadWatcher>();
    watcher->_button = button->_button;
    watcher->_grayOutTransform = &gray->transform();
    watcher->_loadImageTransform = &loading->transform();
    // The badge is the one other part handed over. The padlock and hint are not, so they remain
    // under the gray cover.
    watcher->_ottherTransform = {&badge->transform()};
    button->_lock = lock;

    // Being the last child, with an opaque face of the full slot size, it hides whatever the icon
    // and lock beneath would show.
    SceneObject* placeholder = Node("NotShow", t, {0.5f, 0.5f}, {0.f, 0.f}, {kSlot, kSlot});
    ImageNode("Face", &placeholder->transform(), {0.f, 0.f}, {kSlot, kSlot}, Art::RoundedRect(s, s, 40),
              kPlaceholderFace);
    ImageNode("Frame", &placeholder->transform(), {0.f, 0.f}, {kSlot, kSlot},
              Frame("PlaceholderFrame", kSlot, 5.f, 40.f), kLavender);
    easel::Text* mark =
        UiParts::TextNode("Mark", &placeholder->transform(), {0.f, 6.f}, {kSlot, kSlot}, 120, "?");
    mark->setColor(kPlaceholderInk);
    ImageNode("Gift", &placeholder->transform(), {kSlot * 0.5f - 40.f, -kSlot * 0.5f + 40.f}, {48.f, 48.f},
              Gift(), kLavender);
    button->_notShow = placeholder;
    return button;
}

// [SECTION] The panel

easel::Button* RoundButton(const char* name, easel::Transform* parent, vec2 position, const Color& faceColor,
                           easel::Image** icon, Sprite iconSprite, const Color& iconColor) {
    const int s = static_cast<int>(kRoundButton);
    // The root gets a suffix so that a search for the plain name finds the object that carries the
    // Button.
    SceneObject* root =
        Node(fmt::format("{}Root", name).c_str(), parent, {0.5f, 0.5f}, position, vec2(kRoundButton));
    ImageNode("Shadow", &root->transform(), {0.f, -8.f}, vec2(kRoundButton + 28.f),
              Art::SoftShadow(s + 28, s + 28), kSlotShadow);
    SceneObject* button = Node(name, &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, vec2(kRoundButton));
    UiParts::AddImage(button, Art::Circle(s), faceColor, true);
    easel::Image* image = ImageNode("Icon", &button->transform(), {0.f, 0.f}, vec2(kRoundButton * 0.62f),
                                    std::move(iconSprite), iconColor);
    // Callers that never change the picture pass null, as the close button does; the vibration
    // switch needs the image in order to swap its sprite.
    if (icon) *icon = image;
    UiParts::PressLook(button, kPressY);
    return button->AddComponent<easel::Button>();
}

void BuildTitle(easel::Transform* canvas, LocalizeSwitcher& switcher) {
    SceneObject* title = Node("Title", canvas, {0.5f, 0.5f}, {0.f, kTitleY}, kRibbonSize);
    easel::Transform* t = &title->transform();
    easel::Image* shine =
        ImageNode("Shine", t, {0.f, 0.f}, vec2(kShineSize), UiParts::RayShine(), kShineColor);
    // 20 * 1.5 = 30 seconds a turn, slower than a slot's rays and, with the opposite sign, the
    // other way round. The rays are created before the pill so that they lie behind it; at 400
    // units they stand out 135 above and below the ribbon.
    UiParts::TurnForever(shine->transform(), kShineTurnSeconds * 1.5f, 360.f);
    LippedPill(t, kRibbonSize, kCoral, kCoralLip);
    for (easel::Text* text : UiParts::LanguageTexts(switcher, t, {0.f, 2.f}, kRibbonSize - vec2(40.f, 10.f),
                                                    72, kTitleWords, Color::white())) {
        // Each language has a text of its own, so the outline goes on all of them; otherwise it
        // would vanish when the language changes.
        auto* outline = text->gameObject().AddComponent<easel::Outline>();
        outline->setEffectColor(kLabelShade);
        outline->effectDistance = {0.f, -4.f};
    }
}

void BuildBottomRow(easel::Transform* canvas, LocalizeSwitcher& switcher, SkinMenuOverRayManager* manager) {
    // -460 + 60 + 60 = -340: the button's left edge lies 60 inside the panel's.
    const float left = -kPanelSize.x * 0.5f + 60.f + kRoundButton * 0.5f;
    easel::Image* icon = nullptr;
    manager->_vibrationButton =
        RoundButton(SkinMenuTemplate::kVibrationButtonName.data(), canvas, {left, kBottomRowY}, kToggleFace,
                    &icon, VibrationOnIcon(), UiParts::kInk);
    manager->_vibrationButtonImage = icon;
    // The order matters: index 0 is off and index 1 is on. The button starts with the on picture
    // until the manager sets it.
    manager->_vibrationIconSprites = {VibrationOffIcon(), VibrationOnIcon()};
    // The label starts just right of the switch.
    const vec2 size{300.f, 70.f};
    // Positions are centres, so half the label's width is added: -340 + 60 + 30 + 150 = -100,
    // which puts its left edge at -250, 30 from the button. Left alignment holds short words there
    // instead of in the middle of the 300 wide box.
    for (easel::Text* text : UiParts::LanguageTexts(
             switcher, canvas, {left + kRoundButton * 0.5f + 30.f + size.x * 0.5f, kBottomRowY}, size, 44,
             kVibrationWords, UiParts::kInk))
        text->setAlignment(easel::TextAnchor::MiddleLeft);
}

// Builds the whole menu and returns its root. Parts are created from back to front, because later
// siblings draw over earlier ones: dim, panel, well, title, slots, bottom row, close button. The
// manager and the language switcher come first, since the later steps fill in the manager's fields
// and give their texts to the switcher.
SceneObject* BuildMenu() {
    SceneObject* root = easel::CreateUIObject("SkinMenuOverRay");
    // Done before the components are added, so the menu is not active while the manager's
    // references are still unset.
    root->SetActive(false);
    root->AddComponent<easel::Canvas>()->setSortingOrder(SkinMenuTemplate::kSortingOrder);
    root->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    auto* manager = root->AddComponent<SkinMenuOverRayManager>();
    auto* switcher = root->AddComponent<LocalizeSwitcher>();
    easel::Transform* canvas = &root->transform();

    // Every tap that misses the panel stops here: the level below never sees it.
    SceneObject* dim = easel::CreateUIObject("Dim", canvas);
    dim->rectTransform()->StretchToParent();
    UiParts::AddImage(dim, Sprite{}, UiParts::kDim, true);

    SceneObject* panel = Node("Panel", canvas, {0.5f, 0.5f}, {0.f, kPanelY}, kPanelSize);
    UiParts::Card(panel, static_cast<int>(kPanelSize.x), static_cast<int>(kPanelSize.y), 56, true);
    // The slots lie in a pastel well, 40 pixels clear of them all round.
    const int count = static_cast<int>(Skin().GetIds().size());
    // Rounds up: 7 skins give (7 + 2) / 3 = 3 rows. With no skins one row is still counted, so the
    // well keeps the height of a single row.
    const int rows = std::max(1, (count + SkinMenuTemplate::kColumns - 1) / SkinMenuTemplate::kColumns);
    // The last gap is taken off and 40 added above and below: 3 rows give 3 * 274 - 34 + 80 = 868,
    // so the well runs from 660 down to -208.
    const vec2 well{kPanelSize.x - 60.f, static_cast<float>(rows) * (kSlot + kGap) - kGap + 80.f};
    ImageNode("Well", canvas, {0.f, kGridTop + 40.f - well.y * 0.5f}, well,
              Art::Gradient(static_cast<int>(well.x), static_cast<int>(well.y), 40, kWellTop, kWellBottom),
              Color::white());

    BuildTitle(canvas, *switcher);
    // Ids are positions from 0 to count - 1, not the values GetIds returns, and the buttons are
    // appended in that order, so their order in _buttons follows the slots.
    for (int id = 0; id < count; ++id)
        manager->_buttons.emplace_back(BuildSlot(canvas, id, count, *switcher));
    BuildBottomRow(canvas, *switcher, manager);

    // 460 - 20 = 440, so the button reaches 40 past the panel's side, to 500, within the canvas's
    // half width of 540. Its y comes to 760, level with the title.
    const float right = kPanelSize.x * 0.5f - 20.f;
    easel::Button* close =
        RoundButton(SkinMenuTemplate::kCloseButtonName.data(), canvas,
                    {right, kPanelY + kPanelSize.y * 0.5f - 20.f}, kCoral, nullptr, Cross(), Color::white());
    // The listener holds a Ref and tests it, so a click that comes after the manager is gone does
    // nothing. A raw pointer would dangle.
    close->onClick.AddListener([ref = easel::Ref<SkinMenuOverRayManager>(manager)] {
        if (ref) ref->OnClickClose();
    });
    return root;
}

}  // namespace

// [SECTION] Registration and finders

void SkinMenuTemplate::Register() {
    // The builder itself is handed over, not a finished menu, so the skins are counted when
    // BuildMenu runs.
    easel::Templates::Register(std::string(kPath), BuildMenu);
}

easel::Button* SkinMenuTemplate::CloseButton(const SceneObject& menu) {
    return UiParts::FindButton(menu, kCloseButtonName);
}

easel::Button* SkinMenuTemplate::VibrationButton(const SceneObject& menu) {
    return UiParts::FindButton(menu, kVibrationButtonName);
}

easel::Button* SkinMenuTemplate::SlotButton(const SceneObject& menu, int id) {
    // An id without a slot finds nothing: in a menu of 7 slots, id 7 asks for "Slot7" and gets
    // null, so callers must check.
    return UiParts::FindButton(menu, fmt::format("Slot{}", id));
}

}  // namespace Corvane
