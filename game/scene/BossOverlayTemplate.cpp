// Index of this file:
// [SECTION] The look
// [SECTION] Pictures
// [SECTION] Canvas helpers
// [SECTION] The stage
// [SECTION] The canvas
// [SECTION] Registration

#include "game/scene/BossOverlayTemplate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardLoadWatcher.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizeSwitcher.h"
#include "game/rewards/BossLevelOverRayManager.h"
#include "game/scene/PuzzleTemplates.h"
#include "game/scene/SampledPicture.h"
#include "game/scene/SceneLayout.h"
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
using L = SceneLayout;
using Art = pellimor::services::HouseAdArt;
using UiParts::RoundedBoxDistance;

// [SECTION] The look

// Coral ribbon and button (the house-ad cards' call to action), their darker lips, a gold crown.
using UiParts::kCoral;
using UiParts::kCoralLip;
using UiParts::kGold;
constexpr Color kGoldLip{0.90f, 0.60f, 0.18f, 1.f};
using UiParts::kLabelShade;
constexpr Color kGrayOut{0.64f, 0.62f, 0.72f, 0.8f};
// The card: white rim, a pink-to-sky panel with soft pastel discs, a warm shine.
using UiParts::kPanelBottom;
using UiParts::kPanelTop;
constexpr Color kShineColor{1.f, 0.86f, 0.46f, 0.8f};
constexpr Color kCardShadow{0.10f, 0.06f, 0.20f, 0.35f};

// The stage sits a little above the screen's centre, so the buttons fit between it and the banner.
constexpr float kStageZ = 0.2f;
// In the item's plane (x right, y up), before kItemScale.
constexpr vec2 kCardSize{3.2f, 3.1f};
constexpr float kCardRim = 0.08f;
constexpr float kShineSize = 3.0f;
constexpr float kShineTurnSeconds = 24.f;
// Distances behind the item's face (its plane's +z points away from the camera).
constexpr float kCardShadowZ = 0.34f;
constexpr float kCardRimZ = 0.32f;
constexpr float kCardZ = 0.30f;
constexpr float kShineZ = 0.20f;
// The example layers lie where the level's tape lies on the item: a 1.2 square over the chest.
constexpr vec2 kPrintCentre{0.f, -0.12f};
constexpr float kPrintZ = -0.11f;
constexpr int kExampleLayers = 4;

// The canvas (1080 wide; 1920 to 2520 tall on 9:16 to 9:21), from its centre.
constexpr float kTitleY = 740.f;
constexpr float kPaintY = -540.f;
constexpr float kDeclineY = -712.f;
constexpr vec2 kRibbonSize{640.f, 140.f};
constexpr vec2 kPaintSize{600.f, 150.f};
constexpr vec2 kDeclineSize{440.f, 96.f};
constexpr float kLip = 12.f;
constexpr float kButtonShadow = 28.f;

// The words of the overlay, one object per language.
struct Words {
    const char* ja;
    const char* en;
    const char* cn;
};
constexpr Words kTitleWords{"ボスステージ", "BOSS LEVEL", "BOSS关卡"};
constexpr Words kPaintWords{"ペイントする", "Paint it!", "去涂色"};
constexpr Words kDeclineWords{"今回はスキップ", "No thanks", "这次跳过"};

// [SECTION] Pictures

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Even-odd inside test of a closed polygon.
bool InPolygon(vec2 p, const std::vector<vec2>& points) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const vec2 a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// The overlay's pictures: painted from a colour function of the point (pixels from the picture's centre, y
// up) when first drawn, once per name.
using Paint = SampledPicture::ColorAt;
std::shared_ptr<const easel::Texture> Picture(const std::string& name, int width, int height, Paint paint) {
    return SampledPicture::Make(name, width, height, std::move(paint));
}

Sprite AsSprite(std::shared_ptr<const easel::Texture> texture) {
    return SampledPicture::AsSprite(std::move(texture));
}

