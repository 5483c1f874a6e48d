/*
 * Keeps a mask's count of uses and brings its texts and refill offer into line after each change.
 * Init sets the starting count, which is also the limit for later refills. Using, returning and
 * recharging then change the count first and refresh the display from it; the latter two also have
 * the parent mask check its stack. A count equal to kUnlimited doubles as the flag that turns all
 * of this off.
 */
#include "game/puzzle/StackMask.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/TextMesh.h"
#include "engine/render/Renderer.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/Mask.h"

namespace Corvane {

namespace {

// Refill rule of the remote option usageLimitType; without the service container, the option's default.
std::int32_t UsageLimitType() {
    CoreServices* core = CoreServices::instance();
    return core ? core->remoteConfig().usageLimitType() : 0;
}

}  // namespace

std::string StackMask::CountText(std::int32_t count) {
    return fmt::format("×{}", count);
}

std::string StackMask::RewardText(std::int32_t count) {
    return fmt::format("+{}", count);
}

void StackMask::SetText(const easel::Ref<easel::TextMesh>& text, const std::string& value) {
    if (text) text->setText(value);
}

void StackMask::Init(std::int32_t maskCount, std::shared_ptr<const easel::Texture> texture2D) {
    _leftMaskCount = maskCount;
    if (maskCount == kUnlimited) {
        for (const auto& object : _maskObjects)
            if (object) object->SetActive(false);
        SetText(_textMesh, "");
        SetText(_textMeshShadow, "");
        SetText(_rewardTextMesh, "");
        SetText(_rewardTextMeshShadow, "");
        if (_rewardObject) _rewardObject->SetActive(false);
        return;
    }
    // Kept as the cap for AddMask, the target of RechargeAllMask and the number in the offer's
    // text.
    _maxMaskCount = maskCount;
    if (_rewardObject) {
        _rewardObject->SetActive(false);
        if (auto* renderer = _rewardObject->GetComponentInChildren<easel::Renderer>(true)) {
            easel::Material& material = renderer->material();
            material.SetTexture(kRewardTexture, std::move(texture2D));
            material.SetFloat(kRewardAlpha, kRewardAlphaValue);
        }
    }
    UpdateMask();
}

void StackMask::UpdateMask() {
    for (const auto& object : _maskObjects)
        if (object) object->SetActive(false);
    // At zero the text is emptied instead of showing "×0".
    const std::string text = _leftMaskCount == 0 ? std::string() : CountText(_leftMaskCount);
    SetText(_textMesh, text);
    SetText(_textMeshShadow, text);
}

void StackMask::UpdateReward() {
    if (!_rewardObject) return;
    // The offer needs both conditions, so any other refill rule keeps it hidden even at zero. It
    // names the full limit: with a limit of 3 it reads "+3".
    if (_leftMaskCount == 0 && UsageLimitType() == 1) {
        _rewardObject->SetActive(true);
        const std::string text = RewardText(_maxMaskCount);
        SetText(_rewardTextMesh, text);
        SetText(_rewardTextMeshShadow, text);
    } else {
        _rewardObject->SetActive(false);
    }
}

void StackMask::ReduceMask() {
    // Without this return, 99 would drop to 98 and the mask would become a limited one.
    if (unlimited()) return;
    _leftMaskCount -= 1;
    UpdateMask();
    UpdateReward();
}

void StackMask::AddMask() {
    if (unlimited()) return;
    // With a limit of 3, a count of 3 stays 3, while 0 becomes 1 and UpdateReward then hides the
    // offer.
    _leftMaskCount = std::min(_maxMaskCount, _leftMaskCount + 1);
    UpdateMask();
    UpdateReward();
    CheckParent();
}

void StackMask::RechargeAllMask() {
    if (unlimited()) return;
    _leftMaskCount = _maxMaskCount;
    if (_rewardObject) _rewardObject->SetActive(false);
    // Called after the count is restored, so the parent's check runs against the refilled stack.
    CheckParent();
    UpdateMask();
}

void StackMask::CheckParent() {
    if (_parentMask)
        _parentMask->CheckStack();
    else
        easel::Debug::LogError(fmt::format("StackMask '{}': 親のマスクがありません", gameObject().name()));
}

}  // namespace Corvane
