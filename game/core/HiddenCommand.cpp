#include "game/core/HiddenCommand.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/PointerEventData.h"

namespace Varnek {

void HiddenCommand::Awake() {
    word.assign(password.size(), ' ');
}

void HiddenCommand::Start() {
    if (word.size() != password.size()) word.assign(password.size(), ' ');
}

void HiddenCommand::Raycast(const easel::PointerEventData& eventData, std::vector<easel::RaycastResult>&) {
    // A press and release within one frame still counts as a press.
    const bool pressed = eventData.held || eventData.phase == easel::PointerPhase::Pressed;
    if (!down && pressed) AddPress(eventData.position.x, eventData.position.y);
    down = pressed;
}

char HiddenCommand::CellAt(float x, float y, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Floor, so a press left of or below the render area (a letterbox) is outside too, not in cell 0.
    const float column = std::floor(x * 3.f / static_cast<float>(width));
    const float row = std::floor(y * 3.f / static_cast<float>(height));
    if (!(column >= 0.f && column <= 2.f && row >= 0.f && row <= 2.f)) return 0;
    return static_cast<char>('1' + static_cast<int>(column) + 3 * static_cast<int>(row));
}

void HiddenCommand::AddPress(float x, float y) {
    // The scene may set the command after creation: the word follows its length.
    if (word.size() != password.size()) word.assign(password.size(), ' ');
    // An empty command would match every press.
    if (password.empty()) return;
    const char cell = CellAt(x, y, easel::Screen::width(), easel::Screen::height());
    if (cell == 0) return;
    word.erase(0, 1);
    word.push_back(cell);
    if (word != password || !onMatch_) return;
    // A copy: the callback may replace the action or destroy this component.
    const std::function<void()> callback = onMatch_;
    callback();
}

}  // namespace Varnek
