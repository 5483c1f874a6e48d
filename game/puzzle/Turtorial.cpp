#include "game/puzzle/Turtorial.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/routine/Awaitables.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/PaintRoller.h"

namespace Corvane {

void Turtorial::Play(HandManager* handManager, Level* level) {
    _handManager = handManager;
    _level = level;
    if (!_handManager)
        easel::Debug::LogWarning("Turtorial: no hand; only the next mask and roller react to taps");
    if (!_level) {
        easel::Debug::LogError("Turtorial: no level to guide");
        return;
    }
    const auto [mask, roller] = _level->SetNextMaskAndRoller();
    (void)roller;
    StartHand(mask, nullptr);
}

void Turtorial::OnSelectMask() {
    if (!_level) return;
    const auto [mask, roller] = _level->SetNextMaskAndRoller();
    (void)mask;
    StartHand(nullptr, roller);
}

void Turtorial::OnSelectPaintRoller() {
    StopHand();
    if (!_handManager) return;
    _handManager->Visible(true);
    _handManager->DisplayHand(HandManager::HandType::SWIPE, kSwipePosition);
}

void Turtorial::OnCompletePaint() {
    if (!_level) return;
    const auto [mask, roller] = _level->SetNextMaskAndRoller();
    (void)roller;
    // The next mask may already have been tapped in the peel's last moments; the hand then already points
    // at its roller (or shows the swipe) and must not go back to the mask.
    if (_level->gameState() != Level::GameState::SelectMask) return;
    StartHand(mask, nullptr);
}

void Turtorial::StartHand(Mask* mask, PaintRoller* roller) {
    StopHand();
    _handRoutine = StartRoutine(ShowHintHand(easel::Ref<Mask>(mask), easel::Ref<PaintRoller>(roller)));
}

void Turtorial::StopHand() {
    StopRoutine(_handRoutine);
    _handRoutine = {};
}

void Turtorial::ShowTapAt(const easel::Transform& target) {
    if (!_handManager) return;
    _handManager->Visible(true);
    _handManager->DisplayHand(HandManager::HandType::TAP, target.position() + kHandOffset);
}

easel::Routine Turtorial::ShowHintHand(easel::Ref<Mask> mask, easel::Ref<PaintRoller> roller) {
    if (mask) {
        co_await easel::WaitSeconds{kMaskWait};
        if (mask) ShowTapAt(mask->transform());
    }
    if (roller) {
        co_await easel::WaitSeconds{kRollerWait};
        // The rollers are still coming in at this point: point where the roller comes to rest.
        auto coming = [&roller] { return roller && roller->moving(); };
        co_await easel::WaitWhile{coming};
        if (roller) ShowTapAt(roller->transform());
    }
}

}  // namespace Corvane
