/*
 * Moves the hand first and only then picks an animator state by type, so the hand is placed even
 * when there is no animator to play a gesture.
 */
#include "game/puzzle/HandManager.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"

namespace Corvane {

void HandManager::DisplayHand(HandType handType, glm::vec3 pos) {
    transform().setLocalPosition(pos);
    if (!_animator) return;
    if (handType == HandType::SWIPE)
        _animator->Play(std::string(kSwipeState));
    else if (handType == HandType::TAP)
        _animator->Play(std::string(kTapState));
}

void HandManager::Visible(bool b) {
    gameObject().SetActive(b);
}

}  // namespace Corvane
