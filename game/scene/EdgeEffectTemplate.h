#pragma once
// EdgeEffectTemplate: the sparkle that runs round the print area when a layer comes out right
// ("Prefabs/EdgeFinishEffect"). Soft gold and pink sparks fly out from the four sides of the print square
// while a glowing frame of its size swells and fades.
//
// The tree: "EdgeFinishEffect" (the Hollabee::View::EdgeFinishEffect, above the print area's centre, high
// enough to show over every layer and the picked roller) → "Edge" (the print square: its scale is the
// square's size) and "Root" (`_particle`, emitting nothing itself; Play and Stop reach its children) →
// "Bottom", "Top", "Left", "Right" (the shape targets, one line emitter per side) and "Frame" (the mesh
// target: one flat square ring per play). Instantiate it at the scene root.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "game/puzzle/EdgeFinishEffect.h"

namespace easel {
class Mesh;
class SceneObject;
}  // namespace easel

namespace Corvane {

class EdgeEffectTemplate {
public:
    static constexpr std::string_view kPath = "Prefabs/EdgeFinishEffect";
    // Above the layers (they stack from y 0.11) and the picked roller, below the hand.
    static constexpr float kHeight = 0.8f;
    static constexpr float kLifetime = 0.9f;

    // Registers "Prefabs/EdgeFinishEffect" (again, if called twice).
    static void Register();
    // Builds the tree at the scene root and returns its root.
    static easel::SceneObject* Build();
    static Hollabee::View::EdgeFinishEffect* Effect(easel::SceneObject* root);
    // A square ring of side 1 lying in the xz plane, facing +y (towards the camera above the play plane).
    static std::shared_ptr<easel::Mesh> FrameMesh();
};

}  // namespace Corvane
