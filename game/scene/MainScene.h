#pragma once
// MainScene: builds the game's one scene — camera, background, the level root with the level object
// (Corvane::Level and its LevelBuilder), item root, hanger display, stroke nodes and the four mask-and-roller
// sets, the grid frame, the example picture with its own camera and render texture (outside the level
// root), a collider under the play area for drag rays, the game manager with the level records, the main
// button on a full-screen UI element, the HUD over it, the hint hand, the edge effect and the confetti of a
// cleared level. The game manager then builds the saved level and slides it in.
#include <memory>

namespace easel {
class RenderTexture;
}

namespace Corvane {

class MainScene {
public:
    // Registers the scene's templates and layers (again, if called twice). Build calls it.
    static void Register();
    // Builds the scene into the current one.
    static void Build();
    // The texture the example camera renders into (the HUD shows it); null before Build.
    static std::shared_ptr<easel::RenderTexture> ExampleTexture();
};

}  // namespace Corvane
