/*
 * Writes the fade and speed values straight into the frame material; without a renderer each call
 * does nothing, and fading out leaves the renderer enabled.
 */
#include "game/puzzle/Frame.h"

#include "engine/render/Renderer.h"

namespace Corvane {

void Frame::FrameFadeIn() {
    if (!_frameRenderer) return;
    if (!_frameRenderer->enabled()) _frameRenderer->setEnabled(true);
    _frameRenderer->material().SetFloat("Alpha", kShownAlpha);
}

void Frame::FrameFadeOut() {
    if (_frameRenderer) _frameRenderer->material().SetFloat("Alpha", kHiddenAlpha);
}

void Frame::SetGridSpeed(float val) {
    if (_frameRenderer) _frameRenderer->material().SetFloat("UVSpeed", val);
}

}  // namespace Corvane
