#pragma once
// Varnek::AdManager: the reusable ad controller. It sits on an ad SDK wrapper, lets at most one full-screen
// ad run at a time, guards every request with a state machine, reloads ads after they close or fail
// (failed loads 3 s later), throttles the rewarded-readiness query to once a second, reports every
// irregularity to analytics as an error event and connects the install-attribution SDK.
//
// Every onEnd is called at most once per request: synchronously when the request is refused, otherwise from
// the wrapper's handlers. Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/ads/MaxSdkWrapperBase.h"

namespace easel {
class Transform;
}  // namespace easel

namespace pellimor::services {
class AttributionSdk;
}  // namespace pellimor::services

namespace Varnek {

class FirebaseWrapper;

class AdManager {
public:
    enum class StateType : std::int32_t {
        NotInitialized = 0,
        Initializing = 1,
        NotStarted = 2,
        Idle = 3,
        WaitingInterstitial = 4,
        PlayingInterstitial = 5,
        WaitingRewarded = 6,
        PlayingRewarded = 7,
    };

    enum class ErrorType : std::int32_t {
        None = 0,
        NotInitiailized = 1,
        SdkNotReady = 2,
        NotStarted = 3,
        AlreadyPlaying = 4,
        NotLoaded = 5,
        InterstitialLoadFailed = 6,
        RewardedLoadFailed = 7,
        InterstitialDisplayFailed = 8,
        RewardedDisplayFailed = 9,
        Skipped = 10,
        Timeout = 11,
        Unknown = 12,
    };

    using OnBegin = std::function<void()>;
    using OnEnd = std::function<void(ErrorType)>;

    // `firebase` (may be null) receives the error events and must outlive this object. `attribution`
    // defaults to the device's attribution SDK.
    explicit AdManager(FirebaseWrapper* firebase,
                       std::shared_ptr<pellimor::services::AttributionSdk> attribution = nullptr);

    void Initialize(const std::string& maxSdkKey, const std::string& maxInterstitialUnitId,
                    const std::string& maxRewardedUnitId, const std::string& maxBannerUnitId,
                    const std::string& tenjinApiKey);
    void InitializeDummy(easel::Transform* parentTransform, bool needsGdprConsent);
    // Uses a given wrapper (tests, other SDKs); state Initializing.
    void InitializeWith(std::unique_ptr<MaxSdkWrapperBase> wrapper, const std::string& tenjinApiKey);

    ErrorType Start();
    ErrorType ShowInterstitial(OnBegin onBegin, OnEnd onEnd);
    ErrorType ShowRewarded(OnBegin onBegin, OnEnd onEnd);
    void Update();

    bool RewardedReady();
    bool SdkReady() const;
    std::optional<bool> NeedsGdprConsent() const;

    ErrorType StartBanner();
    ErrorType HideBanner();
    ErrorType ShowMediationDebugger();

    void OnApplicationResume();
    void OnTimeout();

    StateType State() const { return _state; }
    ErrorType LastError() const { return _lastError; }
    // The callbacks handed to the wrapper (the SDK side drives them).
    const MaxSdkWrapperBase::Callbacks& Callbacks() const { return callbacks; }
    MaxSdkWrapperBase* Wrapper() const { return maxSdkWrapper.get(); }

    static std::string_view StateName(StateType state);
    static std::string_view ErrorName(ErrorType error);

    static constexpr float rewardedReadyFetchInterval = 1.0f;
    static constexpr float kReloadDelay = 3.0f;
    static constexpr float kNoReload = std::numeric_limits<float>::max();

private:
    void OnInterstitialLoadFailed();
    void OnInterstitialFailedToDisplay();
    void OnInterstitialDisplayed();
    void OnInterstitialHidden();
    void OnRewardedLoadFailed();
    void OnRewardedFailedToDisplay();
    void OnRewardedDisplayed();
    void OnRewardedReceivedReward();
    void OnRewardedHidden();

    void SendError(const std::string& message);
    static std::int32_t CeilToLog10(std::int32_t x);
    static bool IsDisconnected();
    void ConnectTenjin();
    void LoadInterstitial();
    void LoadRewarded();
    bool Started() const;
    // Shared refusal path: records, logs "AdManager.<op>: <error>" and returns the error.
    ErrorType Refuse(std::string_view operation, ErrorType error);
    ErrorType ShowFullScreen(bool rewarded, OnBegin onBegin, OnEnd onEnd);
    // Takes both stored callbacks out of their slots, then calls onEnd (when set) with `result`.
    void EndRequest(ErrorType result);
    void BeginRequest();

    StateType _state = StateType::NotInitialized;
    ErrorType _lastError = ErrorType::None;
    MaxSdkWrapperBase::Callbacks callbacks;
    std::unique_ptr<MaxSdkWrapperBase> maxSdkWrapper;
    std::string tenjinApiKey;
    float interstitialDelayedLoadTimer = kNoReload;
    float rewardedDelayedLoadTimer = kNoReload;
    bool rewardedReadyCached = false;
    float rewardedReadyFetchTimer = 0.f;
    FirebaseWrapper* firebase;
    std::shared_ptr<pellimor::services::AttributionSdk> attribution_;
    OnBegin onBegin;
    OnEnd onEnd;
    bool bannerVisible = false;
    bool lastRewardedReceived = false;
    std::int32_t timeoutCount = 0;
    std::int32_t loadFailCount = 0;
};

}  // namespace Varnek
