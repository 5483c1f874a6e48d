#pragma once
// CoinCounter: a number display of the hyper-casual UI kit that counts up or down to a value and can give a
// little inflate bounce.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Varnek::HyperCasual::UI {

class CoinCounter : public easel::Component {
public:
    // Scene settings.
    easel::Ref<easel::Text> _amount;
    // The running count tween, or none.
    easel::Tween _countTweener;
    // The running inflate sequence, or none.
    easel::Sequence _scaleSeq;
    std::int32_t _count = 0;

    static constexpr float kInflateScale = 1.5f;
    static constexpr float kInflateUp = 0.15f;
    static constexpr float kInflateDown = 0.25f;

    // Counts from the shown value to `to` over `duration`, rewriting the text on every step.
    easel::Tween To(std::int32_t to, float duration);
    void Set(std::int32_t count);
    void UpdateCount();
    // Grows to 1.5 and bounces back to 1; a call while it plays changes nothing.
    void PlayInflate();
    void KillCountTween();
    void KillScaleSeq();
};

}  // namespace Varnek::HyperCasual::UI
