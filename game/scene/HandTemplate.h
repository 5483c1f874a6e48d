#pragma once
// HandTemplate: the pointing hand of the tutorial and the paid hint ("Prefabs/HintHand"), a soft, rounded
// gloved hand pointing down at its target, drawn high above the play area so it shows over every piece.
//
// The tree: "HintHand" (stays at the origin, so callers pass world positions; instantiate it at the scene
// root) → "Hand" (the HandManager; hidden until first shown; DisplayHand moves it) → "Pose" (the Animator:
// "Tap" presses at the fingertip, "Swipe" runs up the stroke; the clips pose this child only, so they never
// undo DisplayHand) → "Drawing" (one mesh in one draw).
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "game/puzzle/HandManager.h"

namespace easel {
class Mesh;
class SceneObject;
}  // namespace easel

namespace Corvane {

class HandTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/HintHand";

    // How high above the play plane the hand is drawn (the camera looks down from y 10).
    static constexpr float kLift = 2.f;
    // The fingertip relative to the hand's point: callers point 0.5 beyond a target along z, so the tip lands
    // just past the target's centre.
    static constexpr glm::vec3 kTapRest{0.f, kLift, -0.46f};
    // The swipe's hand point is (0, 0, -1): the fingertip runs from the stroke's start up the tape.
    static constexpr glm::vec3 kSwipeFrom{0.f, kLift, 0.28f};
    static constexpr glm::vec3 kSwipeTo{0.f, kLift, 1.2f};
    static constexpr float kTapDuration = 0.7f;
    static constexpr float kPressedScale = 0.86f;
    static constexpr float kSwipeDuration = 1.3f;

    // Registers "Prefabs/HintHand" (again, if called twice).
    static void Register();
    // Builds the tree at the scene root and returns its root.
    static easel::SceneObject* Build();
    // The hand of a built tree (null for another tree).
    static HandManager* Hand(easel::SceneObject* root);
    // The drawing: outlines and fills of the parts, back to front, the fingertip at the origin and the hand
    // above it along +y, facing -z like the engine's flat meshes.
    static std::shared_ptr<easel::Mesh> HandMesh();
};

}  // namespace Corvane
