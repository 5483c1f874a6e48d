#pragma once
// PositionRandomizer: shuffles the places of a set's masks among themselves and of its rollers among
// themselves (the engine's random generator, so a seeded run repeats). Empty entries keep no place and get
// none; arrays of unequal length are reported and each is shuffled within its own length.
#include <vector>

#include "engine/core/Ref.h"

namespace Corvane {

class Mask;
class PaintRoller;

class PositionRandomizer {
public:
    static void PosRandom(const std::vector<easel::Ref<Mask>>& masks,
                          const std::vector<easel::Ref<PaintRoller>>& rollers);
};

}  // namespace Corvane
