// Index of this file:
// [SECTION] The look
// [SECTION] Painted sprites
// [SECTION] The world part
// [SECTION] The canvas part
// [SECTION] Registration and finders

#include "game/scene/SurpriseOverlayTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardLoadWatcher.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/TextLocalizer.h"
#include "game/rewards/SurpriseOverRay.h"
#include "game/scene/SceneParts.h"
#include "game/scene/UiParts.h"
#include "game/ui/ButtonPressAnimation.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using easel::Sprite;
using glm::vec2;
using glm::vec3;
using Art = pellimor::services::HouseAdArt;
using Key = Varnek::Localization::LocalizationKey;
using Localization = Varnek::Localization::LocalizationManager;

// [SECTION] The look

constexpr Color kBackdropTop{0.99f, 0.86f, 0.91f, 1.f};
constexpr Color kBackdropBottom{0.83f, 0.86f, 1.f, 1.f};
constexpr Color kShineColor{1.f, 0.86f, 0.45f, 1.f};
constexpr Color kRibbon{1.f, 0.56f, 0.67f, 1.f};
constexpr Color kRibbonTail{0.93f, 0.44f, 0.57f, 1.f};
constexpr Color kRibbonInk{0.78f, 0.30f, 0.44f, 1.f};
constexpr Color kClaimFace{1.f, 0.37f, 0.48f, 1.f};
constexpr Color kClaimLip{0.82f, 0.24f, 0.37f, 1.f};
constexpr Color kGrayFace{0.74f, 0.72f, 0.79f, 1.f};
constexpr Color kGrayLip{0.60f, 0.58f, 0.66f, 1.f};
constexpr Color kAdYellow{1.f, 0.78f, 0.24f, 1.f};
constexpr Color kStampInk{1.f, 0.42f, 0.51f, 1.f};
constexpr Color kDeclineInk{0.45f, 0.42f, 0.56f, 1.f};
constexpr Color kCoinGold{1.f, 0.78f, 0.24f, 1.f};
constexpr Color kBoxPink{1.f, 0.62f, 0.72f, 1.f};
constexpr Color kBoxRibbon{1.f, 0.90f, 0.50f, 1.f};

// The camera looks along +z from the overlay's origin; the reward stands kItemDistance in front of it, where
// the view is always 2 × kHalfWidth wide (the canvas follows the screen's width too).
constexpr float kItemDistance = 8.f;
constexpr float kHalfWidth = 2.f;
constexpr float kItemY = 0.1f;
constexpr float kBackdropDistance = 30.f;
// The preview garment's middle (from its hem to the hanger's hook) sits on the reward root.
constexpr vec3 kItemOffset{0.f, -0.2f, 0.f};

// Canvas (1080 wide) positions from its centre.
constexpr vec2 kHeaderAt{0.f, 560.f};
constexpr vec2 kGetLabelAt{190.f, -250.f};
constexpr vec2 kClaimAt{0.f, -510.f};
constexpr vec2 kDeclineAt{0.f, -680.f};

// [SECTION] Painted sprites

// A white sprite of `size` pixels whose alpha is `coverage` at each point (centred pixel coordinates),
// made once per name and painted when first drawn (so the renderer may drop the pixels once uploaded and
// paint them again); one unit wide in the world.
Sprite PaintedSprite(const std::string& name, int size, std::function<float(vec2)> coverage) {
    static std::map<std::string, std::shared_ptr<const easel::Texture>> painted;
    auto& texture = painted[name];
    if (!texture) {
        texture = std::make_shared<easel::Texture>(
            name, size, size, easel::Texture::PixelSource([size, coverage = std::move(coverage)] {
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size) * 4, 255);
                const float half = static_cast<float>(size) * 0.5f;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const vec2 p{static_cast<float>(x) + 0.5f - half,
                                     static_cast<float>(y) + 0.5f - half};
                        const float a = std::clamp(coverage(p), 0.f, 1.f);
                        rgba[static_cast<std::size_t>(y * size + x) * 4 + 3] =
                            static_cast<std::uint8_t>(std::lround(a * 255.f));
                    }
                return rgba;
            }));
    }
    const float s = static_cast<float>(size);
    return Sprite{texture, {0.f, 0.f, s, s}, s, name};
}

