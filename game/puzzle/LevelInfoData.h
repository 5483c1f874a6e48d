#pragma once
// LevelInfoData: every level record of the game, in one list (the framework manager finds a level by name).
#include <memory>
#include <vector>

#include "game/puzzle/LevelInfo.h"

namespace Corvane {

struct LevelInfoData {
    std::vector<std::shared_ptr<LevelInfo>> levelInfos;
};

}  // namespace Corvane
