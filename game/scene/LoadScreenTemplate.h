#pragma once
// LoadScreenTemplate: the cover shown while the game boots (never an empty frame): the soft pastel backdrop,
// the game's name in big rounded letters and its key art, the garment striped with paint. It sits above the
// HUD and below the consent dialog, which opens over it on a first run.
namespace easel {
class SceneObject;
}

namespace Corvane {

class LoadScreenTemplate {
public:
    // Above the HUD and the overlays, below the consent dialog (1000) and the ad cards.
    static constexpr int kSortingOrder = 900;
    static constexpr const char* kTitle = "Pellimor";

    // Builds the cover at the scene root, hidden (the game manager shows it when it starts).
    static easel::SceneObject* Build();
};

}  // namespace Corvane
