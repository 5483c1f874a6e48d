#pragma once
// FpsViewTemplate: the frame-rate readout the debug menu can switch on — two lines of ink text with a soft
// white outline at the top left of the HUD, under the example card and the skin button, where it covers no
// control. The game manager writes its text every frame while it is enabled.
namespace easel {
class Text;
class Transform;
}  // namespace easel

namespace Corvane {

class FpsViewTemplate {
public:
    static constexpr const char* kName = "FpsText";
    static constexpr int kFontSize = 34;

    // Builds the readout under `canvas` (the HUD canvas) and returns its text, disabled.
    static easel::Text* Build(easel::Transform* canvas);
};

}  // namespace Corvane
