#pragma once
// MaskReward: the tappable refill offer of a mask's counter; the level passes OnCompleteShowAd as the
// completion of the rewarded advertisement "MaskChargeReward".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Corvane {

class StackMask;

class MaskReward : public easel::Component {
public:
    // Scene setting: the counter this offer refills.
    easel::Ref<StackMask> _stackMask;

    void OnCompleteShowAd();
};

}  // namespace Corvane