// Twelve soft rays fading out from the middle.
Sprite ShineSprite() {
    return PaintedSprite("Surprise shine", 256, [](vec2 p) {
        const float r = glm::length(p) / 128.f;
        if (r >= 1.f) return 0.f;
        const float angle = std::atan2(p.y, p.x) * 6.f / 3.14159265f;  // twelve rays per turn
        const float ray = std::clamp((std::cos(angle * 3.14159265f) - 0.35f) * 2.2f, 0.f, 1.f);
        const float fade = std::pow(1.f - r, 1.4f);
        const float core = std::exp(-r * r * 18.f) * 0.8f;
        return std::max(ray * fade, core);
    });
}

// A round glow, brightest in the middle.
Sprite GlowSprite() {
    return PaintedSprite("Surprise glow", 128, [](vec2 p) {
        const float r = glm::length(p) / 64.f;
        return r >= 1.f ? 0.f : std::exp(-r * r * 4.f) * (1.f - r);
    });
}

// The loading ring of the greyed claim button: three quarters of a circle.
Sprite SpinnerSprite() {
    return PaintedSprite("Surprise spinner", 96, [](vec2 p) {
        const float ring = std::abs(glm::length(p) - 34.f) - 6.f;
        const float angle = std::atan2(p.y, p.x);
        if (angle > 0.f && angle < 1.5707963f) {
            const float capA = glm::length(p - vec2(34.f, 0.f)) - 6.f;
            const float capB = glm::length(p - vec2(0.f, 34.f)) - 6.f;
            return std::clamp(0.5f - std::min(capA, capB), 0.f, 1.f);
        }
        return std::clamp(0.5f - ring, 0.f, 1.f);
    });
}

// The triangle of the ad badge, pointing right.
Sprite PlaySprite() {
    return PaintedSprite("Surprise play", 48, [](vec2 p) {
        const vec2 corners[3] = {{-10.f, -13.f}, {15.f, 0.f}, {-10.f, 13.f}};
        const vec2 middle = (corners[0] + corners[1] + corners[2]) / 3.f;
        // The largest distance outside an edge (negative inside all three), with a one-pixel soft edge.
        float outside = -1e9f;
        for (int i = 0; i < 3; ++i) {
            const vec2 a = corners[i], b = corners[(i + 1) % 3];
            vec2 normal = glm::normalize(vec2(b.y - a.y, a.x - b.x));
            if (glm::dot(normal, middle - a) > 0.f) normal = -normal;
            outside = std::max(outside, glm::dot(p - a, normal));
        }
        return std::clamp(0.5f - outside, 0.f, 1.f);
    });
}

// The ends of the header ribbon: a folded tail with a notch.
Sprite RibbonTailSprite() {
    return PaintedSprite("Surprise ribbon tail", 128, [](vec2 p) {
        const float box = std::max(std::abs(p.x) - 56.f, std::abs(p.y) - 40.f);
        const float notch = (p.x + 64.f) - (40.f - std::abs(p.y)) * 0.6f;  // a V cut into the left end
        return std::clamp(0.5f - std::max(box, -notch), 0.f, 1.f);
    });
}

// [SECTION] The world part

// Keeps the view kHalfWidth × 2 wide at the reward's distance whatever the screen's aspect.
class OverlayCameraFit : public easel::Component {
public:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        auto* camera = GetComponent<easel::Camera>();
        if (!camera) return;
        const float aspect = std::max(camera->aspect(), 0.01f);
        camera->setFieldOfView(glm::degrees(2.f * std::atan(kHalfWidth / (kItemDistance * aspect))));
    }
};

