#pragma once
// The game's procedural animation clips, made to measure:
//   TurnOver — the tape's peel: the strip lifts from one end and rolls back over itself towards the other
//              end, ending turned over and lifted clear of where it lay;
//   Empty    — the tape at rest: the strip flat;
//   Tap      — the hand's press: a scale pulse down and back;
//   Swipe    — the hand's stroke: along a line and back.
// Strip clips deform the DeformableStrip they are given (whatever object plays them); the hand clips pose
// the playing object's local transform with absolute values, as an authored clip would.
#include <memory>

#include <glm/glm.hpp>

#include "engine/effects/AnimationClip.h"
#include "engine/render/DeformableStrip.h"

namespace easel {

class ProceduralClips {
public:
    struct PeelSettings {
        float duration = 0.8f;
        // Radius of the roll in strip units; 0 picks a tenth of the strip's length.
        float curlRadius = 0.f;
        // Degrees the turned-over part rises from the strip's plane, so it lifts away as it rolls.
        float liftAngle = 12.f;
        // Peel from the last row (v = 1) towards the first instead.
        bool fromFarEnd = false;
    };

    // The strip lies in its xy plane along y and lifts towards -z (towards a camera looking along +z).
    static AnimationClip TurnOver(std::shared_ptr<DeformableStrip> strip, PeelSettings settings);
    static AnimationClip TurnOver(std::shared_ptr<DeformableStrip> strip) {
        return TurnOver(std::move(strip), {});
    }
    static AnimationClip Empty(std::shared_ptr<DeformableStrip> strip);

    // Loops by default: scale goes from restScale to restScale × pressedScale and back.
    static AnimationClip Tap(glm::vec3 restScale = glm::vec3(1.f), float pressedScale = 0.8f,
                             float duration = 0.6f);
    // Loops by default: local position eases from `from` to `to` in the first half and back in the second.
    static AnimationClip Swipe(glm::vec3 from, glm::vec3 to, float duration = 1.2f);

    // The peel pose at `progress` (0 flat, 1 turned over), applied to the strip; exposed for tests.
    static void PosePeel(DeformableStrip& strip, const PeelSettings& settings, float progress);
};

}  // namespace easel