// A white shape for tinting from an inside test.
Sprite Shape(const std::string& name, int width, int height, std::function<bool(vec2)> inside) {
    return AsSprite(Picture(name, width, height, [inside = std::move(inside)](vec2 p) {
        return inside(p) ? Color::white() : Color(1.f, 1.f, 1.f, 0.f);
    }));
}

// A pill face in `face` on its darker lip (the face `kLip` pixels higher), over a soft shadow that takes
// `margin` pixels around them.
Sprite LippedPill(const std::string& name, vec2 size, const Color& face, const Color& lip, float margin) {
    const int w = static_cast<int>(size.x + 2.f * margin), h = static_cast<int>(size.y + kLip + 2.f * margin);
    const vec2 half = size * 0.5f;
    const float r = half.y;
    return AsSprite(Picture(name, w, h, [=](vec2 p) {
        if (RoundedBoxDistance(p - vec2(0.f, kLip * 0.5f), half, r) <= 0.f) {
            // A faint gloss across the face's upper half.
            const float gloss = p.y > kLip * 0.5f + half.y * 0.25f ? 0.05f : 0.f;
            return Color(std::min(face.r + gloss, 1.f), std::min(face.g + gloss, 1.f),
                         std::min(face.b + gloss, 1.f), 1.f);
        }
        if (RoundedBoxDistance(p + vec2(0.f, kLip * 0.5f), half, r) <= 0.f) return lip;
        const float d = RoundedBoxDistance(p + vec2(0.f, kLip * 0.5f + 8.f), half, r);
        const float shadow = 1.f - Smooth(0.f, margin, d);
        return Color(kCardShadow.r, kCardShadow.g, kCardShadow.b, kCardShadow.a * shadow * shadow);
    }));
}

// The same pill and lip as one white silhouette (the grey-out cover).
Sprite PillSilhouette(const std::string& name, vec2 size) {
    const vec2 half = size * 0.5f;
    return Shape(name, static_cast<int>(size.x), static_cast<int>(size.y + kLip), [=](vec2 p) {
        return RoundedBoxDistance(p - vec2(0.f, kLip * 0.5f), half, half.y) <= 0.f ||
               RoundedBoxDistance(p + vec2(0.f, kLip * 0.5f), half, half.y) <= 0.f;
    });
}

Sprite PillRing(const std::string& name, vec2 size, float stroke) {
    const vec2 half = size * 0.5f;
    return Shape(name, static_cast<int>(size.x), static_cast<int>(size.y), [=](vec2 p) {
        const float d = RoundedBoxDistance(p, half - vec2(1.f), half.y - 1.f);
        return d <= 0.f && d >= -stroke;
    });
}

Sprite Crown() {
    return Shape("BossOverlay/Crown", 150, 110, [](vec2 p) {
        static const std::vector<vec2> body{{-62.f, -44.f}, {62.f, -44.f}, {70.f, 30.f}, {34.f, 2.f},
                                            {0.f, 40.f},    {-34.f, 2.f},  {-70.f, 30.f}};
        if (InPolygon(p, body)) return true;
        for (const vec2 tip : {vec2(-70.f, 36.f), vec2(0.f, 46.f), vec2(70.f, 36.f)})
            if (glm::length(p - tip) <= 9.f) return true;
        return RoundedBoxDistance(p - vec2(0.f, -48.f), vec2(64.f, 7.f), 5.f) <= 0.f;
    });
}

// The crown's jewels and band, drawn over it in the lip colour.
Sprite CrownTrim() {
    return Shape("BossOverlay/CrownTrim", 150, 110, [](vec2 p) {
        if (RoundedBoxDistance(p - vec2(0.f, -30.f), vec2(60.f, 5.f), 4.f) <= 0.f) return true;
        for (const float x : {-34.f, 0.f, 34.f})
            if (glm::length(p - vec2(x, -12.f)) <= 8.f) return true;
        return false;
    });
}

