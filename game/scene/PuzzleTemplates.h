#pragma once
// PuzzleTemplates: the puzzle's pieces as templates built in code — the paint area a mask clones
// ("Prefabs/PaintArea"), one mask with its tape, place marker, counter texts and refill offer
// ("Prefabs/Mask"), one paint roller with its handle and paint particles ("Prefabs/PaintRoller"), the
// hanger display ("Prefabs/Hanger"), and the
// four mask-and-roller sets ("Prefabs/MaskRollerSet1" … "4": `_num` masks and rollers numbered 1 … N in
// their places, see SceneLayout).
#include <memory>
#include <string>

namespace easel {
class Material;
}

namespace Corvane {

class PuzzleTemplates {
public:
    static constexpr int kSetCount = 4;
    // Registers every template above (again, if called twice). SceneLayout::RegisterLayers first.
    static void Register();
    // "Prefabs/MaskRollerSet<num>".
    static std::string SetPath(int num);
    // The paint material of the tape, the paint areas and the example picture, with the values the game
    // sets (paint shown as paint, cut to the shape).
    static std::shared_ptr<easel::Material> PaintMaterial(bool tape);
};

}  // namespace Corvane
