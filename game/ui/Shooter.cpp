/*
 * Builds one sequence for a spray of pooled icons. SpreadFire converts both screen points to the
 * root's plane, takes an icon from the pool for each flight and runs the flights side by side;
 * SpreadAndMove makes a single flight, whose last step switches the icon off and so frees it for
 * the next Get.
 */
#include "game/ui/Shooter.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace Varnek::HyperCasual::UI {

namespace tw = easel::tween;

easel::Sequence Shooter::SpreadFire(int amount, glm::vec3 fromScreenPoint, glm::vec3 toScreenPoint,
                                    glm::vec2 spread, float delay) {
    glm::vec3 from{0.f}, to{0.f};
    const bool placed = _root &&
                        easel::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                            *_root, glm::vec2(fromScreenPoint), nullptr, from) &&
                        easel::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                            *_root, glm::vec2(toScreenPoint), nullptr, to);
    // Checked before the pool is touched, so a failed call takes no icon.
    if (!placed) {
        easel::Debug::LogError("何か失敗してますよ");
        return {};
    }
    easel::Sequence sequence = tw::Sequence().AppendInterval(delay);
    for (int i = 0; i < amount; ++i) {
        easel::RectTransform* icon = _pool.Get();
        if (!icon) break;  // the pool has logged why
        const easel::Sequence flight = SpreadAndMove(icon, from, spread, to);
        // The first flight goes after the delay and the others join it, so they all start
        // together.
        if (i == 0)
            sequence.Append(flight);
        else
            sequence.Join(flight);
    }
    return sequence;
}

easel::Sequence Shooter::SpreadAndMove(easel::RectTransform* t, glm::vec3 from, glm::vec2 spread,
                                       glm::vec3 to) {
    if (!t) return {};
    const float dx = easel::Random::Range(-spread.x / 2.f, spread.x / 2.f);
    const float dy = easel::Random::Range(-spread.y / 2.f, spread.y / 2.f);
    const bool c = easel::Random::Range(0, 2) == 1;
    // Placed at the call, not after the delay; the zero scale keeps the icon unseen until its pop.
    t->setPosition(from);
    t->setLocalScale(glm::vec3(0.f));
    // The callback runs later and the icon may be destroyed by then, so it holds a checked
    // reference.
    const easel::Ref<easel::RectTransform> icon(t);
    return tw::Sequence()
        .Append(tw::DOScale(t, 1.f, kPopDuration).SetEase(easel::Ease::OutBack))
        .Join(tw::DOMove(t, from + glm::vec3(dx, dy, 0.f), kSpreadDuration))
        .AppendInterval(kHoldDuration)
        .Append(tw::DOMoveX(t, to.x, kFlightDuration).SetEase(c ? easel::Ease::OutQuad : easel::Ease::InQuad))
        .Join(tw::DOMoveY(t, to.y, kFlightDuration).SetEase(c ? easel::Ease::InQuad : easel::Ease::OutQuad))
        .AppendCallback([icon] {
            if (icon) icon->gameObject().SetActive(false);
        });
}

void Shooter::Format() {
    _pool.CollectAll();
}

}  // namespace Varnek::HyperCasual::UI