Sprite PlayMark() {
    return Shape("BossOverlay/Play", 40, 40, [](vec2 p) {
        return InPolygon(p, {{-9.f, -12.f}, {14.f, 0.f}, {-9.f, 12.f}});
    });
}

// A three-quarter ring with round ends, for the spinner.
Sprite Spinner() {
    return Shape("BossOverlay/Spinner", 72, 72, [](vec2 p) {
        constexpr float kRadius = 26.f, kHalfWidth = 6.f;
        const float angle = std::atan2(p.y, p.x);  // -pi..pi; the gap spans (-pi/2, 0)
        const bool onArc = !(angle > -glm::half_pi<float>() && angle < 0.f);
        if (onArc && std::abs(glm::length(p) - kRadius) <= kHalfWidth) return true;
        for (const vec2 end : {vec2(0.f, -kRadius), vec2(kRadius, 0.f)})
            if (glm::length(p - end) <= kHalfWidth) return true;
        return false;
    });
}

// The card's panel: a pink-to-sky wash with soft pastel discs and a few sparkles, in rounded corners.
std::shared_ptr<const easel::Texture> PanelArt() {
    constexpr int kW = 560, kH = 540;
    return Picture("BossOverlay/Panel", kW, kH, [](vec2 p) {
        // The decoration is laid out on a 480-wide panel.
        const vec2 q = p * (480.f / static_cast<float>(kW));
        const float t = Smooth(-kH * 0.5f, kH * 0.5f, p.y);
        Color c{kPanelBottom.r + (kPanelTop.r - kPanelBottom.r) * t,
                kPanelBottom.g + (kPanelTop.g - kPanelBottom.g) * t,
                kPanelBottom.b + (kPanelTop.b - kPanelBottom.b) * t, 1.f};
        struct Disc {
            vec2 at;
            float radius;
            Color color;
        };
        static const Disc discs[] = {
            {{-150.f, 120.f}, 78.f, {1.f, 0.86f, 0.72f, 0.75f}},   // peach
            {{160.f, 150.f}, 48.f, {0.74f, 0.90f, 0.84f, 0.8f}},   // mint
            {{150.f, -120.f}, 96.f, {0.78f, 0.86f, 1.f, 0.85f}},   // sky
            {{-160.f, -150.f}, 56.f, {0.86f, 0.82f, 1.f, 0.8f}},   // lavender
            {{-200.f, 10.f}, 9.f, {1.f, 0.56f, 0.62f, 0.9f}},      // coral dot
            {{205.f, 20.f}, 7.f, {1.f, 0.80f, 0.36f, 0.9f}},       // sunflower dot
            {{-120.f, -195.f}, 6.f, {0.66f, 0.56f, 0.98f, 0.9f}},  // lavender dot
        };
        for (const Disc& d : discs)
            if (glm::length(q - d.at) <= d.radius) {
                const float a = d.color.a;
                c = {c.r + (d.color.r - c.r) * a, c.g + (d.color.g - c.g) * a, c.b + (d.color.b - c.b) * a,
                     1.f};
            }
        // White diamonds.
        for (const vec2 at :
             {vec2(-90.f, 190.f), vec2(100.f, 200.f), vec2(-205.f, -80.f), vec2(200.f, -205.f)})
            if (std::abs(q.x - at.x) + std::abs(q.y - at.y) <= 11.f) c = Color::white();
        if (RoundedBoxDistance(p, vec2(kW, kH) * 0.5f, 40.f) > 0.f) c.a = 0.f;
        return c;
    });
}

// Rays turning behind the item, fading out towards their ends.
std::shared_ptr<const easel::Texture> ShineArt() {
    constexpr int kSize = 256;
    return Picture("BossOverlay/Shine", kSize, kSize, [](vec2 p) {
        constexpr int kRays = 12;
        const float r = glm::length(p) / (kSize * 0.5f);
        const float angle = std::atan2(p.y, p.x);
        const float ray = Smooth(0.35f, 0.55f, std::cos(angle * kRays) * 0.5f + 0.5f);
        const float fade = std::pow(std::clamp(1.f - r, 0.f, 1.f), 0.8f);
        const float glow = 0.35f * std::pow(std::clamp(1.f - r * 1.6f, 0.f, 1.f), 2.f);
        return Color(1.f, 1.f, 1.f, std::clamp(ray * fade * 0.9f + glow, 0.f, 1.f));
    });
}

