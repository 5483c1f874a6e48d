#pragma once
// UIRenderer: draws the UI. Overlay canvases (and screen-space camera canvases without a camera) draw on top
// of the cameras, as an overlay source of a SceneRenderer (in render-resolution pixels). Camera canvases
// draw inside their camera's pass and world-space canvases inside the pass of every camera that renders
// their object's layer (a draw source): with their real 3-D placement, depth tested against the scene (they
// write no depth), in the transparent pass, where each canvas sorts as one item at its own position (its
// sorting order first, then back to front) and keeps its internal order.
//
// What is drawn, and in which order, is the canvas walk (CanvasWalker) that the event system's hit test
// reads backwards: active objects with enabled graphics under an enabled canvas, root canvases by sorting
// order (lower first), then depth-first through the scene — so the graphic drawn on top is the one a
// pointer hits first.
//
// Per graphic: Image (simple, sliced, tiled, or filled by fillAmount), RawImage (its texture, render textures
// included, over uvRect), Text (glyph atlases at the canvas's pixel size, bold as the "-Bold" face of the
// font when there is one), an Outline as four offset copies in its colour behind the graphic, and a blinking
// caret in a focused InputField's text. Colour = the graphic's colour × the ColorBlock tint of a Selectable
// that targets it (by its state) × the CanvasGroup alpha above it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace easel {

class Camera;
class DrawList;
class Graphic;
class SceneRenderer;

class UIRenderer {
public:
    // Font used by texts that name none.
    static constexpr std::string_view kDefaultFont = "Fonts/NotoSansCJKjp-Regular";
    // Caret blinks per second (visible for the first half of each blink, solid again after each change).
    static constexpr float kCaretBlinkRate = 0.85f;

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Shaders of the camera and world-space canvases: the UI shaders with depth testing on, made from their
    // sources in each renderer's shader registry.
    static constexpr std::string_view kDepthTestedImageShader = "UI/Default (depth tested)";
    static constexpr std::string_view kDepthTestedTextShader = "UI/Text (depth tested)";

    // Adds the UI to `renderer`: an overlay source and a draw source for the cameras. Returns the overlay
    // source's id; Detach removes both. The sources hold this UIRenderer weakly: once it is gone they draw
    // nothing.
    int Attach(SceneRenderer& renderer);
    void Detach(SceneRenderer& renderer);

    // What the overlay canvases draw this frame, bottom first (the overlay source calls it).
    void AddDraws(DrawList& list);
    // What the camera and world-space canvases seen by `camera` draw (the draw source calls it).
    void AddCameraDraws(const Camera& camera, DrawList& list);

    // The graphics of every canvas in the order they are drawn (the canvas walk's order), bottom first.
    static std::vector<Graphic*> DrawOrder();

    // A text laid out as it is drawn (its font at its canvas's pixel size); none when its font does not load.
    static std::optional<TextLayoutResult> LayoutText(const Text& text);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace easel
