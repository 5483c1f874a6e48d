/*
 * Builds the small UI pieces that templates are put together from, and finds them again in a built
 * tree. Images and labels start from a plain node with a rect, anchored at one point, and get
 * their component and look on top of it. Label fonts are chosen when a label is made, so
 * localization must be initialised first. The distance functions help to draw shapes, and the
 * lookups return null when nothing matches.
 */
#include "game/scene/UiParts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizeSwitcher.h"
#include "game/scene/SampledPicture.h"
#include "game/ui/ButtonPressAnimation.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane::UiParts {

using Localization = Varnek::Localization::LocalizationManager;

easel::SceneObject* Node(const char* name, easel::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    easel::SceneObject* o = easel::CreateUIObject(name, parent);
    o->rectTransform()->SetAnchorsAndSize(anchor, size);
    o->rectTransform()->setAnchoredPosition(position);
    return o;
}

easel::Image* AddImage(easel::SceneObject* o, easel::Sprite sprite, const easel::Color& color, bool raycast) {
    auto* image = o->AddComponent<easel::Image>();
    image->setSprite(std::move(sprite));
    image->setColor(color);
    image->setRaycastTarget(raycast);
    return image;
}

easel::Image* ImageNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                        easel::Sprite sprite, const easel::Color& color, bool raycast) {
    return AddImage(Node(name, parent, {0.5f, 0.5f}, position, size), std::move(sprite), color, raycast);
}

// Swaps the weight inside the current language's font name, so NotoSansCJKjp-Regular becomes
// NotoSansCJKjp-Bold. A name without "-Regular" is used as it is.
std::string BoldFont() {
    std::string name = Localization::currentFontFileName();
    if (const auto at = name.rfind("-Regular"); at != std::string::npos) name.replace(at, 8, "-Bold");
    return Localization::GetFontFilePath(name);
}

easel::Text* TextNode(const char* name, easel::Transform* parent, glm::vec2 position, glm::vec2 size,
                      int fontSize, const std::string& text) {
    auto* label = Node(name, parent, {0.5f, 0.5f}, position, size)->AddComponent<easel::Text>();
    label->setFont(BoldFont());
    label->setFontSize(fontSize);
    label->setAlignment(easel::TextAnchor::MiddleCenter);
    label->setColor(kInk);
    label->setText(text);
    label->setRaycastTarget(false);
    label->wrap = false;
    return label;
}

// Stacks three labels on the same spot and lists each one with the switcher under its language.
// Nothing is hidden here; which label shows is left to the switcher.
std::array<easel::Text*, 3> LanguageTexts(LocalizeSwitcher& switcher, easel::Transform* parent,
                                          glm::vec2 position, glm::vec2 size, int fontSize,
                                          const Words& words, const easel::Color& color) {
    const auto add = [&](const char* language, const char* text, const char* face) {
        easel::Text* label = TextNode(language, parent, position, size, fontSize, text);
        // Replaces the current language's face set by TextNode, since each label must keep the
        // glyphs of its own language whichever one is running.
        label->setFont(Localization::GetFontFilePath(face));
        label->setColor(color);
        return label;
    };
    const std::array<easel::Text*, 3> texts{add("ja", words.ja, "NotoSansCJKjp-Bold"),
                                            add("en", words.en, "NotoSansCJKjp-Bold"),
                                            add("cn", words.cn, "NotoSansCJKsc-Bold")};
    // The indices follow the array above: 0 is ja, 1 is en, 2 is cn. Reordering one without the
    // other would list labels under the wrong language.
    switcher._JPactiveObjects.emplace_back(&texts[0]->gameObject());
    switcher._ENactiveObjects.emplace_back(&texts[1]->gameObject());
    switcher._CNactiveObjects.emplace_back(&texts[2]->gameObject());
    return texts;
}

easel::Sprite RayShine() {
    constexpr int kSize = 256;
    constexpr int kRays = 12;
    return SampledPicture::AsSprite(SampledPicture::Make("UiParts/RayShine", kSize, kSize, [](glm::vec2 p) {
        const float r = glm::length(p) / (kSize * 0.5f);
        if (r >= 1.f) return easel::Color(1.f, 1.f, 1.f, 0.f);
        // The cosine peaks kRays times around the circle, one ray every 30 degrees. kRays must
        // stay whole, or a seam would show where atan2 jumps from pi to -pi.
        const float wave = std::cos(std::atan2(p.y, p.x) * kRays) * 0.5f + 0.5f;
        // Sharpens the wave into rays: below 0.4 it is fully clear, from about 0.73 fully opaque,
        // with a short soft edge between.
        const float ray = std::clamp((wave - 0.4f) * 3.f, 0.f, 1.f);
        const float glow = 0.45f * std::exp(-r * r * 10.f);
        // Rays fade to nothing at the rim, while the glow fills the middle: at the centre, the
        // gaps between rays still have alpha 0.45.
        return easel::Color(1.f, 1.f, 1.f, std::clamp(ray * std::pow(1.f - r, 1.2f) + glow, 0.f, 1.f));
    }));
}

