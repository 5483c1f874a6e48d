#pragma once
// HandManager: the pointing hand of the tutorial and the paid hint, with a tap and a swipe gesture. It is
// shown and hidden as a whole and keeps its last position and gesture while hidden. Its parent stays at the
// origin, so DisplayHand's position is a world position; the animator poses a child of the hand, so the
// gestures never undo DisplayHand.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace easel {
class Animator;
}

namespace Corvane {

class HandManager : public easel::Component {
public:
    enum class HandType : std::int32_t { TAP = 0, SWIPE = 1 };
    static constexpr std::string_view kTapState = "Tap";
    static constexpr std::string_view kSwipeState = "Swipe";

    // Scene settings.
    easel::Ref<easel::Animator> _animator;  // states "Tap" and "Swipe"
    HandType _handType = HandType::TAP;     // not read

    // Puts the hand at local `pos` and plays the gesture of `handType` from its start; any other value only
    // moves the hand.
    void DisplayHand(HandType handType, glm::vec3 pos);
    void Visible(bool b);
};

}  // namespace Corvane
