#pragma once
// MaskRollerManager: one set of masks and rollers, serving the levels with `_num` layers. Each level runs
// Init on every set; only the set whose `_num` equals the layer count shows its masks and rollers, the
// others stay hidden. The group operations serve the level, the hint and the tutorial.
//
// The arrays are scene settings: `_masks[i]` is numbered i + 1, `_paintRollers[i]` likewise. Arrays shorter
// than `_num`, or colours shorter than the layers, are reported and never read past their ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Corvane {

class Mask;
class PaintRoller;

class MaskRollerManager : public easel::Component {
public:
    // Scene settings.
    std::int32_t _num = 0;
    std::vector<easel::Ref<Mask>> _masks;
    std::vector<easel::Ref<PaintRoller>> _paintRollers;

    void Init(const std::vector<std::shared_ptr<const easel::Texture>>& maskTextures,
              const std::vector<easel::Color>& rollerColors, std::int32_t maskCount);
    void SetRandom();
    // Every mask except selectedMask goes off screen.
    void MaskExitScreen(Mask* selectedMask);
    // Every mask not numbered maskNum goes off screen; returns the (last) one numbered maskNum, or null.
    Mask* MaskExitScreen(std::int32_t maskNum);
    // Every mask not numbered maskNum stops taking taps; returns the (last) one numbered maskNum, or null.
    Mask* MaskDisable(std::int32_t maskNum);
    // Every mask except selectedMask returns to its place; with null, every mask.
    void ResetMask(Mask* selectedMask = nullptr);
    void PaintRollerEnterScreen();
    void PaintRollerExitScreen(PaintRoller* selectedRoller);
    PaintRoller* PaintRollerExitScreen(std::int32_t rollerNum);
    PaintRoller* PaintRollerDisable(std::int32_t rollerNum);
    // Every mask with uses left and every roller take taps again.
    void EnableTapAll();
    void ResetPaintRoller();
    // One use back for every mask numbered lastMaskNum.
    void MaskAdd(std::int32_t lastMaskNum);
    void ResetMaskStacks();
    // Whether a mask from index num on has no use left: the player cannot finish without undoing.
    bool IsCheckMate(std::int32_t num) const;
    void GameOver();
    void DisableAll();
};

}  // namespace Corvane