SceneObject* WorldNode(const char* name, easel::Transform* parent, vec3 position) {
    SceneObject* o = SceneParts::Node(name, parent, position);
    o->setLayer(SurpriseOverlayTemplate::kLayer);
    return o;
}

easel::SpriteRenderer* SpriteNode(const char* name, easel::Transform* parent, vec3 position, vec2 size,
                                  Sprite sprite, const Color& color) {
    SceneObject* o = WorldNode(name, parent, position);
    // The sprite's own quad is its pixels / pixelsPerUnit; scaled to `size`.
    const vec2 native = vec2(sprite.rect.z, sprite.rect.w) / sprite.pixelsPerUnit;
    o->transform().setLocalScale({size.x / native.x, size.y / native.y, 1.f});
    auto* renderer = o->AddComponent<easel::SpriteRenderer>();
    renderer->setSprite(std::move(sprite));
    renderer->setColor(color);
    return renderer;
}

void MeshNode(const char* name, easel::Transform* parent, vec3 position, vec3 euler,
              std::shared_ptr<easel::Mesh> mesh, const Color& color) {
    SceneObject* o = WorldNode(name, parent, position);
    o->transform().setLocalEulerAngles(euler);
    SceneParts::AddMesh(o, std::move(mesh), SceneParts::ColorMaterial(color));
}

easel::Camera* BuildCamera(SceneObject* root) {
    SceneObject* o = WorldNode("OverlayCamera", &root->transform(), vec3(0.f));
    auto* camera = o->AddComponent<easel::Camera>();
    camera->setNearClipPlane(0.3f);
    camera->setFarClipPlane(kBackdropDistance + 10.f);
    camera->setDepth(20.f);
    camera->setCullingMask(1 << SurpriseOverlayTemplate::kLayer);
    // Over the game's picture: only depth is cleared.
    camera->setClearFlags(easel::CameraClearFlags::Depth);
    o->AddComponent<OverlayCameraFit>();
    return camera;
}

void BuildWorld(SceneObject* root, SurpriseOverRay& overlay) {
    easel::Transform* r = &root->transform();
    // Wide and tall enough for every portrait screen at its distance.
    overlay._background = SpriteNode("Background", r, {0.f, 0.f, kBackdropDistance}, {40.f, 80.f},
                                     Art::Gradient(32, 64, 0, kBackdropTop, kBackdropBottom), Color::white());

    SceneObject* anchor = WorldNode("RewardAnchor", r, {0.f, kItemY, kItemDistance});
    // Behind the garment even when it turns side-on.
    overlay._shine =
        SpriteNode("Shine", &anchor->transform(), {0.f, 0.f, 1.4f}, {5.6f, 5.6f}, ShineSprite(), kShineColor);
    SceneObject* rewardRoot = WorldNode("RewardRoot", &anchor->transform(), vec3(0.f));
    overlay._rewardRoot = &rewardRoot->transform();

    // The present box (the game does not use it): a pink box with a ribbon.
    SceneObject* box = WorldNode("PresentBox", &rewardRoot->transform(), vec3(0.f));
    MeshNode("Box", &box->transform(), vec3(0.f), vec3(0.f), easel::MeshFactory::Box({1.4f, 1.2f, 1.4f}),
             kBoxPink);
    MeshNode("RibbonV", &box->transform(), vec3(0.f), vec3(0.f),
             easel::MeshFactory::Box({0.3f, 1.22f, 1.42f}), kBoxRibbon);
    MeshNode("Lid", &box->transform(), {0.f, 0.7f, 0.f}, vec3(0.f),
             easel::MeshFactory::Box({1.55f, 0.3f, 1.55f}), kBoxPink);
    overlay._presentBox = &box->transform();

    SceneObject* opened = WorldNode("OpenedRoot", &rewardRoot->transform(), vec3(0.f));
    overlay._openedRoot = opened;
    SceneObject* itemRoot = WorldNode("ItemRoot", &opened->transform(), kItemOffset);
    overlay._itemRoot = &itemRoot->transform();
    SceneObject* coin = WorldNode("CoinReward", &opened->transform(), vec3(0.f));
    MeshNode("Coin", &coin->transform(), vec3(0.f), {90.f, 0.f, 0.f},
             easel::MeshFactory::Cylinder(0.8f, 0.16f, 40), kCoinGold);
    overlay._coinReward = &coin->transform();

    // In front of the garment.
    overlay._flash = SpriteNode("Flash", &anchor->transform(), {0.f, 0.f, -1.4f}, {5.f, 5.f}, GlowSprite(),
                                Color::white());
}

