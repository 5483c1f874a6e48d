#pragma once
// FakeMaxSdkWrapper: a scriptable ad SDK wrapper for tests of the ad state machine. Readiness answers are
// set by the test; every operation is counted; the test fires the SDK's events with Fire(&Callbacks::…).
#include <map>
#include <optional>
#include <string>

#include "game/ads/MaxSdkWrapperBase.h"

namespace Varnek {

class FakeMaxSdkWrapper : public MaxSdkWrapperBase {
public:
    explicit FakeMaxSdkWrapper(Callbacks callbacks) : MaxSdkWrapperBase(std::move(callbacks)) {}

    void Start() override { ++counts["Start"]; }
    bool StartBanner() override {
        ++counts["StartBanner"];
        return false;
    }
    void HideBanner() override { ++counts["HideBanner"]; }
    bool SdkReady() override { return sdkReady; }
    std::optional<bool> NeedsGdprConsent() override { return needsGdprConsent; }
    bool InterstitialReady() override { return interstitialReady; }
    bool RewardedReady() override {
        ++counts["RewardedReady"];
        return rewardedReady;
    }
    void LoadInterstitial() override { ++counts["LoadInterstitial"]; }
    void LoadRewarded() override { ++counts["LoadRewarded"]; }
    void ShowInterstitial() override { ++counts["ShowInterstitial"]; }
    void ShowRewarded() override { ++counts["ShowRewarded"]; }
    void Update() override { ++counts["Update"]; }
    void ShowMediationDebugger() override { ++counts["ShowMediationDebugger"]; }

    void Fire(std::function<void()> Callbacks::*slot) const { Invoke(slot); }
    int count(const std::string& operation) const {
        const auto it = counts.find(operation);
        return it == counts.end() ? 0 : it->second;
    }

    bool sdkReady = true;
    std::optional<bool> needsGdprConsent;
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::map<std::string, int> counts;
};

}  // namespace Varnek
