/*
 * Looks up a graphic's canvas and inherited group alpha afresh on each call, storing neither in
 * it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"

namespace easel {

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

float Graphic::groupAlpha() const {
    return CanvasGroupState::At(transform()).alpha;
}

}  // namespace easel