// [SECTION] The canvas part

using UiParts::ImageNode;
using UiParts::Node;

// A text of the template whose key the localizer applies when it starts (and which shows it at once).
easel::Text* LocalizedText(const char* name, easel::Transform* parent, vec2 position, vec2 size, int fontSize,
                           std::string_view key, const Color& color) {
    easel::Text* text = UiParts::TextNode(name, parent, position, size, fontSize, Localization::GetText(key));
    text->setColor(color);
    text->bold = true;
    auto* localizer = text->gameObject().AddComponent<Varnek::Localization::TextLocalizer>();
    localizer->_key = std::string(key);
    localizer->_text = text;
    return text;
}

void BuildHeader(easel::Transform* canvas, SurpriseOverRay& overlay) {
    SceneObject* root = Node("Headers", canvas, {0.5f, 0.5f}, kHeaderAt, {960.f, 200.f});
    overlay._headersRoot = root->AddComponent<easel::CanvasGroup>();
    overlay._headersRoot->blocksRaycasts = false;
    easel::Transform* t = &root->transform();
    ImageNode("Shadow", t, {0.f, -14.f}, {980.f, 190.f}, Art::SoftShadow(980, 190), UiParts::kShadow);
    ImageNode("TailLeft", t, {-440.f, -34.f}, {150.f, 110.f}, RibbonTailSprite(), kRibbonTail);
    easel::Image* right =
        ImageNode("TailRight", t, {440.f, -34.f}, {150.f, 110.f}, RibbonTailSprite(), kRibbonTail);
    right->transform().setLocalScale({-1.f, 1.f, 1.f});
    ImageNode("Ribbon", t, {0.f, 0.f}, {880.f, 150.f}, Art::RoundedRect(880, 150, 40), kRibbon);
    ImageNode("Gloss", t, {0.f, 42.f}, {800.f, 26.f}, Art::RoundedRect(800, 26, 13),
              Color(1.f, 1.f, 1.f, 0.28f));
    easel::Text* header = UiParts::TextNode("Header", t, {0.f, 2.f}, {840.f, 130.f}, 68, "");
    header->setColor(Color::white());
    auto* outline = header->gameObject().AddComponent<easel::Outline>();
    outline->setEffectColor(kRibbonInk);
    outline->effectDistance = {0.f, -5.f};
    overlay._headers.push_back(header);
}

void BuildGetLabel(easel::Transform* canvas, SurpriseOverRay& overlay) {
    SceneObject* root = Node("GetLabel", canvas, {0.5f, 0.5f}, kGetLabelAt, {600.f, 136.f});
    root->transform().setLocalEulerAngles({0.f, 0.f, 8.f});
    easel::Transform* t = &root->transform();
    ImageNode("Shadow", t, {0.f, -10.f}, {640.f, 170.f}, Art::SoftShadow(640, 170), UiParts::kShadow);
    ImageNode("Rim", t, {0.f, 0.f}, {600.f, 136.f}, Art::RoundedRect(600, 136, 68), kStampInk);
    ImageNode("Face", t, {0.f, 0.f}, {576.f, 112.f}, Art::RoundedRect(576, 112, 56), UiParts::kCard);
    LocalizedText("Text", t, {0.f, 0.f}, {560.f, 110.f}, 60, Key::surpriseRewardGetSkin, kStampInk);
    overlay._getLabel = root->rectTransform();
}

