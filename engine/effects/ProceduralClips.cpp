#include "engine/effects/ProceduralClips.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"

namespace easel {
namespace {

float SmoothStep(float t) {
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void ProceduralClips::PosePeel(DeformableStrip& strip, const PeelSettings& settings, float progress) {
    const float start = strip.RestPosition(0, settings.fromFarEnd ? strip.rows() : 0).y;
    const float end = strip.RestPosition(0, settings.fromFarEnd ? 0 : strip.rows()).y;
    const float length = std::abs(end - start);
    const float along = end >= start ? 1.f : -1.f;
    const float radius = settings.curlRadius > 0.f ? settings.curlRadius : std::max(length * 0.1f, 1e-4f);
    const float halfTurn = glm::pi<float>() * radius;
    const float lift = glm::radians(settings.liftAngle);
    // The roll's line moves from the start until the far end has gone round it too.
    const float front = (length + halfTurn) * SmoothStep(std::clamp(progress, 0.f, 1.f));

    for (int row = 0; row <= strip.rows(); ++row) {
        for (int column = 0; column <= strip.columns(); ++column) {
            const glm::vec3 rest = strip.RestPosition(column, row);
            const float s = (rest.y - start) * along;  // distance from the peeling end
            const float behind = front - s;            // how much of the strip past this point is rolled up
            float s2 = s, lifted = 0.f;
            if (behind > 0.f && behind < halfTurn) {
                // On the roll: round a cylinder resting on the strip at the front line.
                const float angle = behind / radius;
                s2 = front - radius * std::sin(angle);
                lifted = radius * (1.f - std::cos(angle));
            } else if (behind >= halfTurn) {
                // Past the roll: turned over, running back the way it came and rising.
                const float over = behind - halfTurn;
                s2 = front + over * std::cos(lift);
                lifted = 2.f * radius + over * std::sin(lift);
            }
            strip.SetPosition(column, row, {rest.x, start + s2 * along, rest.z - lifted});
        }
    }
    strip.Apply();
}

AnimationClip ProceduralClips::TurnOver(std::shared_ptr<DeformableStrip> strip, PeelSettings settings) {
    const float duration = settings.duration;
    return AnimationClip(
        "TurnOver", duration,
        [strip = std::move(strip), settings](SceneObject&, float t) {
            if (strip) PosePeel(*strip, settings, t);
        },
        false);
}

AnimationClip ProceduralClips::Empty(std::shared_ptr<DeformableStrip> strip) {
    return AnimationClip(
        "Empty", 0.f,
        [strip = std::move(strip)](SceneObject&, float) {
            if (!strip) return;
            strip->Reset();
            strip->Apply();
        },
        false);
}

AnimationClip ProceduralClips::Tap(glm::vec3 restScale, float pressedScale, float duration) {
    return AnimationClip(
        "Tap", duration,
        [restScale, pressedScale](SceneObject& target, float t) {
            const float press = std::sin(glm::pi<float>() * t);
            target.transform().setLocalScale(restScale * (1.f + (pressedScale - 1.f) * press));
        },
        true);
}

AnimationClip ProceduralClips::Swipe(glm::vec3 from, glm::vec3 to, float duration) {
    return AnimationClip(
        "Swipe", duration,
        [from, to](SceneObject& target, float t) {
            const float out = t < 0.5f ? SmoothStep(t * 2.f) : SmoothStep(2.f - t * 2.f);
            target.transform().setLocalPosition(from + (to - from) * out);
        },
        true);
}

}  // namespace easel
