/*
 * Puts play-time pacing, analytics reporting and optional callbacks in front of the ad state
 * machine, which does the talking to the SDK. The constructor initialises that machine, Update
 * ticks it, and Start is accepted only in its NotStarted state. Both show calls hand it a lambda
 * that turns the error result into effects: None counts as a completed ad, and any other result
 * leaves timer and analytics alone.
 */
#include "game/ads/AppAdManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/text/FormatFloat.h"
#include "game/ads/SecretConfig.h"
#include "game/analytics/Analytics.h"

namespace Varnek::HcAd {
namespace {

using Error = Varnek::AdManager::ErrorType;
using State = Varnek::AdManager::StateType;

void LogIfError(const char* prefix, Error error) {
    if (error != Error::None)
        easel::Debug::LogError(std::string(prefix) + std::string(Varnek::AdManager::ErrorName(error)));
}

}  // namespace

AppAdManager::AppAdManager(easel::Transform* /*parentTransform*/, Corvane::Analytics& analytics,
                           FirebaseWrapper& firebase)
    : _adManager(std::make_unique<Varnek::AdManager>(&firebase)), _analytics(analytics) {
    const SecretConfig config;
    _adManager->Initialize(config.maxSdkKey(), config.maxInterstitialAdUnitId(), config.maxRewardedAdUnitId(),
                           config.maxBannerAdUnitId(), config.tenjinApiKey());
}

void AppAdManager::Update() {
    // Time is added before the machine ticks, so a timer zeroed by a callback during the tick does
    // not pick up this frame's delta.
    if (isInterstitialTimerEnabled) _interstitialTimer += easel::Time::deltaTime();
    _adManager->Update();
}

bool AppAdManager::sdkReady() const {
    return _adManager->SdkReady();
}

std::optional<bool> AppAdManager::needsGdprConsent() const {
    return _adManager->NeedsGdprConsent();
}

bool AppAdManager::Start() {
    // Refuses both too early and repeated calls. Past this check the result is true even if a
    // start call reports an error, which is only logged.
    if (_adManager->State() != State::NotStarted) return false;
    LogIfError("AdManager.Start() : error=", _adManager->Start());
    LogIfError("AdManager.StartBanner() : error=", _adManager->StartBanner());
    return true;
}

void AppAdManager::SetInterstitialInterval(float second) {
    // NaN needs its own test because it fails every comparison and would reach the last branch.
    // Negative infinity is not caught here and becomes 0 below.
    if (std::isnan(second) || second == std::numeric_limits<float>::infinity()) {
        easel::Debug::Logf("AppAdManager.SetInterstitialInterval({}): no interstitial is shown",
                           easel::text::FormatFloat(second));
        _interstitialFrequency = std::numeric_limits<float>::infinity();
    } else if (second < 0.f) {
        easel::Debug::LogWarningf("AppAdManager.SetInterstitialInterval({}): below 0, 0 is used",
                                  easel::text::FormatFloat(second));
        _interstitialFrequency = 0.f;
    } else {
        _interstitialFrequency = second;
    }
}

void AppAdManager::ShowInterstitial(Action onEnd) {
    // Written so that NaN (from remote settings) never counts as due: a comparison with NaN is false.
    if (!(_interstitialTimer >= _interstitialFrequency)) {
        if (onEnd) onEnd();
        return;
    }
    _adManager->ShowInterstitial(nullptr, [this, onEnd = std::move(onEnd)](Error result) {
        if (result == Error::None) {
            // Reset before onEnd runs, so the callback already sees the new wait. After an error
            // the timer keeps its value and the next request is still due.
            _interstitialTimer = 0.f;
            _analytics.OnAdComplete(kInterstitialPlacement);
        }
        if (onEnd) onEnd();
    });
}

void AppAdManager::ShowRewarded(Action onEnd, const std::string& placement) {
    // placement is captured by value because the caller's string may be gone when the ad closes.
    _adManager->ShowRewarded(nullptr, [this, onEnd = std::move(onEnd), placement](Error result) {
        // Anything but a watched reward drops onEnd: the caller keeps its offer open.
        if (result != Error::None) return;
        _analytics.OnAdComplete(placement);
        if (onEnd) onEnd();
    });
}

bool AppAdManager::RewardedReady() {
    return _adManager->RewardedReady();
}

void AppAdManager::ShowMediationDebugger() {
    _adManager->ShowMediationDebugger();
}

}  // namespace Varnek::HcAd
