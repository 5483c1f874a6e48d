/*
 * Builds the consent dialog's object tree in code and registers the builder under the template's
 * path. Build makes the root with its canvas, scaler and dialog component, then hangs the black
 * image and the panel under it; AddText and AddButton supply the panel's contents. Control flows
 * back through the two buttons, whose listeners hold a Ref to the dialog and call its click
 * handlers. The names of objects that are looked up elsewhere come from GdprDialogTemplate, so a
 * rename there reaches both sides.
 */
#include "game/ads/GdprDialogTemplate.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GdprDialog.h"
#include "game/localization/LocalizationManager.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;

// The texts have no keys in the text tables: the consent dialog is shown in English everywhere.
constexpr const char* kTitle = "Your privacy";
// The text names the two buttons, so its wording has to change together with kPrivacyPolicyLabel
// and kAcceptLabel.
constexpr const char* kBody =
    "We and our ad partners use data from your device to show ads and to improve the game. "
    "Please read our Privacy Policy, then tap Accept to continue.";
constexpr const char* kPrivacyPolicyLabel = "Privacy Policy";
constexpr const char* kAcceptLabel = "Accept";

constexpr Color kPanelColor{0.97f, 0.97f, 0.98f, 1.f};
constexpr Color kInkColor{0.13f, 0.14f, 0.17f, 1.f};
constexpr Color kSecondaryButtonColor{0.86f, 0.88f, 0.92f, 1.f};
constexpr Color kPrimaryButtonColor{0.16f, 0.47f, 0.96f, 1.f};

// Asks for the localization manager's current font when a text is built; the path is set on that
// text once and nothing here refreshes it later.
std::string FontPath() {
    using Varnek::Localization::LocalizationManager;
    return LocalizationManager::GetFontFilePath(LocalizationManager::currentFontFileName());
}

// Leaves the new object's rectangle as created: the caller must size and place it, as Build does
// for the title and the body and AddButton does for its label.
easel::Text* AddText(std::string_view name, easel::Transform& parent, const char* text, int size,
                     Color color) {
    SceneObject* object = easel::CreateUIObject(std::string(name), &parent);
    auto* label = object->AddComponent<easel::Text>();
    label->setText(text);
    label->setFont(FontPath());
    label->setFontSize(size);
    label->setColor(color);
    label->setRaycastTarget(false);  // the button or panel beneath takes the touch
    return label;
}

// A button of `size` whose centre sits at `position` from the panel's centre.
easel::Button* AddButton(std::string_view name, easel::Transform& panel, glm::vec2 position,
                         const char* label, Color fill, Color ink) {
    SceneObject* object = easel::CreateUIObject(std::string(name), &panel);
    // The size is fixed at 360 by 120. With centres at x -200 and 200, the two buttons cover -380
    // to -20 and 20 to 380, which leaves a gap of 40 between them and keeps both inside the 920
    // wide panel.
    object->rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {360.f, 120.f});
    object->rectTransform()->setAnchoredPosition(position);
    auto* image = object->AddComponent<easel::Image>();
    image->setColor(fill);
    auto* button = object->AddComponent<easel::Button>();
    button->targetGraphic = image;
    easel::Text* text = AddText("Label", object->transform(), label, 40, ink);
    text->gameObject().rectTransform()->StretchToParent();
    text->bold = true;
    return button;
}

SceneObject* Build() {
    SceneObject* root = easel::CreateUIObject("GdprDialog");
    auto* canvas = root->AddComponent<easel::Canvas>();
    canvas->renderMode = easel::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->setSortingOrder(GdprDialogTemplate::kSortingOrder);
    auto* scaler = root->AddComponent<easel::CanvasScaler>();
    // Sizes and positions below are in units of this 1080 by 1920 reference, where the 920 wide
    // panel leaves 80 free on each side.
    scaler->setReferenceResolution({1080.f, 1920.f});
    scaler->setMatchWidthOrHeight(0.5f);
    auto* dialog = root->AddComponent<Varnek::GdprDialog>();

    SceneObject* black =
        easel::CreateUIObject(std::string(GdprDialogTemplate::kBlackScreen), &root->transform());
    black->rectTransform()->StretchToParent();
    auto* blackImage = black->AddComponent<easel::Image>();
    blackImage->setColor(Color::black());
    // Has to be set before the dialog wakes: Awake skips an empty reference, and the image would
    // stay visible.
    dialog->_blackScreen = blackImage;  // disabled by the dialog when it wakes

    SceneObject* panel = easel::CreateUIObject(std::string(GdprDialogTemplate::kPanel), &root->transform());
    panel->rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {920.f, 720.f});
    panel->AddComponent<easel::Image>()->setColor(kPanelColor);

    easel::Text* title = AddText("Title", panel->transform(), kTitle, 56, kInkColor);
    title->bold = true;
    title->gameObject().rectTransform()->SetAnchorsAndSize({0.5f, 1.f}, {820.f, 100.f});
    title->gameObject().rectTransform()->setAnchoredPosition({0.f, -90.f});

    easel::Text* body = AddText("Body", panel->transform(), kBody, 36, kInkColor);
    body->setAlignment(easel::TextAnchor::UpperLeft);
    body->lineSpacing = 1.2f;
    body->gameObject().rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {820.f, 300.f});
    body->gameObject().rectTransform()->setAnchoredPosition({0.f, 30.f});

    // The listeners copy a Ref, not a bare pointer, so a click that comes after the dialog is
    // destroyed does nothing.
    const easel::Ref<Varnek::GdprDialog> target(dialog);
    AddButton(GdprDialogTemplate::kPrivacyPolicyButton, panel->transform(), {-200.f, -250.f},
              kPrivacyPolicyLabel, kSecondaryButtonColor, kInkColor)
        ->onClick.AddListener([target] {
            if (target) target->OnClickGdprPrivacyPolicy();
        });
    AddButton(GdprDialogTemplate::kAcceptButton, panel->transform(), {200.f, -250.f}, kAcceptLabel,
              kPrimaryButtonColor, Color::white())
        ->onClick.AddListener([target] {
            if (target) target->OnClickGdprAccept();
        });
    return root;
}

}  // namespace

void GdprDialogTemplate::Register() {
    easel::Templates::Register(std::string(kPath), &Build);
}

}  // namespace Corvane
