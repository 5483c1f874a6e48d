#pragma once
// MaxSdkWrapperBase: what the ad state machine calls instead of the ad-mediation SDK. Implementations report
// the SDK's ad events back through the nine callbacks they were given; a missing callback is skipped.
#include <functional>
#include <optional>
#include <utility>

namespace Varnek {

class MaxSdkWrapperBase {
public:
    struct Callbacks {
        std::function<void()> OnInterstitialLoadFailed;
        std::function<void()> OnInterstitialFailedToDisplay;
        std::function<void()> OnInterstitialDisplayed;
        std::function<void()> OnInterstitialHidden;
        std::function<void()> OnRewardedLoadFailed;
        std::function<void()> OnRewardedFailedToDisplay;
        std::function<void()> OnRewardedDisplayed;
        std::function<void()> OnRewardedReceivedReward;
        std::function<void()> OnRewardedHidden;
    };

    explicit MaxSdkWrapperBase(Callbacks callbacks) : callbacks(std::move(callbacks)) {}
    virtual ~MaxSdkWrapperBase() = default;
    MaxSdkWrapperBase(const MaxSdkWrapperBase&) = delete;
    MaxSdkWrapperBase& operator=(const MaxSdkWrapperBase&) = delete;

    // Passes consent and subscribes the ad events.
    virtual void Start() = 0;
    // Creates and shows the banner.
    virtual bool StartBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool SdkReady() = 0;
    // Whether the consent rules apply; no value while the SDK does not know.
    virtual std::optional<bool> NeedsGdprConsent() = 0;
    virtual bool InterstitialReady() = 0;
    virtual bool RewardedReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    virtual void Update() {}
    virtual void ShowMediationDebugger() {}

protected:
    // Calls one callback when it is set.
    void Invoke(std::function<void()> Callbacks::*slot) const {
        if (const auto& callback = callbacks.*slot) callback();
    }

    Callbacks callbacks;
};

}  // namespace Varnek