void BuildClaim(easel::Transform* canvas, SurpriseOverRay& overlay) {
    constexpr int kWidth = 600, kHeight = 150;
    SceneObject* root = Node("ClaimRoot", canvas, {0.5f, 0.5f}, kClaimAt, {kWidth, kHeight});
    // The button's own graphic is its soft shadow, so everything on it hides, pops and sinks together.
    easel::Image* shadow = ImageNode(SurpriseOverlayTemplate::kClaimButtonName.data(), &root->transform(),
                                     {0.f, 0.f}, {kWidth + 40.f, kHeight + 40.f},
                                     Art::SoftShadow(kWidth + 40, kHeight + 40), UiParts::kShadow, true);
    SceneObject* button = &shadow->gameObject();
    easel::Transform* t = &button->transform();
    ImageNode("Lip", t, {0.f, 12.f}, {kWidth, kHeight}, Art::RoundedRect(kWidth, kHeight, kHeight / 2),
              kClaimLip);
    ImageNode("Face", t, {0.f, 20.f}, {kWidth, kHeight - 14.f},
              Art::RoundedRect(kWidth, kHeight - 14, (kHeight - 14) / 2), kClaimFace);
    ImageNode("Gloss", t, {0.f, 58.f}, {kWidth - 90.f, 22.f}, Art::RoundedRect(kWidth - 90, 22, 11),
              Color(1.f, 1.f, 1.f, 0.3f));
    SceneObject* badge = Node("AdBadge", t, {0.5f, 0.5f}, {-212.f, 20.f}, {96.f, 72.f});
    UiParts::AddImage(badge, Art::RoundedRect(96, 72, 20), kAdYellow);
    ImageNode("Play", &badge->transform(), {3.f, 0.f}, {44.f, 44.f}, PlaySprite(), UiParts::kInk);
    easel::Text* text =
        LocalizedText("Text", t, {40.f, 20.f}, {420.f, 120.f}, 56, Key::surpriseRewardAccept, Color::white());
    // While no rewarded ad is ready: the button in greys with a turning ring.
    SceneObject* gray = Node("GrayOut", t, {0.5f, 0.5f}, {0.f, 0.f}, {kWidth, kHeight});
    ImageNode("Lip", &gray->transform(), {0.f, 12.f}, {kWidth, kHeight},
              Art::RoundedRect(kWidth, kHeight, kHeight / 2), kGrayLip);
    ImageNode("Face", &gray->transform(), {0.f, 20.f}, {kWidth, kHeight - 14.f},
              Art::RoundedRect(kWidth, kHeight - 14, (kHeight - 14) / 2), kGrayFace);
    easel::Image* spinner =
        ImageNode("Loading", t, {0.f, 20.f}, {84.f, 84.f}, SpinnerSprite(), Color::white());

    auto* clickable = button->AddComponent<easel::Button>();
    const easel::Ref<SurpriseOverRay> target = &overlay;
    clickable->onClick.AddListener([target] {
        if (target) target->OnClickClaim();
    });
    auto* press = button->AddComponent<Varnek::UI::ButtonPressAnimation>();
    press->_root = button->rectTransform();
    auto* watcher = button->AddComponent<RewardLoadWatcher>();
    watcher->_button = clickable;
    watcher->_grayOutTransform = &gray->transform();
    watcher->_loadImageTransform = &spinner->transform();
    watcher->_ottherTransform = {&badge->transform(), &text->transform()};
    watcher->SetState(false);
    overlay._claimButton = shadow;
}

