/*
 * Runs a scene's ads straight on the mediation SDK. Awake fills in missing dependencies,
 * subscribes to the SDK's initialised event and starts the SDK; that event sets up the
 * interstitial, rewarded and banner units. From then on the SDK's events drive the loading: an ad
 * that closed or failed to display is reloaded at once, while a failed load arms a timer that
 * Update counts down. Loading, showing and hiding share one gate: an SDK, _isMaxInit and a
 * non-empty unit id.
 */
#include "game/ads/HcAd/AdManager.h"

#include <array>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "services/ads/AdMediationSdk.h"
#include "services/attribution/AttributionSdk.h"

namespace Varnek::HcAd {
namespace {

using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;

// Counts a pending reload down; true when it is due (it is then cleared).
bool ReloadDue(float& timer, float dt) {
    // Below 0 means idle. With 3 s armed and frames of 0.5 s, the sixth call brings the timer to
    // 0, which counts as due.
    if (timer < 0.f) return false;
    timer -= dt;
    if (timer > 0.f) return false;
    // A timer that landed on exactly 0 would otherwise be due again on the next call.
    timer = -1.f;
    return true;
}

}  // namespace

AdManager::AdManager(std::shared_ptr<const Secret::SecretConfig> config, std::shared_ptr<AdMediationSdk> sdk)
    : _config(std::move(config)), _sdk(std::move(sdk)) {}

AdManager::~AdManager() = default;

void AdManager::Awake() {
    if (!_config) _config = std::make_shared<const SecretConfig>();
    if (!_sdk) _sdk = AdMediationSdk::current();
    if (_sdk) {
        // One more subscriber beside the game's own ad wrapper: both hear the SDK.
        _sdkEvents.push_back(_sdk->events().onSdkInitialized.Subscribe(
            [this](AdMediationSdk::ConsentDialogState) { OnSdkInitialized(); }));
        // With an empty key the SDK is not started from here and _isMaxInit stays false, so later
        // loads and shows do nothing.
        if (!_config->maxSdkKey().empty()) {
            _sdk->SetSdkKey(_config->maxSdkKey());
            // Set first: an SDK that reports itself initialised inside the call must find the loads allowed.
            _isMaxInit = true;
            _sdk->InitializeSdk();
        }
    }
    ConnectAttribution();
}

// The handlers capture a bare `this`, so a subscription left behind would call into a destroyed
// component. Clearing the vectors drops the Subscription objects, which ends them.
void AdManager::OnDestroy() {
    // The SDK outlives us: take our handlers out of it, and only ours.
    _sdkEvents.clear();
    _interstitialEvents.clear();
    _rewardedEvents.clear();
}

void AdManager::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}

void AdManager::ConnectAttribution() const {
    const std::string key = _config->tenjinApiKey();
    if (!key.empty()) pellimor::services::AttributionSdk::current().GetInstance(key).Connect();
}

// May run again when the SDK reports itself initialised again: handlers are not added twice, but
// both loads are requested anew. The banner has to be created before it is shown.
void AdManager::OnSdkInitialized() {
    InitMaxInterstitialAds();
    InitMaxRewardedAds();
    InitMaxBanner();
    if (_automaticShowBanner) ShowBanner();
}

void AdManager::InitMaxInterstitialAds() {
    if (!_sdk) return;
    // Subscribed once, even when the SDK reports itself initialised again.
    if (_interstitialEvents.empty()) {
        Events& events = _sdk->events();
        // A further failure while a reload is pending sets the timer back to 3 s instead of adding
        // a second reload.
        _interstitialEvents.push_back(events.onInterstitialLoadFailed.Subscribe(
            [this](const std::string&, int) { _interstitialReloadIn = kReloadDelay; }));
        _interstitialEvents.push_back(events.onInterstitialFailedToDisplay.Subscribe(
            [this](const std::string&, int) { LoadInterstitial(); }));
        _interstitialEvents.push_back(
            events.onInterstitialHidden.Subscribe([this](const std::string&) { LoadInterstitial(); }));
    }
    // Loaded needs no action: readiness is asked of the SDK when showing.
    LoadInterstitial();
}

