#pragma once
// Turtorial: walks the player through the first level. Only the next right mask and roller react to taps,
// and the hand points at them: at the mask half a second after the level starts or a peel ends, at the
// roller 0.2 s after the mask is tapped (once it has come to rest), and it shows the swipe once the roller
// is picked.
//
// One hand routine at a time: a newer one, the swipe, or hiding the hand (StopHand) stops one still waiting,
// so a late routine never shows the hand over a target the player has already moved past. When the next mask
// was already tapped before the peel ended, the guidance has moved on and the hand stays where it is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace easel {
class Transform;
}

namespace Corvane {

class HandManager;
class Level;
class Mask;
class PaintRoller;

class Turtorial : public easel::Component {
public:
    static constexpr float kMaskWait = 0.5f;
    static constexpr float kRollerWait = 0.2f;
    // The tap points this far beyond the mask or roller along z; the swipe runs at kSwipePosition.
    static constexpr glm::vec3 kHandOffset{0.f, 0.f, 0.5f};
    static constexpr glm::vec3 kSwipePosition{0.f, 0.f, -1.f};

    // On the first level, after the level's Init: points at the first mask.
    void Play(HandManager* handManager, Level* level);
    // A mask was tapped: points at its roller.
    void OnSelectMask();
    // A roller was picked: the swipe.
    void OnSelectPaintRoller();
    // A stroke's peel has ended: points at the next mask.
    void OnCompletePaint();
    easel::Routine ShowHintHand(easel::Ref<Mask> mask, easel::Ref<PaintRoller> roller);
    // Stops a hand routine that is still waiting.
    void StopHand();

private:
    void StartHand(Mask* mask, PaintRoller* roller);
    void ShowTapAt(const easel::Transform& target);

    easel::Ref<Level> _level;
    easel::Ref<HandManager> _handManager;
    easel::RoutineHandle _handRoutine;
};

}  // namespace Corvane
