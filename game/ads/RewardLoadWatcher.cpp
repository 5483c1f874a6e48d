/*
 * Polls for a rewarded ad every frame and writes the answer to the scene objects, so a change
 * needs no event to be noticed. Update passes RewardedReady to SetState, while the icon's tween
 * runs independently from Start to OnDestroy.
 */
#include "game/ads/RewardLoadWatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"

namespace Corvane {
namespace {

void SetShown(const easel::Ref<easel::Transform>& target, bool shown) {
    if (target) target->gameObject().SetActive(shown);
}

}  // namespace

// Each loop adds 360° at constant speed and so ends where it began: the repeats join without a
// jump.
void RewardLoadWatcher::Start() {
    // Started here rather than on creation so that references set right after AddComponent count too.
    if (_loadImageTransform)
        _loadingTween = easel::tween::DOLocalRotate(_loadImageTransform, {0.f, 0.f, 360.f}, kTurnSeconds)
                            .SetRelative(true)
                            .SetEase(easel::Ease::Linear)
                            .SetLoops(-1);
}

void RewardLoadWatcher::Update() {
    SetState(RewardedReady());
}

void RewardLoadWatcher::OnDestroy() {
    // The tween loops endlessly and would not finish by itself.
    _loadingTween.Kill();
}

void RewardLoadWatcher::SetState(bool b) {
    if (_button) _button->setEnabled(b);
    if (_eventTrigger) _eventTrigger->setEnabled(b);
    for (const auto& other : _ottherTransform) SetShown(other, b);
    SetShown(_grayOutTransform, !b);
    SetShown(_loadImageTransform, !b);
}

bool RewardLoadWatcher::RewardedReady() {
    CoreServices* services = CoreServices::instance();
    Varnek::HcAd::AppAdManager* ads = services ? services->adManager() : nullptr;
    return ads && ads->RewardedReady();
}

}  // namespace Corvane
