/*
 * Runs one surprise showing as a small state machine that its owner polls. PlaySurprisedReward
 * readies the overlay, CanSetReward fills it with a skin, and the overlay's two buttons call back
 * into OnClaim or OnDecline. A claim goes out to the ad facade and returns through OnReward and
 * OnCompleteShowAd, where the skin is granted and ChangeState begins the timed finish. Callbacks
 * can arrive late, so a grant depends on both the showing number and the current states.
 */
#include "game/rewards/SurpriseOverRayManager.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Awaitables.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizationManager.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SurpriseOverRay.h"

namespace Corvane {

using Varnek::Localization::LocalizationKey;
using Varnek::Localization::LocalizationManager;

void SurpriseOverRayManager::PlaySurprisedReward(CoreServices* core) {
    _core = core;
    // Counted before anything else, so a reward still pending from showing 1 no longer matches
    // once showing 2 has begun.
    ++_showing;
    // A finish timer left from an earlier claim would otherwise set Complete in the middle of this
    // showing.
    StopRoutine(_changeState);
    if (!_surpriseOverRay) {
        if (!_template) _template = easel::Resources::Load<easel::Template>(kTemplatePath);
        easel::SceneObject* overlay = _template ? easel::Instantiate(*_template) : nullptr;
        _surpriseOverRay = overlay ? overlay->GetComponent<SurpriseOverRay>() : nullptr;
        if (!_surpriseOverRay) {
            // Nothing can be shown: finish, so the level end goes on instead of waiting for ever.
            easel::Debug::LogErrorf("SurpriseOverRayManager: \"{}\" gives no SurpriseOverRay; no surprise",
                                    kTemplatePath);
            // Without this, each further attempt would leave another unusable instance in the
            // scene.
            if (overlay) easel::Destroy(overlay);
            _surpriseState = SurpriseState::Complete;
            return;
        }
    }
    // Must precede CanSetReward, which overwrites it with Complete when there is nothing to offer;
    // in the reverse order the poller would wait on Display.
    _surpriseState = SurpriseState::Display;
    _surpriseOverRay->PrepareByOpenedItem();
    _surpriseOverRay->SetHeader(LocalizationManager::GetText(LocalizationKey::surpriseRewardHeader));
    if (!CanSetReward()) return;

    // The overlay may outlive this component (it sits at the scene root): its callbacks hold a Ref.
    const easel::Ref<SurpriseOverRayManager> self = this;
    // The null completion callback means Complete comes from OnDecline or ChangeState and does not
    // wait for the overlay to close.
    _surpriseOverRay->Play(
        [self] {
            if (self) self->OnClaim();
        },
        [self] {
            if (self) self->OnDecline();
        },
        nullptr);
}

bool SurpriseOverRayManager::CanSetReward() {
    if (!_core) {
        easel::Debug::LogError("SurpriseOverRayManager: no service container; no surprise");
        _surpriseState = SurpriseState::Complete;
        return false;
    }
    SaveData& saveData = _core->saveData();
    const std::vector<std::int32_t> ids = saveData.GetSkinIds(Skin::state::NotShow);
    if (ids.empty()) {
        _surpriseState = SurpriseState::Complete;
        return false;
    }
    const Skin skin;
    // A skin without a preview model cannot be shown: it stays unseen and the next unseen one is offered.
    for (const std::int32_t id : ids) {
        // With unseen ids 3 and 5 and no preview for 3, the loop offers 5 and leaves 3 as NotShow,
        // so it is tried again next time.
        const std::shared_ptr<const easel::Template> preview = skin.GetPreviewObject(id);
        if (!preview) {
            easel::Debug::LogWarning(
                fmt::format("SurpriseOverRayManager: skin {} has no preview model; it is not offered", id));
            continue;
        }
        _id = id;
        _surpriseOverRay->SetReward(*preview);
        // Written before the player answers, so a decline or a quit does not bring the same skin
        // back as unseen.
        saveData.SetSkinState(_id, Skin::state::Lock);
        saveData.Save();
        return true;
    }
    easel::Debug::LogWarning("SurpriseOverRayManager: no unseen skin has a preview model; no surprise");
    _surpriseState = SurpriseState::Complete;
    return false;
}

void SurpriseOverRayManager::OnClaim() {
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (!ads) {
        // As with an ad that fails: the offer stays open with its buttons.
        easel::Debug::LogWarning("SurpriseOverRayManager: no ad facade yet; the claim waits");
        return;
    }
    const easel::Ref<SurpriseOverRayManager> self = this;
    // Copied at the tap; reading the member inside the callback would compare the counter with
    // itself.
    const std::uint64_t showing = _showing;
    ads->ShowRewarded(
        [self, showing] {
            if (self) self->OnReward(showing);
        },
        std::string(kPlacement));
}

// A matching number is not enough: after a decline it stays the same until the next showing, so
// OnCompleteShowAd checks the states too.
void SurpriseOverRayManager::OnReward(std::uint64_t showing) {
    if (showing != _showing) {
        easel::Debug::LogWarning("SurpriseOverRayManager: a reward for an earlier surprise arrived; dropped");
        return;
    }
    OnCompleteShowAd();
}

void SurpriseOverRayManager::OnCompleteShowAd() {
    // The reward acts once, and only while its offer is open.
    const bool open = _surpriseState == SurpriseState::Display && _surpriseOverRay &&
                      _surpriseOverRay->state() == SurpriseOverRay::State::WaitClaimOrDecline;
    if (!open) {
        easel::Debug::LogWarning(fmt::format(
            "SurpriseOverRayManager: a reward arrived after the offer closed ({}, overlay {}); dropped",
            ToString(_surpriseState),
            _surpriseOverRay ? ToString(_surpriseOverRay->state()) : std::string("gone")));
        return;
    }
    _shownReward = true;
    if (_core) {
        _core->saveData().SetSkinState(_id, Skin::state::Select);
        _core->saveData().Save();
    }
    // Moves the overlay out of WaitClaimOrDecline, so a second reward is refused although
    // _surpriseState is still Display.
    _surpriseOverRay->Claim();
    _changeState = StartRoutine(ChangeState());
}

void SurpriseOverRayManager::OnDecline() {
    _surpriseState = SurpriseState::Complete;
}

// Holds Display for kClaimSeconds after the grant: a reward at 10 s gives Complete at about 12 s.
easel::Routine SurpriseOverRayManager::ChangeState() {
    co_await easel::WaitSeconds{kClaimSeconds};
    _surpriseState = SurpriseState::Complete;
}

std::string_view ToString(SurpriseOverRayManager::SurpriseState s) {
    switch (s) {
        case SurpriseOverRayManager::SurpriseState::None:
            return "None";
        case SurpriseOverRayManager::SurpriseState::Display:
            return "Display";
        case SurpriseOverRayManager::SurpriseState::Complete:
            return "Complete";
    }
    // Reached only by a value outside the enum, such as a cast 7.
    return "?";
}

}  // namespace Corvane