// The pictures as the overlay uses them, each of one size.
constexpr vec2 kCardShadowSize = kCardSize + vec2(0.5f);

Sprite CardShadowArt() {
    return Art::SoftShadow(static_cast<int>(kCardShadowSize.x * 100.f),
                           static_cast<int>(kCardShadowSize.y * 100.f));
}

Sprite CardRimArt() {
    return Art::RoundedRect(static_cast<int>(kCardSize.x * 200.f), static_cast<int>(kCardSize.y * 200.f), 52);
}

Sprite RibbonArt() {
    return LippedPill("BossOverlay/Ribbon", kRibbonSize, kCoral, kCoralLip, kButtonShadow);
}

Sprite PaintFaceArt() {
    return LippedPill("BossOverlay/PaintFace", kPaintSize, kCoral, kCoralLip, kButtonShadow);
}

Sprite PaintGrayArt() {
    return PillSilhouette("BossOverlay/PaintGray", kPaintSize);
}

Sprite DeclineRingArt() {
    return PillRing("BossOverlay/DeclineRing", kDeclineSize, 4.f);
}

Sprite BadgeArt() {
    return Art::Circle(84);
}

// Every picture of the overlay, largest first.
std::vector<std::shared_ptr<const easel::Texture>> AllPictures() {
    return {PanelArt(),          CardRimArt().texture,     CardShadowArt().texture,
            RibbonArt().texture, PaintFaceArt().texture,   PaintGrayArt().texture,
            ShineArt(),          DeclineRingArt().texture, Crown().texture,
            CrownTrim().texture, BadgeArt().texture,       Spinner().texture,
            PlayMark().texture};
}

// [SECTION] Canvas helpers

// Fits the overlay's canvas over the screen: a canvas inside a template of the play area's world is not a
// scene root, which the engine's own fitting keeps for root canvases.
class OverlayCanvasFit : public easel::Component {
public:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit() {
        auto* canvas = GetComponent<easel::Canvas>();
        easel::RectTransform* rect = gameObject().rectTransform();
        const int w = easel::Screen::width(), h = easel::Screen::height();
        if (!canvas || !rect || w <= 0 || h <= 0) return;
        if (const auto* scaler = GetComponent<easel::CanvasScaler>())
            canvas->setScaleFactor(scaler->ScaleFor(w, h));
        const float s = canvas->scaleFactor();
        rect->setAnchorMin({0.5f, 0.5f});
        rect->setAnchorMax({0.5f, 0.5f});
        rect->setPivot({0.5f, 0.5f});
        rect->setSizeDelta({static_cast<float>(w) / s, static_cast<float>(h) / s});
        rect->setLocalScale(vec3(s));
        rect->setPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.f});
    }
};

// Keeps a canvas group's alpha at a graphic's alpha, so a label made of several texts fades with the
// button it sits on.
class GraphicAlphaLink : public easel::Component {
public:
    easel::Ref<easel::Graphic> _source;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply() {
        auto* group = GetComponent<easel::CanvasGroup>();
        if (group && _source) group->setAlpha(_source->alpha());
    }
};

// [SECTION] The stage

// A flat picture in the item's plane, blended over what lies behind it.
easel::MeshRenderer* Flat(const char* name, easel::Transform* parent, vec3 position, vec2 size,
                          std::shared_ptr<const easel::Texture> texture, const Color& color) {
    SceneObject* o = SceneParts::Node(name, parent, position);
    auto material = std::make_shared<easel::Material>("Unlit/Faded", fmt::format("BossOverlay/{}", name));
    material->SetTexture("MainTexture", std::move(texture));
    material->setColor(color);
    return SceneParts::AddMesh(o, easel::MeshFactory::Quad(size.x, size.y), std::move(material));
}

