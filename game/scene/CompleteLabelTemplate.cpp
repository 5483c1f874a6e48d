/*
 * Builds a hidden ribbon label on a canvas of its own, holding one text object per language. The
 * word objects are put into the lists of a LocalizeSwitcher, which chooses among them once the
 * label is first activated. Build therefore works in a fixed order: canvas and ribbon, label off,
 * switcher and words, then a short on and off before the label is returned. The caller gets the
 * label rather than the canvas above it, and can show or scale it without touching the canvas
 * settings.
 */
#include "game/scene/CompleteLabelTemplate.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizeSwitcher.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {

using easel::Color;
using pellimor::services::HouseAdArt;
using Localization = Varnek::Localization::LocalizationManager;

namespace {

constexpr int kRibbonWidth = 720;
constexpr int kRibbonHeight = 190;

easel::SceneObject* Word(const char* name, easel::Transform* parent, const char* text, const char* font) {
    // The three words share this box, 720 by 170 and raised 6 units, so whichever one is shown
    // sits at the same place on the ribbon.
    easel::Text* word =
        UiParts::TextNode(name, parent, {0.f, 6.f}, {static_cast<float>(kRibbonWidth), 170.f}, 112, text);
    word->setFont(Localization::GetFontFilePath(font));
    word->setColor(Color::white());
    auto* outline = word->gameObject().AddComponent<easel::Outline>();
    outline->setEffectColor({0.80f, 0.30f, 0.48f, 0.9f});
    outline->effectDistance = {4.f, -4.f};
    return &word->gameObject();
}

}  // namespace

easel::SceneObject* CompleteLabelTemplate::Build() {
    easel::SceneObject* root = easel::CreateUIObject("CompleteLabelCanvas");
    root->AddComponent<easel::Canvas>()->setSortingOrder(kSortingOrder);
    root->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});

    // In the band above the garment, clear of the HUD's top row.
    easel::SceneObject* label =
        UiParts::Node("CompleteLabel", &root->transform(), {0.5f, 0.5f}, {0.f, 560.f},
                      {static_cast<float>(kRibbonWidth), static_cast<float>(kRibbonHeight)});
    easel::Transform* l = &label->transform();
    // 760 by 230, so the shadow reaches 20 units past the ribbon on each side before it is moved
    // down by 14.
    UiParts::ImageNode("Shadow", l, {0.f, -14.f}, {kRibbonWidth + 40.f, kRibbonHeight + 40.f},
                       HouseAdArt::SoftShadow(kRibbonWidth + 40, kRibbonHeight + 40), UiParts::kShadow);
    // A corner radius of half the height, 95 of 190, turns the short ends into half circles.
    UiParts::ImageNode("Ribbon", l, {0.f, 0.f},
                       {static_cast<float>(kRibbonWidth), static_cast<float>(kRibbonHeight)},
                       HouseAdArt::Gradient(kRibbonWidth, kRibbonHeight, kRibbonHeight / 2,
                                            {1.f, 0.62f, 0.74f, 1.f}, {0.97f, 0.47f, 0.62f, 1.f}),
                       Color::white());
    // The star centres lie at x -344 and 344, y 70. With a half size of 38 they stick out 22 units
    // past the ribbon's ends and 13 above its top edge at 95.
    for (int side : {-1, 1})
        UiParts::ImageNode("Star", l, {static_cast<float>(side) * (kRibbonWidth * 0.5f - 16.f), 70.f},
                           {76.f, 76.f}, HouseAdArt::Star(76), {1.f, 0.86f, 0.42f, 1.f});

    // The switcher picks the word when it is created, so the words exist first.
    label->SetActive(false);
    auto* switcher = label->AddComponent<LocalizeSwitcher>();
    switcher->_JPactiveObjects.push_back(Word("WordJa", l, kJapanese, "NotoSansCJKjp-Bold"));
    switcher->_ENactiveObjects.push_back(Word("WordEn", l, kEnglish, "NotoSansCJKjp-Bold"));
    switcher->_CNactiveObjects.push_back(Word("WordCn", l, kChinese, "NotoSansCJKsc-Bold"));
    // Switching on with the lists filled lets the switcher make its choice; switching off again
    // hands the label back hidden.
    label->SetActive(true);
    label->SetActive(false);
    return label;
}

}  // namespace Corvane
