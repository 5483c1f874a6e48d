#pragma once
// MaxSdkWrapper: drives the ad-mediation SDK with one interstitial, one rewarded and one banner ad unit and
// forwards the SDK's ad events to the state machine's callbacks. Without an SDK key (or without an SDK on the
// device) nothing is ever initialised and SdkReady stays false; a unit without an id is never initialised.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/MaxSdkWrapperBase.h"
#include "services/ads/AdMediationSdk.h"

namespace Varnek {

class MaxSdkWrapper : public MaxSdkWrapperBase {
public:
    // `sdk` defaults to the device's installed SDK.
    MaxSdkWrapper(Callbacks callbacks, const std::string& sdkKey, std::string interstitialUnitId,
                  std::string rewardedUnitId, std::string bannerUnitId,
                  std::shared_ptr<pellimor::services::AdMediationSdk> sdk =
                      pellimor::services::AdMediationSdk::current());
    ~MaxSdkWrapper() override;

    void Start() override;
    bool StartBanner() override;
    void HideBanner() override;
    bool SdkReady() override { return sdkInitialized; }
    std::optional<bool> NeedsGdprConsent() override { return needsGdprConsent; }
    bool InterstitialReady() override;
    bool RewardedReady() override;
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void ShowMediationDebugger() override;

private:
    void OnSdkInitialized(pellimor::services::AdMediationSdk::ConsentDialogState state);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    std::shared_ptr<pellimor::services::AdMediationSdk> sdk_;
    // Our handlers in the SDK's events; destroyed with us, they remove only ours.
    std::vector<pellimor::services::Subscription> subscriptions_;
    bool sdkInitialized = false;
    bool interstitialInitialized = false;
    bool rewardedInitialized = false;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
    std::optional<bool> needsGdprConsent;
};

}  // namespace Varnek