// The card, its shine and the example layers under the item's parent; the skin model joins them on Play.
void BuildStage(SceneObject* root, BossLevelOverRayManager* manager) {
    SceneObject* stage = SceneParts::Node("Stage", &root->transform(), {0.f, 0.f, kStageZ});
    SceneObject* offset = SceneParts::Node("TshirtOffset", &stage->transform(), vec3(0.f), L::kFlatEuler);
    offset->transform().setLocalScale(vec3(BossOverlayTemplate::kItemScale));
    offset->transform().setPosition(BossLevelOverRayManager::kItemParked);
    easel::Transform* item = &offset->transform();
    manager->_TshirtOffset = offset;

    Flat("CardShadow", item, {0.05f, -0.12f, kCardShadowZ}, kCardShadowSize, CardShadowArt().texture,
         kCardShadow);
    Flat("CardRim", item, {0.f, 0.f, kCardRimZ}, kCardSize, CardRimArt().texture, Color::white());
    Flat("Card", item, {0.f, 0.f, kCardZ}, kCardSize - vec2(2.f * kCardRim), PanelArt(), Color::white());
    easel::MeshRenderer* shine =
        Flat("Shine", item, {0.f, 0.1f, kShineZ}, vec2(kShineSize), ShineArt(), kShineColor);
    // One slow turn after another for the overlay's life.
    UiParts::TurnForever(shine->transform(), kShineTurnSeconds, -360.f);

    const float side = L::kTapeSize * L::kOnItemScale;
    for (int i = 0; i < kExampleLayers; ++i) {
        SceneObject* layer =
            SceneParts::Node(fmt::format("Layer{}", i + 1).c_str(), item,
                             {kPrintCentre.x, kPrintCentre.y, kPrintZ - 0.001f * static_cast<float>(i)});
        manager->_exampleRenderers.push_back(SceneParts::AddMesh(layer, easel::MeshFactory::Quad(side, side),
                                                                 PuzzleTemplates::PaintMaterial(false)));
        layer->SetActive(false);
    }
}

// [SECTION] The canvas

using UiParts::ImageNode;
using UiParts::Node;

struct Labels {
    SceneObject* ja;
    SceneObject* en;
    SceneObject* cn;
};

// One text per language under `parent`, each in its language's bold face; the switcher shows one.
Labels AddLabels(easel::Transform* parent, vec2 position, vec2 size, int fontSize, const Words& words,
                 const Color& color, const Color& shade) {
    using Localization = Varnek::Localization::LocalizationManager;
    auto add = [&](const char* language, const char* text, const char* font) {
        easel::Text* label = UiParts::TextNode(language, parent, position, size, fontSize, text);
        label->setFont(Localization::GetFontFilePath(font));
        label->setColor(color);
        if (shade.a > 0.f) {
            auto* outline = label->gameObject().AddComponent<easel::Outline>();
            outline->setEffectColor(shade);
            outline->effectDistance = {0.f, -4.f};
        }
        return &label->gameObject();
    };
    return {add("ja", words.ja, "NotoSansCJKjp-Bold"), add("en", words.en, "NotoSansCJKjp-Bold"),
            add("cn", words.cn, "NotoSansCJKsc-Bold")};
}

void Switch(LocalizeSwitcher* switcher, const Labels& labels) {
    switcher->_JPactiveObjects.emplace_back(labels.ja);
    switcher->_ENactiveObjects.emplace_back(labels.en);
    switcher->_CNactiveObjects.emplace_back(labels.cn);
}

