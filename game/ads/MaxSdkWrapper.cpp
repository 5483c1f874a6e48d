/*
 * Passes ad requests from the game to the mediation SDK and turns the SDK's events into
 * argument-free callbacks. The constructor hooks the initialisation event and starts the SDK; that
 * event stores the consent answer and raises sdkInitialized. Start then passes on consent and
 * hooks the ad events for each unit that has an id, which unlocks loading and showing that unit. A
 * Start made before the initialisation event hooks nothing, so it has to come after SdkReady turns
 * true.
 */
#include "game/ads/MaxSdkWrapper.h"

#include <utility>

#include "engine/core/Debug.h"

namespace Varnek {
namespace {

using easel::Debug;
using pellimor::services::AdMediationSdk;

const char* ConsentStateName(AdMediationSdk::ConsentDialogState state) {
    switch (state) {
        case AdMediationSdk::ConsentDialogState::Unknown:
            return "Unknown";
        case AdMediationSdk::ConsentDialogState::Applies:
            return "Applies";
        case AdMediationSdk::ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
    }
    // Reached only by a value outside the three enumerators.
    return "Unknown";
}

}  // namespace

// With an empty key or no SDK the constructor returns early: sdk_ stays null and no event can
// raise sdkInitialized. The other methods test a flag or the consent value before they use sdk_,
// so they remain callable on such an object.
MaxSdkWrapper::MaxSdkWrapper(Callbacks callbacks, const std::string& sdkKey, std::string interstitialUnitId,
                             std::string rewardedUnitId, std::string bannerUnitId,
                             std::shared_ptr<AdMediationSdk> sdk)
    : MaxSdkWrapperBase(std::move(callbacks)) {
    if (sdkKey.empty()) return;
    if (!sdk) {
        Debug::LogWarning("MaxSdkWrapper: no ad SDK on this device");
        return;
    }
    sdk_ = std::move(sdk);
    // The parameters hide the members of the same name, so this-> is needed to reach the members.
    this->interstitialUnitId = std::move(interstitialUnitId);
    this->rewardedUnitId = std::move(rewardedUnitId);
    this->bannerUnitId = std::move(bannerUnitId);
    // Subscribed before InitializeSdk, so an event raised during that call is not missed.
    subscriptions_.push_back(sdk_->events().onSdkInitialized.Subscribe(
        [this](AdMediationSdk::ConsentDialogState state) { OnSdkInitialized(state); }));
    sdk_->SetSdkKey(sdkKey);
    sdk_->InitializeSdk();
}

// The SDK outlives us: the subscriptions go with us and take our handlers (and only ours) with them.
MaxSdkWrapper::~MaxSdkWrapper() = default;

void MaxSdkWrapper::OnSdkInitialized(AdMediationSdk::ConsentDialogState state) {
    Debug::Log(std::string("MaxSdkBase.ConsentDialogState= ") + ConsentStateName(state));
    switch (state) {
        case AdMediationSdk::ConsentDialogState::Unknown:
            // Unknown empties the optional instead of storing false, so callers can tell "no
            // answer" from "does not apply".
            needsGdprConsent.reset();
            break;
        case AdMediationSdk::ConsentDialogState::Applies:
            needsGdprConsent = true;
            break;
        case AdMediationSdk::ConsentDialogState::DoesNotApply:
            needsGdprConsent = false;
            break;
    }
    // Set after the consent answer is stored, so a caller that waits for SdkReady can read
    // NeedsGdprConsent at once.
    sdkInitialized = true;
}

void MaxSdkWrapper::Start() {
    // Compares the value, not its presence: an empty optional and a stored false both skip the
    // call, while a bare test of the optional would also pass for a stored false.
    if (needsGdprConsent == true) {
        Debug::Log("MaxSdk.SetHasUserConsent(true)");
        sdk_->SetHasUserConsent(true);
    }
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void MaxSdkWrapper::InitializeInterstitialAds() {
    // Once: a second Start must not double every event.
    if (!sdkInitialized || interstitialUnitId.empty() || interstitialInitialized) return;
    auto& events = sdk_->events();
    // Both arguments are dropped because the callbacks take none. Capturing this is tied to
    // subscriptions_, which ends the handler together with this object.
    subscriptions_.push_back(events.onInterstitialLoadFailed.Subscribe(
        [this](const std::string&, int) { Invoke(&Callbacks::OnInterstitialLoadFailed); }));
    subscriptions_.push_back(events.onInterstitialFailedToDisplay.Subscribe(
        [this](const std::string&, int) { Invoke(&Callbacks::OnInterstitialFailedToDisplay); }));
    subscriptions_.push_back(events.onInterstitialDisplayed.Subscribe(
        [this](const std::string&) { Invoke(&Callbacks::OnInterstitialDisplayed); }));
    subscriptions_.push_back(events.onInterstitialHidden.Subscribe([this](const std::string& adUnitId) {
        Debug::Log("OnInterstitialHiddenEvent: " + adUnitId);
        Invoke(&Callbacks::OnInterstitialHidden);
    }));
    // Implies that sdk_ is set and the unit id is not empty; the load, show and ready methods rely
    // on it.
    interstitialInitialized = true;
}

// Has its own flag, so a missing rewarded id leaves the interstitial unit working, and the other
// way round.
void MaxSdkWrapper::InitializeRewardedAds() {
    if (!sdkInitialized || rewardedUnitId.empty() || rewardedInitialized) return;
    auto& events = sdk_->events();
    subscriptions_.push_back(events.onRewardedLoadFailed.Subscribe(
        [this](const std::string&, int) { Invoke(&Callbacks::OnRewardedLoadFailed); }));
    subscriptions_.push_back(events.onRewardedFailedToDisplay.Subscribe(
        [this](const std::string&, int) { Invoke(&Callbacks::OnRewardedFailedToDisplay); }));
    subscriptions_.push_back(events.onRewardedDisplayed.Subscribe(
        [this](const std::string&) { Invoke(&Callbacks::OnRewardedDisplayed); }));
    // The reward is forwarded separately from the hidden event, and without its arguments: the
    // receiver learns that there was a reward, not which one.
    subscriptions_.push_back(
        events.onRewardedReceivedReward.Subscribe([this](const std::string&, const std::string&, int) {
            Invoke(&Callbacks::OnRewardedReceivedReward);
        }));
    subscriptions_.push_back(events.onRewardedHidden.Subscribe(
        [this](const std::string&) { Invoke(&Callbacks::OnRewardedHidden); }));
    rewardedInitialized = true;
}

bool MaxSdkWrapper::InterstitialReady() {
    // The flag is tested first, so sdk_ is not touched while it may still be null.
    return interstitialInitialized && sdk_->IsInterstitialReady(interstitialUnitId);
}

bool MaxSdkWrapper::RewardedReady() {
    return rewardedInitialized && sdk_->IsRewardedAdReady(rewardedUnitId);
}

void MaxSdkWrapper::LoadInterstitial() {
    // Returns without a callback, so a caller waiting for a load result gets none from this call.
    if (!interstitialInitialized) return;
    Debug::Log("MaxSdk.LoadInterstitial");
    sdk_->LoadInterstitial(interstitialUnitId);
}

void MaxSdkWrapper::LoadRewarded() {
    if (!rewardedInitialized) return;
    Debug::Log("MaxSdk.LoadRewarded");
    sdk_->LoadRewardedAd(rewardedUnitId);
}

void MaxSdkWrapper::ShowInterstitial() {
    if (InterstitialReady()) {
        Debug::Log("MaxSdk.ShowInterstitial");
        sdk_->ShowInterstitial(interstitialUnitId);
    } else {
        // An ad that is not ready is reported as a load failure, not a display failure, and the
        // callback runs before this method returns.
        Invoke(&Callbacks::OnInterstitialLoadFailed);
    }
}

void MaxSdkWrapper::ShowRewarded() {
    if (RewardedReady()) {
        Debug::Log("MaxSdk.ShowRewarded");
        sdk_->ShowRewardedAd(rewardedUnitId);
    } else {
        Invoke(&Callbacks::OnRewardedLoadFailed);
    }
}

bool MaxSdkWrapper::StartBanner() {
    if (sdkInitialized && !bannerUnitId.empty()) {
        // Creation comes first because the colour and show calls refer to the banner by the same
        // id.
        sdk_->CreateBanner(bannerUnitId, AdMediationSdk::BannerPosition::BottomCenter);
        sdk_->SetBannerBackgroundColor(bannerUnitId, 0xFFFFFFFFu);
        sdk_->ShowBanner(bannerUnitId);
    }
    return false;
}

void MaxSdkWrapper::HideBanner() {
    if (sdkInitialized && !bannerUnitId.empty()) sdk_->HideBanner(bannerUnitId);
}

void MaxSdkWrapper::ShowMediationDebugger() {
    if (sdkInitialized) sdk_->ShowMediationDebugger();
}

}  // namespace Varnek
