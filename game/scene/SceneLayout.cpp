/*
 * Names the physics layers the game uses.
 */
#include "game/scene/SceneLayout.h"

#include "engine/physics/LayerMask.h"

namespace Corvane {

void SceneLayout::RegisterLayers() {
    using easel::LayerMask;
    const struct {
        int layer;
        const char* name;
    } layers[] = {{kMaskLayer, "Mask"},
                  {kPaintRollerLayer, "PaintRoller"},
                  {kStackMaskRewardLayer, "StackMaskReward"},
                  {kExampleLayer, "Example"}};
    // A layer that already bears its name is left alone, so registering again sets nothing anew.
    for (const auto& l : layers)
        if (LayerMask::LayerToName(l.layer) != l.name) LayerMask::SetLayerName(l.layer, l.name);
}

}  // namespace Corvane