void AdManager::InitMaxRewardedAds() {
    if (!_sdk) return;
    if (_rewardedEvents.empty()) {
        Events& events = _sdk->events();
        _rewardedEvents.push_back(
            events.onRewardedHidden.Subscribe([this](const std::string&) { LoadRewardedAd(); }));
        _rewardedEvents.push_back(events.onRewardedLoadFailed.Subscribe(
            [this](const std::string&, int) { _rewardedReloadIn = kReloadDelay; }));
        _rewardedEvents.push_back(events.onRewardedFailedToDisplay.Subscribe(
            [this](const std::string&, int) { LoadRewardedAd(); }));
    }
    LoadRewardedAd();
}

void AdManager::InitMaxBanner() {
    const std::string unit = _config->maxBannerAdUnitId();
    if (_sdk && !unit.empty()) _sdk->CreateBanner(unit, AdMediationSdk::BannerPosition::BottomCenter);
}

void AdManager::LoadInterstitial() {
    const std::string unit = _config->maxInterstitialAdUnitId();
    if (_sdk && _isMaxInit && !unit.empty()) _sdk->LoadInterstitial(unit);
}

void AdManager::LoadRewardedAd() {
    const std::string unit = _config->maxRewardedAdUnitId();
    if (_sdk && _isMaxInit && !unit.empty()) _sdk->LoadRewardedAd(unit);
}

// False means the SDK was not asked to show anything. True means only that the request was made;
// if the display then fails, the failed-to-display handler loads a new ad.
bool AdManager::TryShowMaxInterstitial() {
    const std::string unit = _config->maxInterstitialAdUnitId();
    if (!_sdk || !_isMaxInit || unit.empty() || !_sdk->IsInterstitialReady(unit)) return false;
    _sdk->ShowInterstitial(unit);
    return true;
}

bool AdManager::TryShowMaxRewardedAd() {
    const std::string unit = _config->maxRewardedAdUnitId();
    if (!_sdk || !_isMaxInit || unit.empty() || !_sdk->IsRewardedAdReady(unit)) return false;
    _sdk->ShowRewardedAd(unit);
    return true;
}

void AdManager::ShowBanner() {
    const std::string unit = _config->maxBannerAdUnitId();
    if (_sdk && _isMaxInit && !unit.empty()) _sdk->ShowBanner(unit);
}

void AdManager::HideBanner() {
    const std::string unit = _config->maxBannerAdUnitId();
    if (_sdk && _isMaxInit && !unit.empty()) _sdk->HideBanner(unit);
}

void AdManager::Update() {
    TickReloads();
    if (_openMediationDebugger) UpdateDebuggerGesture();
}

void AdManager::TickReloads() {
    // Unscaled time, so reloads go on while the game's time scale is 0; the debugger gesture
    // counts scaled time instead.
    const float dt = easel::Time::unscaledDeltaTime();
    if (ReloadDue(_interstitialReloadIn, dt)) LoadInterstitial();
    if (ReloadDue(_rewardedReloadIn, dt)) LoadRewardedAd();
}

void AdManager::UpdateDebuggerGesture() {
    if (!FourCornersHeld()) {
        _debuggerTime = 0.f;
        return;
    }
    _debuggerTime += easel::Time::deltaTime();
    // Strictly more than 10 s. Starting again from 0 means that fingers kept down open the
    // debugger again only after another full hold.
    if (_debuggerTime > kDebuggerHoldSeconds) {
        _debuggerTime = 0.f;
        if (_sdk) _sdk->ShowMediationDebugger();
    }
}

bool AdManager::FourCornersHeld() {
    // Exactly four touches also makes the indices 0 to 3 below valid. With four touches for four
    // zones, two in one corner leave another zone empty.
    if (easel::Input::touchCount() != 4) return false;
    const int width = easel::Screen::width();
    const int height = easel::Screen::height();
    // 1080 × 1920 gives left 270, right 810, bottom 480 and top 1440; a touch on a limit counts as
    // inside.
    const float left = static_cast<float>(width / 4);
    const float right = static_cast<float>(width - width / 4);
    const float bottom = static_cast<float>(height / 4);
    const float top = static_cast<float>(height - height / 4);
    std::array<bool, 4> zones{};  // top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = easel::Input::GetTouch(i).position;
        // The first zone of the list that holds the touch takes it.
        if (p.x <= left && p.y >= top)
            zones[0] = true;
        else if (p.x >= right && p.y >= top)
            zones[1] = true;
        else if (p.x <= left && p.y <= bottom)
            zones[2] = true;
        else if (p.x >= right && p.y <= bottom)
            zones[3] = true;
    }
    return zones[0] && zones[1] && zones[2] && zones[3];
}

}  // namespace Varnek::HcAd