void BuildTitle(easel::Transform* canvas, LocalizeSwitcher* switcher, BossLevelOverRayManager* manager) {
    const vec2 size{kRibbonSize.x + 60.f, kRibbonSize.y + 120.f};
    SceneObject* root = Node("TitleRoot", canvas, {0.5f, 0.5f}, {0.f, kTitleY}, size);
    SceneObject* title = Node("Title", &root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, size);
    easel::Transform* t = &title->transform();
    ImageNode("Ribbon", t, {0.f, -kLip * 0.5f},
              kRibbonSize + vec2(2.f * kButtonShadow, kLip + 2.f * kButtonShadow), RibbonArt(),
              Color::white());
    ImageNode("CrownLip", t, {0.f, 101.f}, {150.f, 110.f}, Crown(), kGoldLip);
    ImageNode("Crown", t, {0.f, 106.f}, {150.f, 110.f}, Crown(), kGold);
    ImageNode("CrownTrim", t, {0.f, 106.f}, {150.f, 110.f}, CrownTrim(), kGoldLip);
    Switch(switcher, AddLabels(t, {0.f, 2.f}, kRibbonSize - vec2(40.f, 20.f), 76, kTitleWords, Color::white(),
                               kLabelShade));
    title->transform().setLocalPosition({BossLevelOverRayManager::kTitleParkX, 0.f, 0.f});
    title->SetActive(false);
    manager->_titleLabel = title;
}

void BuildPaintButton(easel::Transform* canvas, LocalizeSwitcher* switcher,
                      BossLevelOverRayManager* manager) {
    const vec2 drawn = kPaintSize + vec2(2.f * kButtonShadow, kLip + 2.f * kButtonShadow);
    SceneObject* root = Node("PaintRoot", canvas, {0.5f, 0.5f}, {0.f, kPaintY}, drawn);
    SceneObject* button = Node(BossOverlayTemplate::kPaintButtonName.data(), &root->transform(), {0.5f, 0.5f},
                               {0.f, 0.f}, drawn);
    easel::Transform* b = &button->transform();
    // The face on the button's own object: what raycasts hit, pops in and sinks when pressed.
    easel::Image* face = UiParts::AddImage(button, PaintFaceArt(), Color::white(), true);
    Switch(switcher, AddLabels(b, {-24.f, kLip * 0.5f + 2.f}, {440.f, 110.f}, 62, kPaintWords, Color::white(),
                               kLabelShade));

    // The rewarded-ad badge on the button's end, and the grey-out with its spinner while no ad is ready.
    SceneObject* badge = Node("AdBadge", b, {0.5f, 0.5f}, {222.f, kLip * 0.5f}, {84.f, 84.f});
    ImageNode("Disc", &badge->transform(), {0.f, 0.f}, {84.f, 84.f}, BadgeArt(), Color::white());
    ImageNode("Play", &badge->transform(), {3.f, 0.f}, {40.f, 40.f}, PlayMark(), kCoral);
    SceneObject* gray = Node("GrayOut", b, {0.5f, 0.5f}, {0.f, 0.f}, kPaintSize + vec2(0.f, kLip));
    UiParts::AddImage(gray, PaintGrayArt(), kGrayOut);
    SceneObject* loading = Node("Loading", b, {0.5f, 0.5f}, {222.f, kLip * 0.5f}, {72.f, 72.f});
    UiParts::AddImage(loading, Spinner(), Color::white());

    auto* click = button->AddComponent<easel::Button>();
    const easel::Ref<BossLevelOverRayManager> ref(manager);
    click->onClick.AddListener([ref] {
        if (ref) ref->OnClickClaim();
    });
    auto* press = button->AddComponent<Varnek::UI::ButtonPressAnimation>();
    press->_root = button->rectTransform();
    auto* watcher = root->AddComponent<RewardLoadWatcher>();
    watcher->_button = click;
    watcher->_grayOutTransform = &gray->transform();
    watcher->_loadImageTransform = &loading->transform();
    watcher->_ottherTransform = {&badge->transform()};
    button->SetActive(false);
    manager->_paintButton = face;
}

