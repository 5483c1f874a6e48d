/*
 * Hands a finished rewarded advertisement on as a recharge of the wired counter; without a counter
 * it logs an error and changes nothing.
 */
#include "game/puzzle/MaskReward.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "game/puzzle/StackMask.h"

namespace Corvane {

void MaskReward::OnCompleteShowAd() {
    if (!_stackMask) {
        easel::Debug::LogError(
            fmt::format("MaskReward '{}': 補充するカウンターがありません", gameObject().name()));
        return;
    }
    _stackMask->RechargeAllMask();
}

}  // namespace Corvane
