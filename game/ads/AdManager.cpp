// Index of this file:
// [SECTION] State helpers
// [SECTION] Setup and update
// [SECTION] Starting and showing ads
// [SECTION] Banner and debugger
// [SECTION] SDK callbacks
// [SECTION] Requests and reloads
// [SECTION] Names

#include "game/ads/AdManager.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/ads/MaxSdkWrapper.h"
#include "game/ads/MaxSdkWrapperDummy.h"
#include "game/analytics/FirebaseWrapper.h"
#include "services/attribution/AttributionSdk.h"

namespace Varnek {
namespace {

// [SECTION] State helpers

using easel::Debug;
using State = AdManager::StateType;
using Error = AdManager::ErrorType;

// Idle up to PlayingRewarded: the ads have been started.
bool IsStartedState(State state) {
    // Relies on the declaration order of the enumerators: a state inserted between Idle and
    // PlayingRewarded would count as started.
    return state >= State::Idle && state <= State::PlayingRewarded;
}

// Waiting for or playing a full-screen ad.
bool IsBusyState(State state) {
    // Relies on the same order as IsStartedState, but leaves out Idle, the one started state in
    // which a new ad may be shown.
    return state >= State::WaitingInterstitial && state <= State::PlayingRewarded;
}

// The refusal of a request that needs started ads, by state.
Error NotStartedError(State state) {
    // Callers have already ruled out the started states, so the default is only a fallback for a
    // value that has no refusal of its own.
    switch (state) {
        case State::NotInitialized:
        case State::Initializing:
            return Error::NotInitiailized;
        case State::NotStarted:
            return Error::NotStarted;
        default:
            return Error::Unknown;
    }
}

}  // namespace

AdManager::AdManager(FirebaseWrapper* firebase,
                     std::shared_ptr<pellimor::services::AttributionSdk> attribution)
    : firebase(firebase), attribution_(std::move(attribution)) {
    // The entries are positional and must follow the field order of Callbacks; two swapped
    // handlers would still compile. Each one captures `this`, so the manager has to stay alive and
    // at the same address for as long as a wrapper can call back.
    callbacks = MaxSdkWrapperBase::Callbacks{
        [this] { OnInterstitialLoadFailed(); }, [this] { OnInterstitialFailedToDisplay(); },
        [this] { OnInterstitialDisplayed(); },  [this] { OnInterstitialHidden(); },
        [this] { OnRewardedLoadFailed(); },     [this] { OnRewardedFailedToDisplay(); },
        [this] { OnRewardedDisplayed(); },      [this] { OnRewardedReceivedReward(); },
        [this] { OnRewardedHidden(); },
    };
}

void AdManager::Initialize(const std::string& maxSdkKey, const std::string& maxInterstitialUnitId,
                           const std::string& maxRewardedUnitId, const std::string& maxBannerUnitId,
                           const std::string& tenjinApiKey) {
    InitializeWith(std::make_unique<MaxSdkWrapper>(callbacks, maxSdkKey, maxInterstitialUnitId,
                                                   maxRewardedUnitId, maxBannerUnitId),
                   tenjinApiKey);
}

// [SECTION] Setup and update

void AdManager::InitializeDummy(easel::Transform* parentTransform, bool needsGdprConsent) {
    // The empty key makes ConnectTenjin return early, so a dummy setup does not contact the
    // attribution service.
    InitializeWith(std::make_unique<MaxSdkWrapperDummy>(callbacks, parentTransform, needsGdprConsent), {});
}

// Both kinds of setup end here, and a wrapper from an earlier setup is destroyed by the
// assignment. No ad is loaded yet: the state stays at Initializing until Update or Start() sees
// that the SDK is ready.
void AdManager::InitializeWith(std::unique_ptr<MaxSdkWrapperBase> wrapper, const std::string& apiKey) {
    maxSdkWrapper = std::move(wrapper);
    tenjinApiKey = apiKey;
    _state = State::Initializing;
}

void AdManager::Update() {
    if (IsStartedState(_state)) {
        // Unscaled time keeps the reload countdowns going while the game's time scale is zero, as
        // in a pause.
        const float dt = easel::Time::unscaledDeltaTime();
        interstitialDelayedLoadTimer -= dt;
        rewardedDelayedLoadTimer -= dt;
        rewardedReadyFetchTimer -= dt;
        // Loading puts the timer back to kNoReload, which ends the countdown that a failed load
        // began.
        if (interstitialDelayedLoadTimer <= 0.f) LoadInterstitial();
        if (rewardedDelayedLoadTimer <= 0.f) LoadRewarded();
        if (maxSdkWrapper) maxSdkWrapper->Update();
    } else if (_state == State::Initializing) {
        // Before the start the wrapper is only polled for readiness. Its own Update runs once the
        // ads have been started, and moving on to NotStarted does not start them: that takes a
        // call to Start().
        if (maxSdkWrapper && maxSdkWrapper->SdkReady()) _state = State::NotStarted;
    }
}

// [SECTION] Starting and showing ads

AdManager::ErrorType AdManager::Start() {
    Error error = Error::None;
    switch (_state) {
        case State::NotInitialized:
            error = Error::NotInitiailized;
            break;
        // Initializing is accepted as well, so a Start() made after the SDK became ready but
        // before the next Update still succeeds.
        case State::Initializing:
        case State::NotStarted:
            if (!maxSdkWrapper || !maxSdkWrapper->SdkReady()) {
                error = Error::SdkNotReady;
                break;
            }
            ConnectTenjin();
            maxSdkWrapper->Start();
            LoadInterstitial();
            LoadRewarded();
            _state = State::Idle;
            return Error::None;
        // The ads are already started. A repeated call reports success without connecting or
        // loading again, and leaves _lastError as it was.
        default:
            return Error::None;
    }
    _lastError = error;
    Debug::LogError(std::string("AdManager.Start: ") + std::string(ErrorName(error)));
    return error;
}

AdManager::ErrorType AdManager::ShowInterstitial(OnBegin begin, OnEnd end) {
    return ShowFullScreen(false, std::move(begin), std::move(end));
}

AdManager::ErrorType AdManager::ShowRewarded(OnBegin begin, OnEnd end) {
    return ShowFullScreen(true, std::move(begin), std::move(end));
}

// Serves both kinds of ad. A request is accepted only in Idle with an ad ready; None then means
// that the show was asked for, and the outcome reaches `end` later through the SDK callbacks. A
// refused request calls `end` with the error before this method returns, and `begin` is not
// called.
AdManager::ErrorType AdManager::ShowFullScreen(bool rewarded, OnBegin begin, OnEnd end) {
    const std::string operation = rewarded ? "ShowRewarded" : "ShowInterstitial";
    Error error = Error::Unknown;
    if (_state == State::NotInitialized || _state == State::Initializing) {
        error = Error::NotInitiailized;
    } else if (_state == State::NotStarted) {
        error = Error::NotStarted;
    } else if (_state == State::Idle) {
        const bool ready = rewarded ? maxSdkWrapper->RewardedReady() : maxSdkWrapper->InterstitialReady();
        if (ready) {
            // The state and both callbacks are stored before the wrapper is asked to show, because
            // the handlers it may call, even from inside that request, read them.
            _state = rewarded ? State::WaitingRewarded : State::WaitingInterstitial;
            onBegin = std::move(begin);
            onEnd = std::move(end);
            // Counts failed loads of both kinds since the last accepted show.
            loadFailCount = 0;
            if (rewarded) {
                // Cleared for each request, so a reward from an earlier ad cannot make this one
                // count as watched.
                lastRewardedReceived = false;
                maxSdkWrapper->ShowRewarded();
            } else {
                maxSdkWrapper->ShowInterstitial();
            }
            return Error::None;
        }
        // A missing ad is reported through SendError only while offline, with the failure count
        // rounded up to a power of ten: 37 failures are sent as 100. This keeps the number of
        // different messages small.
        error = Error::NotLoaded;
        if (IsDisconnected())
            SendError(operation + " notLoaded failCount <" + std::to_string(CeilToLog10(loadFailCount)));
    } else if (IsBusyState(_state)) {
        SendError(operation + " busy. state=" + std::string(StateName(_state)));
        error = Error::AlreadyPlaying;
    }
    _lastError = error;
    Debug::LogError("AdManager." + operation + ": " + std::string(ErrorName(error)));
    // `end` is still intact here, since it is moved from only on the accepted path, which has
    // already returned.
    if (end) end(error);
    return error;
}

bool AdManager::RewardedReady() {
    // Not only a matter of loading: while another ad is waiting or playing the answer is false,
    // even if a rewarded ad is loaded.
    if (_state != State::Idle) return false;
    // The wrapper is asked at most once per fetch interval, with Update counting the timer down,
    // so the answer may be out of date by that long. ShowFullScreen asks the wrapper directly and
    // can still refuse with NotLoaded.
    if (rewardedReadyFetchTimer <= 0.f) {
        rewardedReadyCached = maxSdkWrapper->RewardedReady();
        rewardedReadyFetchTimer = rewardedReadyFetchInterval;
    }
    return rewardedReadyCached;
}

bool AdManager::SdkReady() const {
    return maxSdkWrapper && maxSdkWrapper->SdkReady();
}

std::optional<bool> AdManager::NeedsGdprConsent() const {
    // No value means that the answer is not known yet. Callers must keep this apart from false,
    // which says that consent is not needed.
    if (!SdkReady()) return std::nullopt;
    return maxSdkWrapper->NeedsGdprConsent();
}

// [SECTION] Banner and debugger

AdManager::ErrorType AdManager::StartBanner() {
    if (IsStartedState(_state)) {
        // The flag passes only real changes on to the wrapper, so showing a visible banner again
        // does nothing and still counts as success.
        if (!bannerVisible) {
            bannerVisible = true;
            maxSdkWrapper->StartBanner();
        }
        return Error::None;
    }
    return Refuse("ShowBanner", NotStartedError(_state));
}

AdManager::ErrorType AdManager::HideBanner() {
    if (IsStartedState(_state)) {
        if (bannerVisible) {
            bannerVisible = false;
            maxSdkWrapper->HideBanner();
        }
        return Error::None;
    }
    return Refuse("HideBanner", NotStartedError(_state));
}

AdManager::ErrorType AdManager::ShowMediationDebugger() {
    if (IsStartedState(_state)) {
        maxSdkWrapper->ShowMediationDebugger();
        return Error::None;
    }
    return Refuse("ShowMediationDebugger", NotStartedError(_state));
}

// Records and logs a refusal without changing the state. Unlike SendError, it does not send the
// message to analytics.
AdManager::ErrorType AdManager::Refuse(std::string_view operation, ErrorType error) {
    _lastError = error;
    Debug::LogError("AdManager." + std::string(operation) + ": " + std::string(ErrorName(error)));
    return error;
}

// [SECTION] SDK callbacks

void AdManager::OnApplicationResume() {
    // Runs on each resume, even before the ads are started; ConnectTenjin itself returns early
    // while the SDK is not ready or no key is set.
    ConnectTenjin();
}

void AdManager::OnTimeout() {
    // Sent before the count goes up, so the report of the first timeout carries no timeout suffix,
    // while later errors do.
    SendError("OnTimeout state=" + std::string(StateName(_state)));
    ++timeoutCount;
    if (_state == State::WaitingRewarded || _state == State::PlayingRewarded) {
        LoadRewarded();
    } else if (_state == State::WaitingInterstitial || _state == State::PlayingInterstitial) {
        LoadInterstitial();
    } else {
        // With no ad waiting or playing there is no request to end, so only the report and the
        // count remain.
        return;
    }
    // Idle is set before the request ends, so that the `end` callback can ask for a new ad at
    // once.
    _state = State::Idle;
    EndRequest(Error::Timeout);
}

// A failed load ends no request and leaves the state alone. It only sets the timer from which
// Update tries again after kReloadDelay.
void AdManager::OnInterstitialLoadFailed() {
    _lastError = Error::InterstitialLoadFailed;
    interstitialDelayedLoadTimer = kReloadDelay;
    ++loadFailCount;
}

void AdManager::OnInterstitialFailedToDisplay() {
    // Always reported; in an unexpected state the state is reported as well.
    SendError("OnInterstitialFailedToDisplay");
    if (_state != State::WaitingInterstitial)
        SendError("OnInterstitialFailedToDisplay state=" + std::string(StateName(_state)));
    // The state is freed whatever it was, so a failed display cannot leave the manager busy. The
    // request ends last, when its callback already finds Idle and a new load under way.
    _state = State::Idle;
    LoadInterstitial();
    _lastError = Error::InterstitialDisplayFailed;
    EndRequest(Error::InterstitialDisplayFailed);
}

void AdManager::OnInterstitialDisplayed() {
    if (_state != State::WaitingInterstitial)
        SendError("OnInterstitialDisplayed state=" + std::string(StateName(_state)));
    // Set even after an unexpected state, so that the matching hidden event is handled as a normal
    // end. After a timeout, for example, a late display moves Idle to PlayingInterstitial, and the
    // old request's emptied callbacks are not run again.
    _state = State::PlayingInterstitial;
    BeginRequest();
}

void AdManager::OnInterstitialHidden() {
    Error result = Error::None;
    // An ad that is hidden without having been displayed counts as Skipped, yet the reload and the
    // return to Idle below still happen.
    if (_state != State::PlayingInterstitial) {
        SendError("OnInterstitialHidden state=" + std::string(StateName(_state)));
        _lastError = Error::Skipped;
        result = Error::Skipped;
    }
    LoadInterstitial();
    _state = State::Idle;
    EndRequest(result);
}

void AdManager::OnRewardedLoadFailed() {
    _lastError = Error::RewardedLoadFailed;
    rewardedDelayedLoadTimer = kReloadDelay;
    ++loadFailCount;
}

void AdManager::OnRewardedFailedToDisplay() {
    // Always reported; in an unexpected state the state is reported as well.
    SendError("OnRewardedFailedToDisplay");
    if (_state != State::WaitingRewarded)
        SendError("OnRewardedFailedToDisplay state=" + std::string(StateName(_state)));
    LoadRewarded();
    _state = State::Idle;
    _lastError = Error::RewardedDisplayFailed;
    EndRequest(Error::RewardedDisplayFailed);
}

void AdManager::OnRewardedDisplayed() {
    if (_state != State::WaitingRewarded)
        SendError("OnRewardedDisplayed state=" + std::string(StateName(_state)));
    _state = State::PlayingRewarded;
    BeginRequest();
}

// Only notes the reward. The requester hears of it when the ad is hidden, so game code does not
// continue behind an ad that is still open.
void AdManager::OnRewardedReceivedReward() {
    if (_state != State::PlayingRewarded)
        SendError("OnRewardedReceivedReward state=" + std::string(StateName(_state)));
    lastRewardedReceived = true;
}

void AdManager::OnRewardedHidden() {
    // Closing the ad before the reward gives Skipped, without a report and without touching
    // _lastError. An unexpected state below also gives Skipped, even if a reward was noted.
    Error result = lastRewardedReceived ? Error::None : Error::Skipped;
    if (_state != State::PlayingRewarded) {
        SendError("OnRewardedHidden state=" + std::string(StateName(_state)));
        _lastError = Error::Skipped;
        result = Error::Skipped;
    }
    LoadRewarded();
    _state = State::Idle;
    EndRequest(result);
}

// [SECTION] Requests and reloads

void AdManager::BeginRequest() {
    // Taken out first: a callback that starts something new must find the slot free.
    if (OnBegin begin = std::exchange(onBegin, nullptr)) begin();
}

void AdManager::EndRequest(ErrorType result) {
    // Both slots are emptied before onEnd runs, so a request made inside it keeps its own callbacks.
    onBegin = nullptr;
    if (OnEnd end = std::exchange(onEnd, nullptr)) end(result);
}

void AdManager::LoadInterstitial() {
    interstitialDelayedLoadTimer = kNoReload;
    if (maxSdkWrapper) maxSdkWrapper->LoadInterstitial();
}

void AdManager::LoadRewarded() {
    rewardedDelayedLoadTimer = kNoReload;
    if (maxSdkWrapper) maxSdkWrapper->LoadRewarded();
}

// Sends the same text to analytics, if there is any, and to the log. After two timeouts and
// without a network it may read "AdManager: OnTimeout state=Idle timeout=2 disconnected".
void AdManager::SendError(const std::string& message) {
    std::string text = "AdManager: " + message;
    if (timeoutCount > 0) text += " timeout=" + std::to_string(timeoutCount);
    if (IsDisconnected()) text += " disconnected";
    if (firebase) firebase->AddErrorEvent(text);
    Debug::LogError(text);
}

// Returns the power of ten itself, not its exponent: 1 gives 1, 7 and 10 give 10, 11 gives 100.
// Zero and negative counts give 0.
std::int32_t AdManager::CeilToLog10(std::int32_t x) {
    if (x <= 0) return 0;
    // Whole-number decades: exact at the powers of ten, where a float logarithm may land just above the
    // integer. Counts beyond the last decade that fits stay at the largest value instead of overflowing.
    std::int64_t decade = 1;
    while (decade < x) decade *= 10;
    // Above 1,000,000,000 the next decade is 10,000,000,000, which needs the 64-bit variable and
    // is cut to the largest 32-bit value.
    return decade > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(decade);
}

bool AdManager::IsDisconnected() {
    return easel::Application::internetReachability() == easel::NetworkReachability::NotReachable;
}

void AdManager::ConnectTenjin() {
    if (!maxSdkWrapper || !maxSdkWrapper->SdkReady() || tenjinApiKey.empty()) return;
    // An instance passed to the constructor wins; otherwise the service current at the time of the
    // call is used, so replacing that one takes effect at the next connect.
    pellimor::services::AttributionSdk& sdk =
        attribution_ ? *attribution_ : pellimor::services::AttributionSdk::current();
    auto& instance = sdk.GetInstance(tenjinApiKey);
    if (maxSdkWrapper->NeedsGdprConsent() == true) instance.OptIn();
    instance.Connect();
}

// [SECTION] Names

std::string_view AdManager::StateName(StateType state) {
    // There is no default, so compilers can warn when a new state lacks a name. The return after
    // the switch covers values outside the enumeration. These names become part of the texts sent
    // to analytics, so renaming one changes what is reported.
    switch (state) {
        case State::NotInitialized:
            return "NotInitialized";
        case State::Initializing:
            return "Initializing";
        case State::NotStarted:
            return "NotStarted";
        case State::Idle:
            return "Idle";
        case State::WaitingInterstitial:
            return "WaitingInterstitial";
        case State::PlayingInterstitial:
            return "PlayingInterstitial";
        case State::WaitingRewarded:
            return "WaitingRewarded";
        case State::PlayingRewarded:
            return "PlayingRewarded";
    }
    return "Unknown";
}

std::string_view AdManager::ErrorName(ErrorType error) {
    // Has no default for the same reason as StateName. These names appear in the log lines of
    // refused calls, spelled like their enumerators.
    switch (error) {
        case Error::None:
            return "None";
        case Error::NotInitiailized:
            return "NotInitiailized";
        case Error::SdkNotReady:
            return "SdkNotReady";
        case Error::NotStarted:
            return "NotStarted";
        case Error::AlreadyPlaying:
            return "AlreadyPlaying";
        case Error::NotLoaded:
            return "NotLoaded";
        case Error::InterstitialLoadFailed:
            return "InterstitialLoadFailed";
        case Error::RewardedLoadFailed:
            return "RewardedLoadFailed";
        case Error::InterstitialDisplayFailed:
            return "InterstitialDisplayFailed";
        case Error::RewardedDisplayFailed:
            return "RewardedDisplayFailed";
        case Error::Skipped:
            return "Skipped";
        case Error::Timeout:
            return "Timeout";
        case Error::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

}  // namespace Varnek