// The shadow is created before the face so that it lies beneath it. Being 24 larger and 8 lower,
// its rect reaches 12 past the face at each side, 4 at the top and 20 at the bottom. The returned
// image is the face, a child of `o`.
easel::Image* Card(easel::SceneObject* o, int width, int height, int radius, bool raycast) {
    ImageNode("Shadow", &o->transform(), {0.f, -8.f},
              {static_cast<float>(width) + 24.f, static_cast<float>(height) + 24.f},
              pellimor::services::HouseAdArt::SoftShadow(width + 24, height + 24), kShadow);
    return AddImage(Node("Card", &o->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                         {static_cast<float>(width), static_cast<float>(height)}),
                    pellimor::services::HouseAdArt::RoundedRect(width, height, radius), kCard, raycast);
}

// Signed distance to the outline, negative inside. With half (10, 5) and r 2, the point (10, 0)
// gives q (2, -3) and distance 0, while the centre gives -5. r should not exceed the smaller half.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Signed distance to a thick line with round ends. From (0, 0) to (10, 0) with width 4, the point
// (13, 0) has t clamped from 1.3 to 1 and lies 3 - 2 = 1 outside. The ends must differ, since
// their squared distance is the divisor.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - a - ab * t) - width * 0.5f;
}

// Linear easing keeps the speed even across loops, and a multiple of 360 degrees makes each loop
// end where it began. The tween is not returned, so callers get no handle to stop it.
void TurnForever(easel::Transform& t, float seconds, float degrees) {
    // A template built without a frame loop (some tests) has nothing to drive a tween.
    if (easel::TweenManager::exists())
        easel::tween::DOLocalRotate(t, {0.f, 0.f, degrees}, seconds)
            .SetRelative(true)
            .SetEase(easel::Ease::Linear)
            .SetLoops(-1);
}

// The button must be a UI object, because its own rect becomes the root of the animation.
Varnek::UI::ButtonPressAnimation* PressLook(easel::SceneObject* button, float pressY) {
    auto* press = button->AddComponent<Varnek::UI::ButtonPressAnimation>();
    press->_root = button->rectTransform();
    press->_pressY = pressY;
    return press;
}

easel::SceneObject* FindInTree(const easel::SceneObject& root, std::string_view name, bool includeInactive) {
    const easel::SceneObject* found = nullptr;
    root.VisitTree(includeInactive, [&](const easel::SceneObject& o) {
        if (o.name() == name) found = &o;
        // Returning false once a match is held ends the search, so the first of several equal
        // names wins.
        return found == nullptr;
    });
    // The tree's objects belong to the scene, not to the caller's view of `root`.
    return const_cast<easel::SceneObject*>(found);
}

easel::Button* FindButton(const easel::SceneObject& root, std::string_view name) {
    for (easel::Button* button : root.GetComponentsInChildren<easel::Button>(true))
        if (button->gameObject().name() == name) return button;
    return nullptr;
}

// Averages two opposite corners, which gives the middle whatever the pivot or rotation: (100, 40)
// and (300, 120) give (200, 80). An object without a rect returns its world position unprojected.
glm::vec2 ScreenCentre(const easel::SceneObject& object) {
    const easel::RectTransform* rect = object.rectTransform();
    if (!rect) return glm::vec2(object.transform().position());
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const easel::Graphic* graphic = object.GetComponent<easel::Graphic>();
    const easel::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    // An overlay canvas already has its world units in screen pixels, so no camera is needed. The
    // canvas is reached through the object's own Graphic, so a rect without one also returns its
    // world centre.
    if (!canvas || canvas->drawsAsOverlay()) return glm::vec2(middle);
    // A canvas with no camera of its own is projected through the main camera.
    const easel::Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : easel::Camera::main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(middle)) : glm::vec2(middle);
}

}  // namespace Corvane::UiParts
