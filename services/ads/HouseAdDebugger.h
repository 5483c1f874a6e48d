#pragma once
// HouseAdDebugger: the mediation debugger overlay — a full-screen panel (taking every tap) listing the SDK
// state, the consent state and every ad unit seen with its type and state, with a close button.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace easel {
class Button;
class Text;
class Transform;
}  // namespace easel

namespace pellimor::services {

class HouseAdDebugger : public easel::Component {
public:
    static HouseAdDebugger* Build(easel::Transform& parent, std::function<void()> onClose);

    // The SDK lines and the unit lines, one per line.
    void SetContent(const std::string& sdk, const std::string& units);
    // Everything the panel lists, as shown.
    std::string text() const;
    easel::Button* closeButton() const { return close_.get(); }

private:
    easel::Ref<easel::Text> sdk_;
    easel::Ref<easel::Text> units_;
    easel::Ref<easel::Button> close_;
};

}  // namespace pellimor::services
