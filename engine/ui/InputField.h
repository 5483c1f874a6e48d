#pragma once
// InputField: a single line of text the player types. A click (while interactable) focuses it; while
// focused it takes this frame's typed text, Backspace removes the code point before the caret, and Return
// ends the edit. Ending the edit — Return, a press anywhere else (which deselects the field), or the field
// being disabled — calls onEndEdit once. Text is UTF-8; lengths and the caret count code points.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace easel {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    const std::string& text() const { return text_; }
    // Invalid UTF-8 is repaired and the text cut to characterLimit; onValueChanged when it changes.
    void setText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // Most code points the text may hold; 0 means no limit. Lowering it cuts the text.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);

    // Code points before the caret.
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);

    bool isFocused() const { return focused_; }
    // Focuses the field (when interactable), caret at the end, and selects it.
    void ActivateInputField();
    // Ends the edit: onEndEdit once, if the field was focused.
    void DeactivateInputField();

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    // Shows the text; the placeholder is enabled while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnDisable() override;
    void Start() override;

private:
    // Sets the text without notifying; true when it changed.
    bool Assign(std::string text);
    void Insert(std::string_view codePoint);
    void Backspace();
    void Changed();
    void Refresh() const;

    std::string text_;
    int characterLimit_ = 0;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace easel
