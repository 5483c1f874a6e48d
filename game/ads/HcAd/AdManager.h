#pragma once
// Varnek::HcAd::AdManager: a self-contained ad component that drives the ad-mediation SDK directly (one
// interstitial, one rewarded and one banner unit from the build's settings), reloads its ads after they
// close or fail (3 s after a failed load), connects the attribution SDK on creation and on every resume, and
// carries the hidden mediation-debugger gesture: four fingers, one in each corner of the screen, held for
// more than 10 s of game time.
//
// The game's own ad flow goes through AppAdManager; this component is for scenes that want ads without the
// state machine. It listens to the SDK beside the game's ad wrapper (the SDK's events take many
// subscribers) and, when destroyed, removes only its own handlers.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/SecretConfig.h"
#include "services/ads/SdkEvent.h"

namespace pellimor::services {
class AdMediationSdk;
}

namespace Varnek::HcAd {

class AdManager : public easel::Component {
public:
    // `config` defaults to the build's settings, `sdk` to the device's installed SDK (none: no ads at all).
    explicit AdManager(std::shared_ptr<const Secret::SecretConfig> config = nullptr,
                       std::shared_ptr<pellimor::services::AdMediationSdk> sdk = nullptr);
    ~AdManager() override;

    // Tunables the scene may set.
    bool _automaticShowBanner = true;
    bool _openMediationDebugger = true;

    bool TryShowMaxInterstitial();
    bool TryShowMaxRewardedAd();
    // Subscribes the rewarded unit's events and loads it.
    void InitMaxRewardedAds();
    void ShowBanner();
    void HideBanner();

    bool isMaxInit() const { return _isMaxInit; }
    float debuggerTime() const { return _debuggerTime; }

    static constexpr float kReloadDelay = 3.f;
    static constexpr float kDebuggerHoldSeconds = 10.f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSdkInitialized();
    void InitMaxInterstitialAds();
    void InitMaxBanner();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ConnectAttribution() const;
    void TickReloads();
    void UpdateDebuggerGesture();
    // Four touches, one in each corner zone.
    static bool FourCornersHeld();

    std::shared_ptr<const Secret::SecretConfig> _config;
    std::shared_ptr<pellimor::services::AdMediationSdk> _sdk;
    bool _isMaxInit = false;
    float _debuggerTime = 0.f;
    // Seconds (unscaled) until a delayed reload; below 0: none pending.
    float _interstitialReloadIn = -1.f;
    float _rewardedReloadIn = -1.f;
    // Our handlers in the SDK's events: SDK initialised, the interstitial unit's, the rewarded unit's.
    std::vector<pellimor::services::Subscription> _sdkEvents;
    std::vector<pellimor::services::Subscription> _interstitialEvents;
    std::vector<pellimor::services::Subscription> _rewardedEvents;
};

}  // namespace Varnek::HcAd
