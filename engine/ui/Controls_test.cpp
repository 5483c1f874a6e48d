// Controls driven through the real input path: Button, Toggle, InputField, EventTrigger, CanvasScaler.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestRig.h"

namespace easel {
namespace {

using easel::testing::UiTestRig;
using ::testing::ElementsAre;
using State = Selectable::SelectionState;

// GoogleTest builds a new fixture for every test, so each one starts with its own rig. Tests queue
// input through Input, step the rig so that the input is processed, and read the control's state
// afterwards.
class ControlsTest : public ::testing::Test {
protected:
    // The Rect is x, y, width, height in screen units: {100, 100, 300, 100} covers x 100 to 400
    // and y 100 to 200. AddBox also supplies an Image, which the toggle test fetches from its
    // check mark box.
    template <class T>
    T* AddControl(std::string name, Rect screen, Transform* parent = nullptr) {
        return rig.AddBox(std::move(name), screen, parent)->AddComponent<T>();
    }

    UiTestRig rig;
};

TEST_F(ControlsTest, ButtonFiresOncePerClickOnlyWhileInteractable) {
    // The panel encloses the button so that a CanvasGroup added to it later governs the button
    // through the hierarchy.
    SceneObject* panel = rig.AddBox("Panel", {0, 0, 1080, 1000});
    auto* button = AddControl<Button>("Button", {100, 100, 300, 100}, &panel->transform());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    const glm::vec2 p(200, 150);

    rig.Tap(p);
    EXPECT_EQ(clicks, 1);
    // Idle frames after the release must not repeat the click.
    rig.Frames(3);
    EXPECT_EQ(clicks, 1);

    button->setInteractable(false);
    rig.Tap(p);
    EXPECT_EQ(clicks, 1);
    button->setInteractable(true);

    // The button's own flag is true again here, so only the group above it can block the click.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    rig.Tap(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    // A group on the button itself that ignores its parents cuts off the panel's group, which
    // still says not interactable.
    auto* own = button->gameObject().AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    rig.Tap(p);
    EXPECT_EQ(clicks, 2);

    // A drag that starts on the button is not a click, even if it ends there.
    Input::PointerDown(p);
    rig.Frame();
    // Moving from (200, 150) to (200, 190) stays inside the button, so the lost click comes from
    // the distance travelled since the press and not from leaving the control.
    Input::PointerMove(p + glm::vec2(0, 40));
    rig.Frame();
    Input::PointerUp(p);
    rig.Frame();
    EXPECT_EQ(clicks, 2);
}

// Walks one button through its states in the order a user would cause them, so each expectation
// depends on the steps before it.
TEST_F(ControlsTest, SelectableStateFollowsThePointer) {
    auto* button = AddControl<Button>("Button", {100, 100, 300, 100});
    EXPECT_EQ(button->currentSelectionState(), State::Normal);
    Input::PointerMove({200, 150});
    rig.Frame();
    EXPECT_EQ(button->currentSelectionState(), State::Highlighted);
    EXPECT_TRUE(button->IsHighlighted());
    Input::PointerDown({200, 150});
    rig.Frame();
    EXPECT_EQ(button->currentSelectionState(), State::Pressed);
    EXPECT_TRUE(button->IsPressed());
    // The pointer still hovers over the button after this release, so the next check also shows
    // that Selected wins over Highlighted.
    Input::PointerUp({200, 150});
    rig.Frame();
    EXPECT_EQ(button->currentSelectionState(), State::Selected);  // a pressed control becomes selected
    Input::PointerMove({900, 900});
    rig.Frame();
    EXPECT_EQ(button->currentSelectionState(), State::Selected);
    // Nothing selectable lies at this point, so the press finds no select handler and the event
    // system clears the selection.
    rig.Tap({900, 900});  // pressing elsewhere deselects
    EXPECT_EQ(button->currentSelectionState(), State::Normal);
    // The state is expected to change at once, without stepping a frame.
    button->setInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), State::Disabled);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndNotifiesChangesOnly) {
    auto* toggle = AddControl<Toggle>("Toggle", {0, 0, 100, 100});
    SceneObject* check = rig.AddBox("Check", {10, 10, 80, 80}, &toggle->transform());
    toggle->graphic = check->GetComponent<Image>();
    // Fixes the starting value before the listener is attached, so the recorded changes begin with
    // the first tap.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    rig.Tap({50, 50});  // on the check mark: it is the toggle's child
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
    // (5, 5) lies outside the check mark, which starts at 10, so this tap lands on the toggle's
    // own box.
    rig.Tap({5, 5});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    EXPECT_THAT(changes, ElementsAre(true, false));

    toggle->setIsOn(false);  // no change, no call
    // The silent change leaves the list at two entries but does alter the value, so the
    // setIsOn(false) after it is a real change and adds the third entry.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
    toggle->setIsOn(false);
    EXPECT_THAT(changes, ElementsAre(true, false, false));

    toggle->setInteractable(false);
    rig.Tap({5, 5});
    EXPECT_FALSE(toggle->isOn());
}

