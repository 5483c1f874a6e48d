#pragma once
// AdMediationSdk: the ad-mediation SDK as the game's ad wrapper sees it — initialise with an SDK key (which
// reports the consent-dialog state), per ad unit load / is-ready / show for interstitial and rewarded ads
// with their nine events, a bottom banner, the mediation debugger and the user-consent flag.
//
// Events are delivered on the main thread, to every subscriber in the order they subscribed: the game's ad
// wrapper and an ad component of a scene may listen at once, and each removes only its own handlers (by
// dropping its Subscription).
//
// The game reaches the device through current(): the one installed with SetCurrent (the desktop house-ad
// network installs itself there; tests install a FakeAdMediationSdk). With none installed there is no ad
// SDK at all and the wrapper stays uninitialised.
//
// The SDK key is a secret: implementations never log it or write it anywhere.
#include <memory>
#include <string>

#include "services/ads/SdkEvent.h"

namespace pellimor::services {

class AdMediationSdk {
public:
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    enum class BannerPosition { BottomCenter };

    // Every ad event names its ad unit; failures carry the SDK's error code, rewards a label and an amount.
    using AdEvent = SdkEvent<const std::string& /*adUnitId*/>;
    using AdErrorEvent = SdkEvent<const std::string& /*adUnitId*/, int /*errorCode*/>;
    using RewardEvent =
        SdkEvent<const std::string& /*adUnitId*/, const std::string& /*label*/, int /*amount*/>;

    // Each event takes any number of subscribers (SdkEvent::Subscribe).
    struct Events {
        SdkEvent<ConsentDialogState> onSdkInitialized;
        AdErrorEvent onInterstitialLoadFailed;
        AdErrorEvent onInterstitialFailedToDisplay;
        AdEvent onInterstitialDisplayed;
        AdEvent onInterstitialHidden;
        AdErrorEvent onRewardedLoadFailed;
        AdErrorEvent onRewardedFailedToDisplay;
        AdEvent onRewardedDisplayed;
        RewardEvent onRewardedReceivedReward;
        AdEvent onRewardedHidden;
    };

    virtual ~AdMediationSdk() = default;

    // Where the SDK delivers its events; subscribe to the ones you need.
    virtual Events& events() = 0;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts initialisation; onSdkInitialized follows (possibly frames later).
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    // Colour as 0xRRGGBBAA.
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, unsigned rgba) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    // The installed SDK, or null when there is none.
    static std::shared_ptr<AdMediationSdk> current();
    // Installs `sdk` (null: none); returns the one it replaces.
    static std::shared_ptr<AdMediationSdk> SetCurrent(std::shared_ptr<AdMediationSdk> sdk);
};

}  // namespace pellimor::services
