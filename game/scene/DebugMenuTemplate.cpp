/*
 * Builds the developer menu as a tree of UI objects and wires its controls and texts into the
 * DebugMenu component on the root. Register stores BuildMenu under the template path, and code
 * that looks the path up instantiates the menu under its canvas. BuildMenu works down the card
 * from the title band through the info box to the controls, deriving positions from the card's top
 * edge, so a height changed in one row moves or crowds the rows below. The small builders above it
 * each return the component that the menu keeps a reference to. The information texts start empty
 * and are left for DebugMenu to fill.
 */
#include "game/scene/DebugMenuTemplate.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/DebugMenu.h"
#include "game/localization/LocalizationManager.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdArt.h"

namespace Corvane {
namespace {

using easel::Color;
using easel::SceneObject;
using easel::Transform;
using glm::vec2;
using Art = pellimor::services::HouseAdArt;
using Localization = Varnek::Localization::LocalizationManager;

// The card, in canvas units (1080 × 1920 reference), positions from its centre.
constexpr int kCardWidth = 900;
// On the 1080 by 1920 reference the card leaves 90 units free at each side and 190 above and
// below; kInner then keeps 40 units between the rows and the card's edge.
constexpr int kCardHeight = 1540;
constexpr float kInner = 820.f;  // width of the rows inside the card

constexpr Color kBandTop{1.f, 0.89f, 0.93f, 1.f};
constexpr Color kBandBottom{0.89f, 0.88f, 1.f, 1.f};
constexpr Color kInfoBox{0.95f, 0.94f, 1.f, 1.f};
// The render test repeats these values for the debugger button and the switched-on track, so a
// different pink has to be entered there as well.
constexpr Color kPink{1.f, 0.37f, 0.48f, 1.f};
constexpr Color kPinkLip{0.82f, 0.24f, 0.36f, 1.f};
constexpr Color kBlue{0.78f, 0.87f, 1.f, 1.f};
constexpr Color kBlueLip{0.58f, 0.70f, 0.92f, 1.f};
constexpr Color kTrack{0.86f, 0.85f, 0.90f, 1.f};
constexpr Color kFieldEdge{0.80f, 0.78f, 0.90f, 1.f};
constexpr Color kHint{0.62f, 0.60f, 0.70f, 1.f};
constexpr Color kSubtle{0.45f, 0.43f, 0.56f, 1.f};

// Asks for the current font on each call, so the blocks get the face of the language in use while
// the menu is being built.
std::string RegularFont() {
    return Localization::GetFontFilePath(Localization::currentFontFileName());
}

// A left-aligned, top-anchored text block in the regular face.
easel::Text* Block(const char* name, Transform* parent, vec2 position, vec2 size, int fontSize,
                   easel::TextAnchor alignment) {
    easel::Text* text = UiParts::TextNode(name, parent, position, size, fontSize, "");
    text->setFont(RegularFont());
    text->setAlignment(alignment);
    text->lineSpacing = 1.1f;
    return text;
}

// A rounded button with a darker lip under its face; the face dims while pressed.
easel::Button* PillButton(std::string_view name, Transform* parent, vec2 position, vec2 size,
                          const Color& face, const Color& lip, const Color& ink, const char* label,
                          int fontSize = 40) {
    // The art takes whole numbers, so fractions of the size are cut off here. Half the height as
    // radius gives round ends: a button 100 high gets a radius of 50.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SceneObject* o = UiParts::Node(std::string(name).c_str(), parent, {0.5f, 0.5f}, position, size);
    // Same shape as the face but 10 units lower, so a strip of 10 units shows beneath it. Rows
    // placed under a button have to allow for that strip.
    UiParts::ImageNode("Lip", &o->transform(), {0.f, -10.f}, size, Art::RoundedRect(w, h, h / 2), lip);
    easel::Image* image = UiParts::ImageNode("Face", &o->transform(), {0.f, 0.f}, size,
                                             Art::RoundedRect(w, h, h / 2), face, true);
    easel::Text* text = UiParts::TextNode("Label", &image->transform(), {0.f, 2.f}, size, fontSize, label);
    text->setColor(ink);
    // The button sits on the outer object and names the face as its target graphic, so the pressed
    // tint falls on the face and the lip keeps its colour.
    auto* button = o->AddComponent<easel::Button>();
    button->targetGraphic = image;
    button->colors.pressedColor = {0.85f, 0.85f, 0.88f, 1.f};
    return button;
}

// The dark round close button of the house-ad cards: a white cross on ink.
easel::Button* CloseButton(Transform* parent, vec2 position) {
    constexpr int kSize = 96;
    SceneObject* o = UiParts::Node(std::string(DebugMenuTemplate::kCloseButtonName).c_str(), parent,
                                   {0.5f, 0.5f}, position, {kSize, kSize});
    easel::Image* disc = UiParts::AddImage(o, Art::Circle(kSize), UiParts::kInk, true);
    // Two bars of 48 by 8 share the disc's centre and are turned 45 degrees either way, which
    // makes the cross.
    for (const float angle : {45.f, -45.f}) {
        easel::Image* bar = UiParts::ImageNode("Cross", &o->transform(), {0.f, 0.f}, {48.f, 8.f},
                                               Art::RoundedRect(48, 8, 4), Color::white());
        bar->transform().setLocalEulerAngles({0.f, 0.f, angle});
    }
    auto* button = o->AddComponent<easel::Button>();
    button->targetGraphic = disc;
    button->colors.pressedColor = {0.7f, 0.7f, 0.75f, 1.f};
    return button;
}

// "FPS" with a switch on the right: a grey track, and a pink one with the knob to the right while on.
easel::Toggle* FpsSwitch(Transform* parent, vec2 position) {
    SceneObject* row = UiParts::Node(std::string(DebugMenuTemplate::kFpsToggleName).c_str(), parent,
                                     {0.5f, 0.5f}, position, {kInner, 110.f});
    // The label's box fills the left half of the row, from x -410 to 0, well clear of the track,
    // which begins at 240. The render test expects white card at the row's centre, so nothing may
    // be drawn there.
    easel::Text* label =
        UiParts::TextNode("Label", &row->transform(), {-kInner / 4.f, 0.f}, {kInner / 2.f, 100.f}, 44, "FPS");
    label->setAlignment(easel::TextAnchor::MiddleLeft);
    const vec2 track{170.f, 90.f};
    // Puts the track's right edge on the row's end: 410 - 85 = 325 for its centre.
    const vec2 at{kInner / 2.f - track.x / 2.f, 0.f};
    easel::Image* off = UiParts::ImageNode("Track", &row->transform(), at, track,
                                           Art::RoundedRect(170, 90, 45), kTrack, true);
    // A knob of 72 at x -40 ends at -76, 9 units inside the track's edge at -85, and the same 9
    // units remain above and below it. The knob of the on state mirrors this at x 40.
    UiParts::ImageNode("Knob", &off->transform(), {-40.f, 0.f}, {72.f, 72.f}, Art::Circle(72),
                       Color::white());
    // The pink track and its knob show together while on: the toggle enables the track, its listener the
    // whole object.
    SceneObject* onState = UiParts::Node("On", &off->transform(), {0.5f, 0.5f}, {0.f, 0.f}, track);
    // Has the size and centre of the grey track, so while on it covers both that track and the
    // grey state's knob.
    easel::Image* on = UiParts::AddImage(onState, Art::RoundedRect(170, 90, 45), kPink);
    UiParts::ImageNode("Knob", &onState->transform(), {40.f, 0.f}, {72.f, 72.f}, Art::Circle(72),
                       Color::white());
    onState->SetActive(false);
    auto* toggle = row->AddComponent<easel::Toggle>();
    toggle->targetGraphic = off;
    toggle->graphic = on;
    // Agrees with the object switched off just above. The listener does not run for this call, so
    // the two starting states have to be kept equal by hand.
    toggle->SetIsOnWithoutNotify(false);
    // Holds a Ref and tests it before use, so a value change that arrives when the object is gone
    // does nothing.
    toggle->onValueChanged.AddListener([shown = easel::Ref<SceneObject>(onState)](bool value) {
        if (shown) shown->SetActive(value);
    });
    return toggle;
}

// A white field with a lavender edge, the hint in grey until something is typed.
easel::InputField* CommandField(Transform* parent, vec2 position) {
    const vec2 size{kInner, 100.f};
    SceneObject* o = UiParts::Node(std::string(DebugMenuTemplate::kCommandFieldName).c_str(), parent,
                                   {0.5f, 0.5f}, position, size);
    UiParts::AddImage(o, Art::RoundedRect(820, 100, 30), kFieldEdge, false);
    // 8 units smaller in both directions, which leaves an edge of 4 units showing all round; the
    // radius drops from 30 to 27 with it.
    easel::Image* face = UiParts::ImageNode("Face", &o->transform(), {0.f, 0.f}, size - vec2(8.f),
                                            Art::RoundedRect(812, 92, 27), Color::white(), true);
    // 760 by 90, so text keeps 30 units from the sides. The typed text and the hint share this
    // box, size and alignment, so typing starts where the hint stood.
    const vec2 textSize = size - vec2(60.f, 10.f);
    easel::Text* text =
        Block("Text", &o->transform(), {0.f, 0.f}, textSize, 42, easel::TextAnchor::MiddleLeft);
    easel::Text* hint =
        Block("Placeholder", &o->transform(), {0.f, 0.f}, textSize, 42, easel::TextAnchor::MiddleLeft);
    hint->setText(std::string(DebugMenuTemplate::kCommandHint));
    hint->setColor(kHint);
    auto* field = o->AddComponent<easel::InputField>();
    field->targetGraphic = face;
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

// Puts DebugMenu on the root and everything drawn under a separate child, so the visible part can
// be switched off while the component's own object stays active.
SceneObject* BuildMenu() {
    SceneObject* root = easel::CreateUIObject("DebugMenu");
    root->rectTransform()->StretchToParent();
    auto* menu = root->AddComponent<DebugMenu>();

    SceneObject* visible = easel::CreateUIObject("Visible", &root->transform());
    visible->rectTransform()->StretchToParent();
    menu->_visibleRoot = visible;
    // The backdrop takes the taps that miss the card, so the game underneath does not see them.
    UiParts::AddImage(visible, Art::RoundedRect(8, 8, 0), UiParts::kDim, true);

    SceneObject* panel =
        UiParts::Node("Panel", &visible->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kCardWidth, kCardHeight});
    UiParts::Card(panel, kCardWidth, kCardHeight, 56, true);
    Transform* card = &panel->transform();
    // 770 units above the card's centre; the rows below are measured from it.
    constexpr float top = kCardHeight / 2.f;

    // Title band.
    UiParts::ImageNode("Band", card, {0.f, top - 110.f}, {kInner + 20.f, 160.f},
                       Art::Gradient(840, 160, 40, kBandTop, kBandBottom), Color::white());
    // Shifted 40 to the left, the title's box ends at x 260, while the close button starts at 340
    // - 48 = 292, so they do not overlap.
    UiParts::TextNode("Title", card, {-40.f, top - 110.f}, {600.f, 100.f}, 56, "Developer menu");
    menu->_closeButton = CloseButton(card, {kInner / 2.f - 70.f, top - 110.f});

    // Facts: resolution, versions, test groups.
    constexpr float boxTop = top - 220.f;
    // With boxTop at 550, the box reaches down to -250. The offsets of the texts inside count from
    // boxTop, so making it shorter means refitting them.
    constexpr float boxHeight = 800.f;
    UiParts::ImageNode("InfoBox", card, {0.f, boxTop - boxHeight / 2.f}, {kInner, boxHeight},
                       Art::RoundedRect(820, 800, 36), kInfoBox);
    const vec2 line{kInner - 60.f, 60.f};
    // Caption and value use the same full-width box with opposite alignments, so they read as one
    // line; a very long value would run into the caption.
    UiParts::TextNode("ResolutionCaption", card, {0.f, boxTop - 50.f}, line, 30, "Resolution")
        ->setAlignment(easel::TextAnchor::MiddleLeft);
    menu->_resolutionText = UiParts::TextNode("Resolution", card, {0.f, boxTop - 50.f}, line, 44, "");
    menu->_resolutionText->setAlignment(easel::TextAnchor::MiddleRight);
    // Covers 85 to 215 below boxTop, which leaves 25 units before the rule at 240.
    menu->_versionsText =
        Block("Versions", card, {0.f, boxTop - 150.f}, {line.x, 130.f}, 30, easel::TextAnchor::UpperLeft);
    UiParts::ImageNode("Rule", card, {0.f, boxTop - 240.f}, {line.x, 4.f}, Art::RoundedRect(8, 4, 2), kTrack);
    // Covers 270 to 780 below boxTop, ending 20 units above the bottom of the box. The size of 28
    // and the tighter line spacing fit more groups into it.
    menu->_textGroupText =
        Block("TestGroups", card, {0.f, boxTop - 525.f}, {line.x, 510.f}, 28, easel::TextAnchor::UpperLeft);
    menu->_textGroupText->lineSpacing = 1.f;
    for (easel::Text* t : {menu->_versionsText.get(), menu->_textGroupText.get()}) t->setColor(kSubtle);

    // Controls.
    constexpr float controls = boxTop - boxHeight - 65.f;
    // The first control row is centred at 550 - 800 - 65 = -315. The rows after it lie at -435,
    // -560 and -695, so the command field ends at -745, 25 units above the card's lower edge.
    menu->_fpsToggle = FpsSwitch(card, {0.f, controls});
    menu->_mediationDebuggerButton =
        PillButton(DebugMenuTemplate::kMediationButtonName, card, {0.f, controls - 120.f}, {kInner, 100.f},
                   kPink, kPinkLip, Color::white(), "Mediation debugger");
    // Each half is 410 - 15 = 395 wide and centred 212.5 from the middle. That leaves a gap of 30
    // between the two and puts their outer edges at 410, in line with the full-width rows.
    const vec2 half{kInner / 2.f - 15.f, 100.f};
    menu->_halfResolutionButton =
        PillButton(DebugMenuTemplate::kHalfButtonName, card, {-(half.x / 2.f + 15.f), controls - 245.f}, half,
                   kBlue, kBlueLip, UiParts::kInk, "Half resolution", 36);
    menu->_restoreResolutionButton =
        PillButton(DebugMenuTemplate::kRestoreButtonName, card, {half.x / 2.f + 15.f, controls - 245.f}, half,
                   kBlue, kBlueLip, UiParts::kInk, "Restore resolution", 36);
    menu->_debugCommnadField = CommandField(card, {0.f, controls - 380.f});
    return root;
}

}  // namespace

// Hands over the builder function under kPath, so this has to run before anything looks the path
// up, as the render test's setup does.
void DebugMenuTemplate::Register() {
    easel::Templates::Register(std::string(kPath), BuildMenu);
}

}  // namespace Corvane