void BuildDecline(easel::Transform* canvas, SurpriseOverRay& overlay) {
    SceneObject* root = Node("DeclineRoot", canvas, {0.5f, 0.5f}, kDeclineAt, {360.f, 80.f});
    easel::Text* text = LocalizedText(SurpriseOverlayTemplate::kDeclineButtonName.data(), &root->transform(),
                                      {0.f, 0.f}, {360.f, 80.f}, 40, Key::surpriseRewardRefuse, kDeclineInk);
    text->setRaycastTarget(true);
    SceneObject* button = &text->gameObject();
    auto* clickable = button->AddComponent<easel::Button>();
    const easel::Ref<SurpriseOverRay> target = &overlay;
    clickable->onClick.AddListener([target] {
        if (target) target->OnClickDecline();
    });
    auto* press = button->AddComponent<Varnek::UI::ButtonPressAnimation>();
    press->_root = button->rectTransform();
    press->_pressY = -8.f;
    overlay._declineButton = text;
}

void BuildCanvas(SceneObject* root, easel::Camera* camera, SurpriseOverRay& overlay) {
    SceneObject* o = easel::CreateUIObject("Canvas", &root->transform());
    o->setLayer(SurpriseOverlayTemplate::kLayer);
    auto* canvas = o->AddComponent<easel::Canvas>();
    canvas->renderMode = easel::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->setPlaneDistance(1.f);
    canvas->setSortingOrder(SurpriseOverlayTemplate::kSortingOrder);
    o->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    easel::Transform* t = &o->transform();

    // Takes every tap the buttons do not, so nothing reaches the game under the overlay.
    SceneObject* blocker = easel::CreateUIObject("Blocker", t);
    blocker->rectTransform()->StretchToParent();
    UiParts::AddImage(blocker, Sprite{}, Color(1.f, 1.f, 1.f, 0.f), true);

    BuildHeader(t, overlay);
    easel::Image* picture =
        ImageNode("RewardImage", t, {0.f, 40.f}, {400.f, 400.f}, Sprite{}, Color::white());
    overlay._rewardImage = picture;
    easel::Text* coins = UiParts::TextNode("CoinNumber", t, {0.f, -300.f}, {600.f, 120.f}, 88, "");
    coins->setColor(kCoinGold);
    coins->gameObject().AddComponent<easel::Outline>()->setEffectColor(Color::white());
    overlay._coinNumber = coins;
    BuildGetLabel(t, overlay);
    BuildClaim(t, overlay);
    BuildDecline(t, overlay);
}

SceneObject* BuildOverlay() {
    SceneObject* root = easel::CreateObject("RewardOverray");
    root->setLayer(SurpriseOverlayTemplate::kLayer);
    auto* overlay = root->AddComponent<SurpriseOverRay>();
    // The root stays at the origin (its camera canvas is placed in world units); the world part moves away.
    SceneObject* world = WorldNode("World", &root->transform(), SurpriseOverlayTemplate::kWorldCenter);
    easel::Camera* camera = BuildCamera(world);
    BuildWorld(world, *overlay);
    BuildCanvas(root, camera, *overlay);
    // Hidden until a showing: everything off, as Format leaves it.
    overlay->Format();
    return root;
}

}  // namespace

// [SECTION] Registration and finders

void SurpriseOverlayTemplate::Register() {
    if (easel::LayerMask::LayerToName(kLayer) != kLayerName)
        easel::LayerMask::SetLayerName(kLayer, std::string(kLayerName));
    easel::Templates::Register(std::string(kPath), BuildOverlay);
}

easel::Button* SurpriseOverlayTemplate::ClaimButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kClaimButtonName);
}

easel::Button* SurpriseOverlayTemplate::DeclineButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kDeclineButtonName);
}

glm::vec2 SurpriseOverlayTemplate::ScreenCentre(const easel::Graphic& graphic) {
    return UiParts::ScreenCentre(graphic.gameObject());
}

}  // namespace Corvane
