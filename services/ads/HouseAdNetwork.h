#pragma once
// HouseAdNetwork: the desktop stand-in of the ad-mediation SDK. Instead of third-party ads it shows "house
// ads" promoting our own game, drawn by the engine on an overlay canvas above everything else.
//
//   - InitializeSdk (needs an SDK key) reports onSdkInitialized kInitSeconds later with the consent state
//     of the device (HouseAdConsentState: by region, Unknown offline or without a region).
//   - A load finishes after Settings::latencySeconds (±20 %, seeded) and fills with probability
//     Settings::fill, else fails with kNoFillError; offline it fails with kNoNetworkError. Loading a unit
//     that is loading, ready or showing does nothing.
//   - Showing a ready interstitial or rewarded ad puts a full-screen card up (HouseAdCard), blocks the
//     game's input (Input::SetGameInputBlocked; the game keeps running, no pause is sent) and reports
//     displayed. An interstitial's close button appears after kCloseDelaySeconds; closing reports hidden.
//     A rewarded card counts kRewardSeconds of unscaled time down, then reports the reward ("coins", 1);
//     its close button is there from the start, and closing before the end grants nothing. After a show the
//     unit is no longer ready. Showing a unit that is not ready (or while a card is up) reports
//     failed-to-display.
//   - The banner is a bottom-centre strip (HouseAdBanner) that only takes taps on itself.
//   - The mediation debugger is an overlay listing the SDK, consent and every unit seen (HouseAdDebugger);
//     it blocks game input like a card.
//
// Every event reaches the game on the main thread from the network's per-frame tick (HouseAdDriver, on the
// overlay), never inside the call that caused it, in the order it happened. The SDK key is only noted as
// given: it is never kept, logged or written. Log lines start with "HouseAds: ".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "services/ads/AdMediationSdk.h"

namespace easel {
class Button;
class SceneObject;
}  // namespace easel

namespace pellimor::services {

class HouseAdBanner;
class HouseAdCard;
class HouseAdDebugger;
class HouseAdDriver;

class HouseAdNetwork : public AdMediationSdk {
public:
    struct Settings {
        // Mean time a load takes, in unscaled seconds (each load varies by ±20 %); finite and >= 0.
        double latencySeconds = 0.5;
        // Probability that a load fills, 0..1.
        double fill = 1.0;
        // Seeds the latency jitter and the fill draws: one seed, one sequence of outcomes.
        std::uint64_t seed = 1;
    };

    enum class AdType { Interstitial, Rewarded, Banner };
    enum class UnitState { Loading, Ready, Failed, Showing, Hidden };
    enum class SdkState { NotInitialized, Initializing, Initialized };
    enum class CardKind { None, Interstitial, Rewarded };

    struct UnitInfo {
        AdType type;
        std::string id;
        UnitState state;
    };

    // Error codes of this network's events.
    static constexpr int kNoFillError = 204;
    static constexpr int kNoNetworkError = -1009;
    static constexpr int kNotReadyError = -24;
    static constexpr int kAlreadyShowingError = -23;

    static constexpr double kInitSeconds = 0.25;
    static constexpr double kRewardSeconds = 5.0;
    static constexpr double kCloseDelaySeconds = 1.0;
    static constexpr const char* kRewardLabel = "coins";
    static constexpr int kRewardAmount = 1;
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 32767;

    // Out-of-range settings are logged and replaced by the nearest valid value (non-finite: the default).
    HouseAdNetwork();
    explicit HouseAdNetwork(Settings settings);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    Events& events() override { return events_; }
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, unsigned rgba) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void ShowMediationDebugger() override;

    // One step of the network: timers advance by `unscaledSeconds`, then the events due are delivered.
    // The overlay's driver calls it every frame.
    void Tick(double unscaledSeconds);

    // --- state, for tests, tools and the debugger -------------------------------------------------------
    const Settings& settings() const { return settings_; }
    SdkState sdkState() const { return sdkState_; }
    // Unknown until initialised.
    ConsentDialogState consentState() const { return consent_; }
    bool hasSdkKey() const { return hasSdkKey_; }
    bool userConsent() const { return userConsent_; }
    // Every unit seen, in the order first seen.
    std::vector<UnitInfo> units() const;
    std::optional<UnitState> unitState(AdType type, const std::string& adUnitId) const;

    CardKind currentCard() const { return cardKind_; }
    HouseAdCard* card() const;
    // The showing card's close button while it is visible, else null.
    easel::Button* closeButton() const;
    easel::Button* ctaButton() const;
    // Seconds until the reward on a rewarded card (0 once granted or without one).
    double rewardSecondsLeft() const;
    std::string countdownText() const;

    HouseAdBanner* banner() const;
    bool bannerVisible() const;
    // The open debugger, else null.
    HouseAdDebugger* debugger() const;

    static std::string_view Name(AdType type);
    static std::string_view Name(UnitState state);
    static std::string_view Name(SdkState state);
    static std::string_view Name(ConsentDialogState state);

private:
    struct Unit {
        AdType type;
        std::string id;
        UnitState state = UnitState::Loading;
        double timer = 0;
        bool fills = false;
    };

    Unit* Find(AdType type, const std::string& id);
    const Unit* Find(AdType type, const std::string& id) const;
    Unit& FindOrAdd(AdType type, const std::string& id);

    void Load(AdType type, const std::string& id);
    bool IsReady(AdType type, const std::string& id) const;
    void Show(AdType type, const std::string& id);
    void CloseCard();
    void CloseDebugger();

    void StepInit(double dt);
    void StepLoads(double dt);
    void StepCard(double dt);
    void RefreshDebugger();
    void SyncInputBlock();
    bool EnsureOverlay();
    double NextUnit();

    // Queues an event for the next tick, for whoever subscribes to it by then.
    template <class Event, class... Args>
    void Post(Event Events::*event, Args... args);
    void Deliver();

    Settings settings_;
    std::uint64_t rng_;
    Events events_;
    std::vector<std::function<void()>> pending_;

    bool hasSdkKey_ = false;
    bool userConsent_ = false;
    SdkState sdkState_ = SdkState::NotInitialized;
    double initLeft_ = 0;
    ConsentDialogState consent_ = ConsentDialogState::Unknown;
    std::vector<Unit> units_;

    // The overlay: a canvas above the game with layers for the banner, the cards and the debugger.
    easel::Ref<easel::SceneObject> overlay_;
    easel::Ref<HouseAdDriver> driver_;
    easel::Ref<easel::SceneObject> bannerLayer_, cardLayer_, debuggerLayer_;
    bool warnedNoScene_ = false;

    CardKind cardKind_ = CardKind::None;
    std::string cardUnit_;
    easel::Ref<HouseAdCard> card_;
    double cardSeconds_ = 0;
    bool rewardGranted_ = false;

    std::string bannerUnit_;
    easel::Ref<HouseAdBanner> banner_;
    easel::Color bannerColor_ = easel::Color::white();

    bool debuggerOpen_ = false;
    easel::Ref<HouseAdDebugger> debugger_;

    bool blocking_ = false;
};

}  // namespace pellimor::services