// Adds a field with a label inside it and records its notifications. The field covers x 100 to 900
// and y 1000 to 1100, so (500, 1050) is the point that focuses it.
class InputFieldTest : public ControlsTest {
protected:
    void SetUp() override {
        field = AddControl<InputField>("Field", {100, 1000, 800, 100});
        label = rig.AddBox("Label", {110, 1010, 780, 80}, &field->transform())->AddComponent<Text>();
        label->setRaycastTarget(false);
        field->textComponent = label;
        field->onValueChanged.AddListener([this](const std::string& t) { values.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    }
    // A field still focused when the scene goes ends its edit then; this fixture is gone by that time.
    void TearDown() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    // Queues the text and runs one frame, since the field takes typed input only while a frame is
    // processed. Tests that need several inputs in the same frame call Input directly instead.
    void Type(const std::string& text) {
        Input::TextTyped(text);
        rig.Frame();
    }
    void Key(KeyCode key) {
        Input::KeyPressed(key);
        rig.Frame();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    // One entry per onValueChanged and onEndEdit call, in order, so tests can check how often they
    // fired as well as the text passed.
    std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEditsByCodePoint) {
    // No field is selected yet, so this text must be dropped and not kept for the field that gains
    // focus next.
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    rig.Tap({500, 1050});
    EXPECT_TRUE(field->isFocused());

    Type("a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");  // a ñ € 😀
    EXPECT_EQ(field->text(), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    // The caret counts code points: the text is 1 + 2 + 3 + 4 = 10 bytes long but holds four
    // characters.
    EXPECT_EQ(field->caretPosition(), 4);
    EXPECT_EQ(label->text(), field->text());
    Key(KeyCode::Backspace);  // the emoji, all four bytes
    EXPECT_EQ(field->text(), "a\xC3\xB1\xE2\x82\xAC");
    // These two remove the three bytes of the euro sign and then the two bytes of the ñ.
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->caretPosition(), 1);

    field->setCaretPosition(0);
    Type("\xE6\x97\xA5");  // 日 before the a
    // The literal is split because a hex escape takes in every hex digit that follows, so an a
    // placed directly after \xA5 would become part of the escape.
    EXPECT_EQ(field->text(),
              "\xE6\x97\xA5"
              "a");
    // Typing moved the caret from 0 to 1, so the first Backspace removes the new character and the
    // second finds the caret at 0.
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);  // caret at the start: nothing left to remove before it
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(values.back(), "a");
}

TEST_F(InputFieldTest, ReturnEndsTheEditOnce) {
    rig.Tap({500, 1050});
    // All three inputs are queued before a single frame, so the field has to handle them in the
    // order they arrived.
    Input::TextTyped("ok");
    Input::KeyPressed(KeyCode::Return);
    Input::TextTyped("late");  // after Return in the same frame: not part of the edit
    rig.Frame();
    EXPECT_EQ(field->text(), "ok");
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(ended, ElementsAre("ok"));
    Type("more");
    Key(KeyCode::Return);
    rig.Tap({500, 500});  // deselecting after the edit ended ends nothing more
    EXPECT_THAT(ended, ElementsAre("ok"));
    EXPECT_EQ(field->text(), "ok");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    rig.Tap({500, 1050});
    Type("name");
    // The press finds the field itself as its select handler, which is already selected, so no
    // deselect is sent and the edit goes on.
    rig.Tap({500, 1050});  // on the field again: still editing
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ended.empty());
    // (500, 200) is far above or below the field's y range of 1000 to 1100, so this press hits
    // nothing and clears the selection.
    rig.Tap({500, 200});
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(ended, ElementsAre("name"));
    Type("x");
    EXPECT_EQ(field->text(), "name");
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->setCharacterLimit(3);
    rig.Tap({500, 1050});
    // Four characters of three bytes each are typed, and the first three, nine bytes, are kept.
    Type("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88");  // あいうえ
    EXPECT_EQ(field->text(), "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86");
    // Lowering the limit cuts the existing text straight away and does not wait for the next edit.
    field->setCharacterLimit(1);
    EXPECT_EQ(field->text(), "\xE3\x81\x82");
    LogCapture log;
    // A negative limit is stored as 0 and reported with one warning.
    field->setCharacterLimit(-5);
    EXPECT_EQ(field->characterLimit(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "negative"), 1);
}

TEST_F(InputFieldTest, SetTextRepairsUtf8AndNotifiesOnChange) {
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, which is the three bytes EF
    // BF BD.
    field->setText("a\xFF");
    EXPECT_EQ(field->text(), "a\xEF\xBF\xBD");
    // This equals the repaired text already stored, so it counts as no change and the single
    // notification comes from the first call.
    field->setText("a\xEF\xBF\xBD");
    EXPECT_EQ(values.size(), 1u);
    // The silent setter skips the listeners but must still refresh the label.
    field->SetTextWithoutNotify("b");
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(label->text(), "b");
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
    field->setInteractable(false);
    rig.Tap({500, 1050});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(ControlsTest, EventTriggerForwardsEachKindToItsEntries) {
    auto* trigger = AddControl<EventTrigger>("Trigger", {0, 0, 500, 500});
    std::vector<std::string> seen;
    const std::vector<std::pair<EventTriggerType, std::string>> kinds = {
        {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begindrag"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "enddrag"},
    };
    // Each listener owns a copy of its name, because the loop's bindings are gone when the event
    // arrives.
    for (const auto& [kind, name] : kinds)
        trigger->AddListener(kind, [&seen, name = name](PointerEventData&) { seen.push_back(name); });
    // A second entry for the same kind runs after the first, in the order added, and its text
    // proves that the event data reaches the listener.
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& d) {
        seen.push_back("down2@" + std::to_string(static_cast<int>(d.position.x)));
    });

    // Hover is updated before the press, which puts enter ahead of down. There is no exit, because
    // this pointer goes on hovering after the release, and for the same reason the next press
    // brings no second enter.
    rig.Tap({100, 100});
    EXPECT_THAT(seen, ElementsAre("enter", "down", "down2@100", "up", "click"));
    seen.clear();
    Input::PointerDown({100, 100});
    rig.Frame();
    Input::PointerMove({200, 100});
    rig.Frame();
    // The trigger is both the pressed and the dragged object, so it keeps its press during the
    // drag and gets up on release, just before enddrag. The 100 units travelled rule out a click.
    Input::PointerUp({900, 900});
    rig.Frame();
    // The release frame: the pointer leaves, its last movement is dragged, then the release.
    EXPECT_THAT(seen, ElementsAre("down", "down2@100", "begindrag", "drag", "exit", "drag", "up", "enddrag"));
}

TEST_F(ControlsTest, EventTriggerCapturesEventsWithoutEntriesForThem) {
    SceneObject* parent = rig.AddBox("Parent", {0, 0, 500, 500});
    auto* button = parent->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The trigger has no entries, yet it implements the click handler, so the search up the
    // hierarchy stops there and the parent button is not reached.
    AddControl<EventTrigger>("Trigger", {0, 0, 100, 100}, &parent->transform());
    rig.Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // (300, 300) is outside the trigger's 100 by 100 box but inside the parent, so the button gets
    // this tap.
    rig.Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, CanvasScalerBlendsWidthAndHeightLogarithmically) {
    auto* scaler = rig.canvasObject->AddComponent<CanvasScaler>();
    // With the 1080 by 1920 reference, factor is (w / 1080)^(1 - match) * (h / 1920)^match. For
    // 1920 by 1080 at match 0.5 the ratios 1.778 and 0.5625 multiply to 1, so the factor is 1,
    // where a plain average would give 1.17.
    struct Case {
        int w, h;
        float match, factor;
    };
    const std::vector<Case> cases = {
        {540, 960, 0.f, 0.5f},      {540, 960, 1.f, 0.5f},   {540, 960, 0.5f, 0.5f},
        {1080, 1920, 0.f, 1.f},     {1080, 1920, 0.7f, 1.f}, {1920, 1080, 0.f, 1920.f / 1080.f},
        {1920, 1080, 1.f, 0.5625f}, {1920, 1080, 0.5f, 1.f}, {720, 1920, 0.5f, std::sqrt(720.f / 1080.f)},
    };
    for (const Case& c : cases) {
        scaler->setMatchWidthOrHeight(c.match);
        scaler->Apply(c.w, c.h);
        EXPECT_NEAR(rig.canvas->scaleFactor(), c.factor, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas rect is in layout units, so multiplying it by the factor must give back the
        // screen size: 1080 by 1920 at 0.5 is 540 by 960.
        const Rect r = rig.canvasObject->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.factor, static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(r.height * c.factor, static_cast<float>(c.h), 1e-2f);
    }
    // Values above 1 are clamped to 1.
    scaler->setMatchWidthOrHeight(7.f);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.f);
    LogCapture log;
    // Both calls are refused with one error each, and the reference resolution keeps its earlier
    // value.
    scaler->Apply(0, 100);
    scaler->setReferenceResolution({0, 1});
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(scaler->referenceResolution(), glm::vec2(1080, 1920));
}

TEST_F(ControlsTest, CanvasScalerFollowsTheCameraTargetOfACameraCanvas) {
    auto* scaler = rig.canvasObject->AddComponent<CanvasScaler>();
    Camera* camera = rig.scene.CreateObject("Camera")->AddComponent<Camera>();
    // Both sides are half of the reference, so the factor is 0.5 whatever the match value is.
    camera->setTargetTexture(std::make_shared<RenderTexture>(540, 960, "Half"));
    rig.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    rig.canvas->worldCamera = camera;
    scaler->ApplyToTarget();
    EXPECT_FLOAT_EQ(rig.canvas->scaleFactor(), 0.5f) << "laid out for the camera's 540x960 texture";
    rig.canvas->worldCamera = nullptr;  // no camera: an overlay on the 1080x1920 screen
    scaler->ApplyToTarget();
    EXPECT_FLOAT_EQ(rig.canvas->scaleFactor(), 1.f);
}

TEST_F(ControlsTest, ScaledCanvasHitsAtTheScaledScreenPlace) {
    // Laid out for 1080×1920 at (200, 200) size 200×100, shown on 540×960: on screen at (100, 100), 100×50.
    Screen::SetResolution(540, 960, false);
    rig.canvasObject->AddComponent<CanvasScaler>();
    SceneObject* o = rig.scene.CreateUIObject("Button", &rig.canvasObject->transform());
    RectTransform* rt = o->rectTransform();
    // With pivot and anchors all at the canvas origin corner, the anchored position is simply the
    // corner of the button's rect, which keeps the expected screen place easy to work out.
    rt->setPivot({0.f, 0.f});
    rt->SetAnchorsAndSize({0.f, 0.f}, {200.f, 100.f});
    rt->setAnchoredPosition({200.f, 200.f});
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    rig.Tap({250, 250});  // inside the unscaled layout only
    EXPECT_EQ(clicks, 0);
    // (195, 145) is just inside the far corner of the 100 to 200 by 100 to 150 area on screen, so
    // it hits only if both position and size are scaled.
    rig.Tap({195, 145});
    EXPECT_EQ(clicks, 1);
}

// The same through the App's own frame loop: input, scaler, canvas fit, events, in that order.
TEST(ControlsAppTest, ButtonClicksThroughTheFrameLoopOnAScaledScreen) {
    // Declared ahead of the app so that the listener's reference stays valid for as long as the
    // app exists.
    int clicks = 0;
    easel::testing::TestApp::Options options;
    options.width = 540;
    options.height = 960;
    options.buildScene = [&clicks] {
        SceneObject* canvasObject = CreateUIObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        SceneObject* o = CreateUIObject("Button", &canvasObject->transform());
        RectTransform* rt = o->rectTransform();
        rt->setPivot({0.f, 0.f});
        rt->SetAnchorsAndSize({0.f, 0.f}, {200.f, 100.f});
        rt->setAnchoredPosition({200.f, 200.f});
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    };
    easel::testing::TestApp app(options);
    app.Tap({195, 145});
    EXPECT_EQ(clicks, 1);
    // Ends far outside the button and must not click, so the count of 2 below owes its second
    // click to the next line alone.
    app.Drag({150, 125}, {150, 400});
    app.Drag({150, 125}, {150, 125});  // pressed and held in place over several frames: still a tap
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace easel
