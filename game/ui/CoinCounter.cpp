/*
 * Animates a number and its scale with two independent tweens, each kept in its own handle.
 * Counting writes every intermediate value to _count and then refreshes the text from it, so the
 * field and the display move together. Both handles are emptied on completion.
 */
#include "game/ui/CoinCounter.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/ui/Util.h"

namespace Varnek::HyperCasual::UI {

namespace tw = easel::tween;

easel::Tween CoinCounter::To(std::int32_t to, float duration) {
    // Two counts running together would take turns overwriting _count.
    KillCountTween();
    const easel::Ref<CoinCounter> self(this);
    _countTweener = tw::To([self] { return self ? static_cast<int>(self->_count) : 0; },
                           [self](int value) {
                               if (!self) return;
                               // Storing each step means a killed count keeps its last value, and
                               // the next one starts from there.
                               self->_count = value;
                               self->UpdateCount();
                           },
                           static_cast<int>(to), duration)
                        .SetTarget(static_cast<const easel::Object*>(this))
                        .OnComplete([self] {
                            if (self) self->_countTweener = {};
                        });
    return _countTweener;
}

void CoinCounter::Set(std::int32_t count) {
    _count = count;
    UpdateCount();
}

void CoinCounter::UpdateCount() {
    // Without a text the count still changes, just unseen.
    if (_amount) _amount->setText(std::to_string(_count));
}

void CoinCounter::PlayInflate() {
    // Restarting midway would begin the growth from a partly inflated scale.
    if (_scaleSeq && _scaleSeq.IsPlaying()) return;
    const easel::Ref<CoinCounter> self(this);
    _scaleSeq = tw::Sequence()
                    .Append(tw::DOScale(transform(), kInflateScale, kInflateUp))
                    .Append(tw::DOScale(transform(), 1.f, kInflateDown).SetEase(easel::Ease::OutBounce))
                    .OnComplete([self] {
                        if (self) self->_scaleSeq = {};
                    });
}

void CoinCounter::KillCountTween() {
    Util::Kill(_countTweener);
}

void CoinCounter::KillScaleSeq() {
    Util::Kill(_scaleSeq);
}

}  // namespace Varnek::HyperCasual::UI
