#pragma once
// UIRenderer: draws the screen-space UI on top of the cameras, as an overlay source of a SceneRenderer (in
// render-resolution pixels). What is drawn, and in which order, mirrors the event system's hit test: active
// objects with enabled graphics under an enabled canvas, root canvases by sorting order (lower first), then
// depth-first through the scene — so the graphic drawn on top is the one a pointer hits first.
//
// Per graphic: Image (simple, or filled by fillAmount; sliced and tiled draw as simple), RawImage (its
// texture, render textures included, over uvRect), Text (glyph atlases at the canvas's pixel size, bold as
// the "-Bold" face of the font when there is one), an Outline as four offset copies in its colour behind
// the graphic, and a blinking caret in a focused InputField's text. Colour = the graphic's colour × the
// ColorBlock tint of a Selectable that targets it (by its state) × the CanvasGroup alpha above it.
// Overlay canvases are drawn (and screen-space camera canvases without a camera); world-space ones are not.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace easel {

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

    // Adds the UI as an overlay source of `renderer`; the id removes it (SceneRenderer::RemoveOverlaySource).
    // The source holds this renderer weakly: once it is gone the source draws nothing.
    int Attach(SceneRenderer& renderer);

    // What the UI draws this frame, bottom first (the overlay source calls it).
    void AddDraws(DrawList& list);

    // The graphics that draw, bottom first: the reverse of EventSystem's hit order.
    static std::vector<Graphic*> DrawOrder();

    // A text laid out as it is drawn (its font at its canvas's pixel size); none when its font does not load.
    static std::optional<TextLayoutResult> LayoutText(const Text& text);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace easel
