#pragma once
// FakeAdMediationSdk: a scriptable ad-mediation SDK for tests. Every call is recorded in order as a short
// text ("LoadInterstitial <unit>", "SetHasUserConsent true", …; the SDK key only as "SetSdkKey"), readiness
// is set per ad unit by the test, and the test fires the SDK's events (to every subscriber) through Fire….
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdMediationSdk.h"

namespace pellimor::services {

class FakeAdMediationSdk : public AdMediationSdk {
public:
    Events& events() override { return events_; }

    void SetSdkKey(const std::string& sdkKey) override {
        sdkKey_ = sdkKey;
        Record("SetSdkKey");
    }
    void InitializeSdk() override { Record("InitializeSdk"); }
    void SetHasUserConsent(bool consent) override {
        Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
    }

    void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial " + unit); }
    bool IsInterstitialReady(const std::string& unit) override { return ready_[unit]; }
    void ShowInterstitial(const std::string& unit) override { Record("ShowInterstitial " + unit); }
    void LoadRewardedAd(const std::string& unit) override { Record("LoadRewardedAd " + unit); }
    bool IsRewardedAdReady(const std::string& unit) override { return ready_[unit]; }
    void ShowRewardedAd(const std::string& unit) override { Record("ShowRewardedAd " + unit); }

    void CreateBanner(const std::string& unit, BannerPosition) override {
        Record("CreateBanner " + unit + " BottomCenter");
    }
    void SetBannerBackgroundColor(const std::string& unit, unsigned rgba) override {
        Record("SetBannerBackgroundColor " + unit + " " + std::to_string(rgba));
    }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { Record("HideBanner " + unit); }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }

    // Scripting.
    void SetReady(const std::string& unit, bool ready) { ready_[unit] = ready; }
    void FireSdkInitialized(ConsentDialogState state) { events_.onSdkInitialized.Invoke(state); }
    // Fires one of the unit events to all its subscribers.
    template <class Event, class... Args>
    void Fire(Event Events::*event, Args&&... args) {
        (events_.*event).Invoke(std::forward<Args>(args)...);
    }

    const std::vector<std::string>& calls() const { return calls_; }
    const std::string& sdkKey() const { return sdkKey_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Record(std::string call) { calls_.push_back(std::move(call)); }

    Events events_;
    std::map<std::string, bool> ready_;
    std::vector<std::string> calls_;
    std::string sdkKey_;
};

}  // namespace pellimor::services
