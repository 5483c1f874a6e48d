/*
 * Edits one line of UTF-8 text through a caret counted in code points, turning it into a byte
 * offset only when the string is cut or changed. Typed characters go through Insert and Backspace,
 * whole texts through Assign; both update the shown text before onValueChanged runs. Focus
 * brackets an edit: typing is ignored without it, and losing it fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/text/Quote.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace easel {
namespace {

// Byte length of the sequence at text[i]; a stray byte counts as one, so walks always advance.
std::size_t StepAt(std::string_view text, std::size_t i) {
    return text::DecodeUtf8At(text, i).length;
}

int CodePointCount(std::string_view text) {
    return static_cast<int>(text::CountUtf8Chars(text));
}

// Byte offset of code point `index` (the end when index is past it).
std::size_t OffsetOf(std::string_view text, int index) {
    // Walks from the start, as sequences differ in length: in "éa" index 1 is byte 2.
    std::size_t i = 0;
    for (int k = 0; k < index && i < text.size(); ++k) i += StepAt(text, i);
    return i;
}

}  // namespace

// Repair comes before the cut so that the limit counts the code points actually kept. The caret is
// clamped even when the text turns out unchanged.
bool InputField::Assign(std::string text) {
    std::string valid = text::RepairUtf8(text);
    if (characterLimit_ > 0) valid.resize(OffsetOf(valid, characterLimit_));
    caret_ = std::min(caret_, CodePointCount(valid));
    if (valid == text_) return false;
    text_ = std::move(valid);
    Refresh();
    return true;
}

void InputField::setText(std::string text) {
    if (Assign(std::move(text))) Changed();
}

void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text));
}

void InputField::setCharacterLimit(int limit) {
    if (limit < 0) {
        Debug::LogWarningf("InputField.characterLimit: {} is negative; using 0 (no limit)", limit);
        limit = 0;
    }
    characterLimit_ = limit;
    // Assigning the text to itself applies the new limit, and notifies only if something was cut.
    setText(text_);
}

void InputField::setCaretPosition(int position) {
    caret_ = std::clamp(position, 0, CodePointCount(text_));
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before selecting, so a handler that calls back in here returns at once.
    focused_ = true;
    caret_ = CodePointCount(text_);
    if (EventSystem* system = EventSystem::current();
        system && system->currentSelectedGameObject() != &gameObject())
        system->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again does not fire it twice. The
    // copy keeps the value steady if a handler sets new text.
    focused_ = false;
    const std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!focused_ || !IsInteractable()) return;
    const std::string typed = Input::inputString();
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t n = StepAt(typed, i);
        // Unsigned, because bytes above 127 may be negative as plain char.
        const auto c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            Backspace();
        } else if (c == '\n' || c == '\r') {
            DeactivateInputField();
            return;  // what follows Return is not part of this edit
        } else if (n > 1 || !text::IsControl(c, text::ControlSet::C0AndDel)) {
            Insert(std::string_view(typed).substr(i, n));
        }
        i += n;
    }
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Start() {
    Refresh();
}

// Expects exactly one code point, since the caret moves by one.
void InputField::Insert(std::string_view codePoint) {
    if (characterLimit_ > 0 && CodePointCount(text_) >= characterLimit_) return;
    text_.insert(OffsetOf(text_, caret_), codePoint);
    ++caret_;
    Refresh();
    Changed();
}

void InputField::Backspace() {
    if (caret_ <= 0) return;
    // With "aé" and the caret at 2, this erases bytes 1 to 3, the whole "é".
    const std::size_t from = OffsetOf(text_, caret_ - 1);
    text_.erase(from, OffsetOf(text_, caret_) - from);
    --caret_;
    Refresh();
    Changed();
}

void InputField::Changed() {
    const std::string value = text_;
    onValueChanged.Invoke(value);
}

void InputField::Refresh() const {
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->setEnabled(text_.empty());
}

}  // namespace easel