void BuildDeclineButton(easel::Transform* canvas, LocalizeSwitcher* switcher,
                        BossLevelOverRayManager* manager) {
    SceneObject* root = Node("DeclineRoot", canvas, {0.5f, 0.5f}, {0.f, kDeclineY}, kDeclineSize);
    SceneObject* button = Node(BossOverlayTemplate::kDeclineButtonName.data(), &root->transform(),
                               {0.5f, 0.5f}, {0.f, 0.f}, kDeclineSize);
    easel::Image* ring = UiParts::AddImage(button, DeclineRingArt(), Color::white(), false);
    SceneObject* label = Node("Label", &button->transform(), {0.5f, 0.5f}, {0.f, 0.f}, kDeclineSize);
    label->AddComponent<easel::CanvasGroup>()->blocksRaycasts = false;
    label->AddComponent<GraphicAlphaLink>()->_source = ring;
    Switch(switcher, AddLabels(&label->transform(), {0.f, 2.f}, kDeclineSize - vec2(40.f, 16.f), 42,
                               kDeclineWords, Color::white(), Color(0.f, 0.f, 0.f, 0.f)));

    auto* click = button->AddComponent<easel::Button>();
    const easel::Ref<BossLevelOverRayManager> ref(manager);
    click->onClick.AddListener([ref] {
        if (ref) ref->OnClickDecline();
    });
    auto* press = button->AddComponent<Varnek::UI::ButtonPressAnimation>();
    press->_root = button->rectTransform();
    button->SetActive(false);
    manager->_declineButton = ring;
}

void BuildCanvas(SceneObject* root, BossLevelOverRayManager* manager) {
    SceneObject* canvasObject = easel::CreateUIObject("Canvas", &root->transform());
    auto* canvas = canvasObject->AddComponent<easel::Canvas>();
    canvas->setSortingOrder(BossOverlayTemplate::kSortingOrder);
    canvasObject->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
    canvasObject->AddComponent<OverlayCanvasFit>();
    manager->_canvasGroup = canvasObject->AddComponent<easel::CanvasGroup>();
    easel::Transform* c = &canvasObject->transform();

    // Taps anywhere else stop here instead of reaching the level below.
    SceneObject* blocker = easel::CreateUIObject("Blocker", c);
    blocker->rectTransform()->StretchToParent();
    UiParts::AddImage(blocker, Sprite{}, Color::clear(), true);

    auto* switcher = canvasObject->AddComponent<LocalizeSwitcher>();
    BuildTitle(c, switcher, manager);
    BuildPaintButton(c, switcher, manager);
    BuildDeclineButton(c, switcher, manager);
}

SceneObject* BuildOverlay() {
    SceneObject* root = easel::CreateObject("BossStageOverRay");
    root->SetActive(false);
    auto* manager = root->AddComponent<BossLevelOverRayManager>();
    BuildStage(root, manager);
    BuildCanvas(root, manager);
    return root;
}

}  // namespace

// [SECTION] Registration

void BossOverlayTemplate::Register() {
    easel::Templates::Register(std::string(kPath), BuildOverlay);
}

bool BossOverlayTemplate::PaintNextPicture() {
    static std::size_t next = 0;
    const std::vector<std::shared_ptr<const easel::Texture>> pictures = AllPictures();
    if (next >= pictures.size()) return false;
    pictures[next++]->pixels();
    return next < pictures.size();
}

std::vector<std::shared_ptr<const easel::Texture>> BossOverlayTemplate::Pictures() {
    return AllPictures();
}

easel::Button* BossOverlayTemplate::PaintButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kPaintButtonName);
}

easel::Button* BossOverlayTemplate::DeclineButton(const SceneObject& overlay) {
    return UiParts::FindButton(overlay, kDeclineButtonName);
}

glm::vec2 BossOverlayTemplate::ScreenCentre(const easel::Graphic& graphic) {
    return UiParts::ScreenCentre(graphic.gameObject());
}

}  // namespace Corvane
