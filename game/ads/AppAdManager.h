#pragma once
// AppAdManager: the one facade through which game code asks for ads. It owns the ad state machine, feeds it
// the build's SDK settings, keeps a play-time timer that spaces interstitials apart, reports completed ads to
// analytics and hands rewards to callers only after a rewarded ad was watched to its reward.
//
// ShowInterstitial calls its onEnd exactly once (at once when no interstitial is due or the request is
// refused); ShowRewarded calls its onEnd only when the ad ended with its reward. Main thread only; end
// callbacks run synchronously from the state machine.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdManager.h"

namespace easel {
class Transform;
}

namespace Corvane {
class Analytics;
}

namespace Varnek {
class FirebaseWrapper;
}

namespace Varnek::HcAd {

class AppAdManager {
public:
    using Action = std::function<void()>;

    static constexpr const char* kInterstitialPlacement = "Interstitial";

    // `parentTransform` is where development ad screens would go (the real-SDK path does not use it).
    // `analytics` and `firebase` must outlive this object (the service container owns all three).
    AppAdManager(easel::Transform* parentTransform, Corvane::Analytics& analytics, FirebaseWrapper& firebase);

    // Once per frame: advances the interstitial timer (while enabled) and ticks the state machine.
    void Update();

    bool sdkReady() const;
    // No value until the SDK is ready and knows; true when the consent rules apply.
    std::optional<bool> needsGdprConsent() const;

    // Starts the ads and the banner; false (and nothing started) unless the SDK is ready and not yet started.
    bool Start();

    // `onEnd` may be empty.
    void ShowInterstitial(Action onEnd);
    void ShowRewarded(Action onEnd, const std::string& placement);
    // A rewarded ad can be shown now (asked of the SDK at most once a second).
    bool RewardedReady();

    // The least play time between interstitials, in seconds. NaN or +infinity (a remote setting that means
    // "never") is kept as +infinity: no interstitial is shown. A negative value is logged and taken as 0.
    void SetInterstitialInterval(float second);
    void ResetInterstitialTimer() { _interstitialTimer = 0.f; }
    void ShowMediationDebugger();

    // Whether the interstitial timer runs (the game manager switches it per level).
    bool isInterstitialTimerEnabled = false;

    // Play time since the last completed interstitial, and the least time between two.
    float interstitialTimer() const { return _interstitialTimer; }
    float interstitialFrequency() const { return _interstitialFrequency; }
    const Varnek::AdManager& adManager() const { return *_adManager; }

private:
    std::unique_ptr<Varnek::AdManager> _adManager;
    Corvane::Analytics& _analytics;
    float _interstitialFrequency = 0.f;
    float _interstitialTimer = 0.f;
};

}  // namespace Varnek::HcAd
