// Index of this file:
// [SECTION] Helpers and names
// [SECTION] Events
// [SECTION] SDK
// [SECTION] Units
// [SECTION] Cards
// [SECTION] Banner and debugger
// [SECTION] Overlay and input

#include "services/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "services/ads/HouseAdBanner.h"
#include "services/ads/HouseAdCard.h"
#include "services/ads/HouseAdDebugger.h"
#include "services/ads/HouseAdDriver.h"
#include "services/ads/HouseAdRegions.h"
#include "services/ads/HouseAdWidgets.h"

namespace pellimor::services {

using easel::Application;
using easel::Button;
using easel::Color;
using easel::Debug;
using easel::Destroy;
using easel::Input;
using easel::NetworkReachability;
using easel::Scene;
using easel::SceneObject;

namespace {

// [SECTION] Helpers and names

constexpr double kJitter = 0.2;        // a load takes latency × (1 ± kJitter)
constexpr double kDoneEpsilon = 1e-6;  // frame times summed in floating point land a hair short

// Advances the caller's state by a fixed odd step and returns a scrambled copy of it, so the
// sequence depends on the starting state alone. The arithmetic is unsigned and wraps by design.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Finite values out of range move to the nearest bound, while NaN and infinity fall back to the
// default: a latency of -2 becomes 0, a fill of 1.5 becomes 1, and an infinite latency becomes
// 0.5. The seed passes through as given, since any value will do.
HouseAdNetwork::Settings Checked(HouseAdNetwork::Settings s) {
    const HouseAdNetwork::Settings defaults;
    if (!std::isfinite(s.latencySeconds) || s.latencySeconds < 0) {
        const double fixed = std::isfinite(s.latencySeconds) ? 0.0 : defaults.latencySeconds;
        Debug::LogWarningf("HouseAds: load latency {} is not a time >= 0; using {}", s.latencySeconds, fixed);
        s.latencySeconds = fixed;
    }
    if (!std::isfinite(s.fill) || s.fill < 0 || s.fill > 1) {
        const double fixed = std::isfinite(s.fill) ? std::clamp(s.fill, 0.0, 1.0) : defaults.fill;
        Debug::LogWarningf("HouseAds: fill rate {} is not within 0..1; using {}", s.fill, fixed);
        s.fill = fixed;
    }
    return s;
}

// Red sits in the top byte and alpha in the lowest, so 0xFF000080 becomes red 1, green 0, blue 0
// and alpha 128 / 255, about 0.5.
Color FromRgba(unsigned rgba) {
    auto channel = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

std::string_view HouseAdNetwork::Name(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::Banner:
            return "Banner";
    }
    // Reached only by a value outside the enum. The switch has no default case, so a compiler can
    // warn when a new enumerator is left out.
    return "?";
}

std::string_view HouseAdNetwork::Name(UnitState state) {
    switch (state) {
        case UnitState::Loading:
            return "Loading";
        case UnitState::Ready:
            return "Ready";
        case UnitState::Failed:
            return "Failed";
        case UnitState::Showing:
            return "Showing";
        case UnitState::Hidden:
            return "Hidden";
    }
    return "?";
}

std::string_view HouseAdNetwork::Name(SdkState state) {
    switch (state) {
        case SdkState::NotInitialized:
            return "Not initialised";
        case SdkState::Initializing:
            return "Initialising";
        case SdkState::Initialized:
            return "Initialised";
    }
    return "?";
}

std::string_view HouseAdNetwork::Name(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Unknown:
            return "Unknown";
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
    }
    return "?";
}

HouseAdNetwork::HouseAdNetwork() : HouseAdNetwork(Settings{}) {}

HouseAdNetwork::HouseAdNetwork(Settings settings) : settings_(Checked(settings)), rng_(settings.seed) {}

// The driver holds a raw pointer to this network and ticks it, so it is detached before anything
// else goes. Game input is released only if this network was the one blocking it. Events still
// queued are dropped undelivered.
HouseAdNetwork::~HouseAdNetwork() {
    if (driver_) driver_->Attach(nullptr);
    if (overlay_) Destroy(overlay_.get());
    if (blocking_) Input::SetGameInputBlocked(false);
}

// [SECTION] Events

template <class Event, class... Args>
void HouseAdNetwork::Post(Event Events::*event, Args... args) {
    // The subscribers are read when it is delivered: whoever listens by then hears it.
    pending_.push_back([this, event, args...] { (events_.*event).Invoke(args...); });
}

void HouseAdNetwork::Deliver() {
    // Events posted by the handlers themselves wait for the next tick.
    const std::vector<std::function<void()>> due = std::exchange(pending_, {});
    // The loop runs over the local list, so a handler that posts and makes pending_ grow does not
    // disturb it.
    for (const auto& deliver : due) deliver();
}

// The steps run before Deliver, so an event that falls due in this tick also goes out in this
// tick. The debugger is refreshed last and therefore shows what the handlers changed. A negative
// or non-finite time counts as 0: queued events are still delivered, but no timer moves.
void HouseAdNetwork::Tick(double dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    StepInit(dt);
    StepLoads(dt);
    StepCard(dt);
    Deliver();
    RefreshDebugger();
}

// [SECTION] SDK

void HouseAdNetwork::SetSdkKey(const std::string& sdkKey) {
    // Only whether a key was given is remembered. An empty key clears the flag again, and
    // InitializeSdk then refuses to start.
    hasSdkKey_ = !sdkKey.empty();
    if (hasSdkKey_)
        Debug::Log("HouseAds: SDK key set");
    else
        Debug::LogWarning("HouseAds: empty SDK key");
}

// Only the first call with a key starts the countdown. A call while it runs is ignored, because
// the pending answer will serve that caller too, and a call after it has finished queues the
// stored answer again.
void HouseAdNetwork::InitializeSdk() {
    if (!hasSdkKey_) {
        Debug::LogError("HouseAds: InitializeSdk without an SDK key; not initialised");
        return;
    }
    if (sdkState_ == SdkState::Initialized) {
        // A later caller (a new wrapper) hears the answer too; so does every earlier subscriber, again.
        Post(&Events::onSdkInitialized, consent_);
        return;
    }
    if (sdkState_ == SdkState::Initializing) return;
    sdkState_ = SdkState::Initializing;
    initLeft_ = kInitSeconds;
    Debug::Log("HouseAds: initialising");
    // The overlay carries the driver that ticks this network, so the countdown needs it to
    // advance. Without a scene this does nothing yet, and later calls that need the overlay try
    // again.
    EnsureOverlay();
}

// At 1/60 s a frame, kInitSeconds takes 15 frames. The tolerance lets the fifteenth finish the job
// even when rounding leaves a sliver above zero.
void HouseAdNetwork::StepInit(double dt) {
    if (sdkState_ != SdkState::Initializing) return;
    initLeft_ -= dt;
    if (initLeft_ > kDoneEpsilon) return;
    sdkState_ = SdkState::Initialized;
    // Consent is read once, when initialisation ends, and kept. Repeated InitializeSdk calls
    // report this same value.
    consent_ = HouseAdConsentState();
    Debug::Logf("HouseAds: initialised (consent {})", Name(consent_));
    Post(&Events::onSdkInitialized, consent_);
}

// The choice is recorded and listed in the debugger; loading and showing do not consult it.
void HouseAdNetwork::SetHasUserConsent(bool consent) {
    userConsent_ = consent;
    Debug::Logf("HouseAds: user consent {}", consent ? "given" : "withdrawn");
}

// [SECTION] Units

HouseAdNetwork::Unit* HouseAdNetwork::Find(AdType type, const std::string& id) {
    // A unit is identified by type and id together, so one id used for both an interstitial and a
    // rewarded ad makes two units. The returned pointer is good only until units_ next grows.
    for (Unit& u : units_)
        if (u.type == type && u.id == id) return &u;
    return nullptr;
}

const HouseAdNetwork::Unit* HouseAdNetwork::Find(AdType type, const std::string& id) const {
    for (const Unit& u : units_)
        if (u.type == type && u.id == id) return &u;
    return nullptr;
}

// A new unit starts as Hidden, a state from which Load accepts it. Adding may reallocate units_,
// so don't hold the reference across another add.
HouseAdNetwork::Unit& HouseAdNetwork::FindOrAdd(AdType type, const std::string& id) {
    if (Unit* u = Find(type, id)) return *u;
    return units_.emplace_back(Unit{type, id, UnitState::Hidden, 0, false});
}

std::vector<HouseAdNetwork::UnitInfo> HouseAdNetwork::units() const {
    std::vector<UnitInfo> out;
    for (const Unit& u : units_) out.push_back({u.type, u.id, u.state});
    return out;
}

// An empty result means the unit was never seen, which is different from Hidden.
std::optional<HouseAdNetwork::UnitState> HouseAdNetwork::unitState(AdType type, const std::string& id) const {
    if (const Unit* u = Find(type, id)) return u->state;
    return std::nullopt;
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The largest
// result is therefore just under 1 and never 1 itself.
double HouseAdNetwork::NextUnit() {
    return static_cast<double>(SplitMix64(rng_) >> 11) * 0x1.0p-53;  // [0, 1)
}

// Starts a load for a new, failed or hidden unit. With a latency of 0.5 s the timer falls between
// 0.4 and 0.6 s: a draw of 0.75 gives 0.5 × (0.8 + 0.3) = 0.55 s. The outcome is drawn here but
// takes effect only when the timer ends, in StepLoads.
void HouseAdNetwork::Load(AdType type, const std::string& id) {
    Unit& unit = FindOrAdd(type, id);
    if (unit.state == UnitState::Loading || unit.state == UnitState::Ready ||
        unit.state == UnitState::Showing) {
        Debug::Logf("HouseAds: {} {} is {}; load ignored", Name(type), id, Name(unit.state));
        return;
    }
    // Both draws always happen, so the outcomes follow the seed whatever the network does.
    unit.timer = settings_.latencySeconds * (1.0 - kJitter + 2.0 * kJitter * NextUnit());
    // The comparison is strict and the draw stays below 1, so a fill of 1 always succeeds and a
    // fill of 0 never does.
    unit.fills = NextUnit() < settings_.fill;
    unit.state = UnitState::Loading;
    Debug::Logf("HouseAds: load {} {}", Name(type), id);
    // Loads are timed by the driver on the overlay, so make sure it exists, even though nothing is
    // drawn yet.
    EnsureOverlay();
}

// Ends each load whose timer has run out. Failures are only queued here, so no handler can call
// Load and grow units_ while this loop holds a reference into it.
void HouseAdNetwork::StepLoads(double dt) {
    for (Unit& unit : units_) {
        if (unit.state != UnitState::Loading) continue;
        unit.timer -= dt;
        if (unit.timer > kDoneEpsilon) continue;
        // The connection is checked when the load ends, not when it starts. Being offline
        // overrides a lucky draw, so the unit fails with kNoNetworkError even if it would have
        // filled.
        const bool online = Application::internetReachability() != NetworkReachability::NotReachable;
        if (online && unit.fills) {
            unit.state = UnitState::Ready;
            Debug::Logf("HouseAds: {} {} filled", Name(unit.type), unit.id);
            continue;
        }
        unit.state = UnitState::Failed;
        const int code = online ? kNoFillError : kNoNetworkError;
        Debug::Logf("HouseAds: {} {} failed to load ({})", Name(unit.type), unit.id,
                    online ? "no fill, 204" : "offline, -1009");
        // Success posts no event; callers find out by asking IsInterstitialReady or
        // IsRewardedAdReady.
        if (unit.type == AdType::Interstitial) Post(&Events::onInterstitialLoadFailed, unit.id, code);
        if (unit.type == AdType::Rewarded) Post(&Events::onRewardedLoadFailed, unit.id, code);
    }
}

bool HouseAdNetwork::IsReady(AdType type, const std::string& id) const {
    const Unit* unit = Find(type, id);
    return unit && unit->state == UnitState::Ready;
}

void HouseAdNetwork::LoadInterstitial(const std::string& id) {
    Load(AdType::Interstitial, id);
}
bool HouseAdNetwork::IsInterstitialReady(const std::string& id) {
    return IsReady(AdType::Interstitial, id);
}
void HouseAdNetwork::ShowInterstitial(const std::string& id) {
    Show(AdType::Interstitial, id);
}
void HouseAdNetwork::LoadRewardedAd(const std::string& id) {
    Load(AdType::Rewarded, id);
}
bool HouseAdNetwork::IsRewardedAdReady(const std::string& id) {
    return IsReady(AdType::Rewarded, id);
}
void HouseAdNetwork::ShowRewardedAd(const std::string& id) {
    Show(AdType::Rewarded, id);
}

// [SECTION] Cards

void HouseAdNetwork::Show(AdType type, const std::string& id) {
    const bool rewarded = type == AdType::Rewarded;
    // Queues the failure event that matches the ad type and leaves the unit and any open card as
    // they were.
    auto fail = [&](int code, std::string_view why) {
        Debug::Logf("HouseAds: show {} {} failed ({})", Name(type), id, why);
        if (rewarded)
            Post(&Events::onRewardedFailedToDisplay, id, code);
        else
            Post(&Events::onInterstitialFailedToDisplay, id, code);
    };
    Unit* unit = Find(type, id);
    // Readiness is tested before the open card. Showing the unit that is already on screen thus
    // reports kNotReadyError, because its state is Showing; kAlreadyShowingError is for a second,
    // ready unit, which stays ready for later.
    if (!unit || unit->state != UnitState::Ready) return fail(kNotReadyError, "not ready");
    if (cardKind_ != CardKind::None) return fail(kAlreadyShowingError, "another ad is showing");
    // Checked before any state changes, so without a scene the unit stays Ready and can be shown
    // later.
    if (!EnsureOverlay()) return fail(kNotReadyError, "no scene to draw on");

    unit->state = UnitState::Showing;
    cardKind_ = rewarded ? CardKind::Rewarded : CardKind::Interstitial;
    cardUnit_ = id;
    // The clock and the reward flag belong to one showing. Left over from the previous card, they
    // would shorten the countdown or suppress the reward.
    cardSeconds_ = 0;
    rewardGranted_ = false;
    card_ = HouseAdCard::Build(cardLayer_->transform(),
                               rewarded ? HouseAdCard::Kind::Rewarded : HouseAdCard::Kind::Interstitial,
                               [this] { CloseCard(); });
    // A rewarded card opens with a full countdown and a close button. An interstitial gets its
    // close button later, from StepCard.
    if (rewarded) {
        card_->ShowCountdown(kRewardSeconds, kRewardSeconds);
        card_->SetCloseVisible(true);
    }
    // Must follow the change to cardKind_, from which the block is worked out.
    SyncInputBlock();
    Debug::Logf("HouseAds: show {} {}", Name(type), id);
    if (rewarded)
        Post(&Events::onRewardedDisplayed, id);
    else
        Post(&Events::onInterstitialDisplayed, id);
}

// Advances the open card. For an interstitial only the close delay matters; a rewarded card counts
// down, grants once, and then stays up until it is closed.
void HouseAdNetwork::StepCard(double dt) {
    if (cardKind_ == CardKind::None) return;
    if (!card_) {  // torn down with its scene: the ad is over
        // Ending the ad the normal way still queues the hidden event and releases game input, so
        // the game isn't left waiting for a card that no longer exists.
        CloseCard();
        return;
    }
    cardSeconds_ += dt;
    if (cardKind_ == CardKind::Interstitial) {
        if (cardSeconds_ + kDoneEpsilon >= kCloseDelaySeconds) card_->SetCloseVisible(true);
        return;
    }
    if (rewardGranted_) return;
    // Worked out from the total time shown rather than by subtracting each frame: after 3.2 s of
    // 5, 1.8 s are left.
    const double left = kRewardSeconds - cardSeconds_;
    if (left > kDoneEpsilon) {
        card_->ShowCountdown(left, kRewardSeconds);
        return;
    }
    // Set before the reward is posted and tested above, so a card grants its reward only once
    // however long it stays open.
    rewardGranted_ = true;
    card_->ShowRewardGranted();
    Debug::Logf("HouseAds: Rewarded {} reward granted ({} {})", cardUnit_, kRewardLabel, kRewardAmount);
    Post(&Events::onRewardedReceivedReward, cardUnit_, std::string(kRewardLabel), kRewardAmount);
}

// Shared by the close button and by StepCard when the card has vanished. The check on cardKind_
// makes a second call do nothing, so each showing reports hidden once. If the reward was earned,
// its event was queued earlier and arrives first.
void HouseAdNetwork::CloseCard() {
    if (cardKind_ == CardKind::None) return;
    const AdType type = cardKind_ == CardKind::Rewarded ? AdType::Rewarded : AdType::Interstitial;
    // The ad is used up: the unit must be loaded again before its next show.
    if (Unit* unit = Find(type, cardUnit_)) unit->state = UnitState::Hidden;
    if (card_) Destroy(&card_->gameObject());
    card_.reset();
    cardKind_ = CardKind::None;
    // Runs after cardKind_ is cleared, or input would stay blocked. With the debugger still open
    // the block remains.
    SyncInputBlock();
    if (type == AdType::Rewarded) {
        Debug::Logf("HouseAds: Rewarded {} closed {}", cardUnit_,
                    rewardGranted_ ? "after the reward" : "before the reward: nothing granted");
        Post(&Events::onRewardedHidden, cardUnit_);
    } else {
        Debug::Logf("HouseAds: Interstitial {} closed", cardUnit_);
        Post(&Events::onInterstitialHidden, cardUnit_);
    }
}

HouseAdCard* HouseAdNetwork::card() const {
    return card_.get();
}
Button* HouseAdNetwork::closeButton() const {
    return card_ ? card_->closeButton() : nullptr;
}
Button* HouseAdNetwork::ctaButton() const {
    return card_ ? card_->ctaButton() : nullptr;
}
std::string HouseAdNetwork::countdownText() const {
    return card_ ? card_->countdownText() : std::string();
}

// Gives 0 for an interstitial and when no card is up, as well as after the grant.
double HouseAdNetwork::rewardSecondsLeft() const {
    if (cardKind_ != CardKind::Rewarded || rewardGranted_) return 0;
    return std::max(0.0, kRewardSeconds - cardSeconds_);
}

// [SECTION] Banner and debugger

void HouseAdNetwork::CreateBanner(const std::string& id, BannerPosition) {
    // Asking again for the current banner keeps it as it is, shown or hidden. If its object went
    // away with the scene, the reference is empty and the banner is rebuilt under the same id. The
    // position argument is ignored.
    if (banner_ && bannerUnit_ == id) return;
    if (!EnsureOverlay()) return;
    // There is one banner at a time, so a different id replaces the old strip.
    if (banner_) Destroy(&banner_->gameObject());
    bannerUnit_ = id;
    banner_ = HouseAdBanner::Build(bannerLayer_->transform());
    // The last colour set carries over to the new strip, white if none was set.
    banner_->SetBackgroundColor(bannerColor_);
    // Stays inactive until ShowBanner, matching the Hidden state recorded below.
    banner_->gameObject().SetActive(false);
    FindOrAdd(AdType::Banner, id).state = UnitState::Hidden;
    Debug::Logf("HouseAds: Banner {} created at the bottom centre", id);
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& id, unsigned rgba) {
    // Only the id is compared, so a colour set while the strip itself is gone is kept for the next
    // CreateBanner.
    if (id != bannerUnit_) {
        Debug::LogWarningf("HouseAds: Banner {} was not created; colour ignored", id);
        return;
    }
    bannerColor_ = FromRgba(rgba);
    if (banner_) banner_->SetBackgroundColor(bannerColor_);
}

void HouseAdNetwork::ShowBanner(const std::string& id) {
    if (!banner_ || id != bannerUnit_) {
        Debug::LogWarningf("HouseAds: Banner {} was not created; nothing to show", id);
        return;
    }
    // Banners skip the loading states: showing one needs only CreateBanner, with no load and no
    // fill draw.
    banner_->gameObject().SetActive(true);
    FindOrAdd(AdType::Banner, id).state = UnitState::Showing;
    Debug::Logf("HouseAds: Banner {} shown", id);
}

void HouseAdNetwork::HideBanner(const std::string& id) {
    if (!banner_ || id != bannerUnit_) {
        Debug::LogWarningf("HouseAds: Banner {} was not created; nothing to hide", id);
        return;
    }
    // The strip is switched off, not destroyed, so ShowBanner can bring it back without another
    // CreateBanner.
    banner_->gameObject().SetActive(false);
    FindOrAdd(AdType::Banner, id).state = UnitState::Hidden;
    Debug::Logf("HouseAds: Banner {} hidden", id);
}

HouseAdBanner* HouseAdNetwork::banner() const {
    return banner_.get();
}

bool HouseAdNetwork::bannerVisible() const {
    // False as well when a parent object is inactive, even if the banner was shown.
    return banner_ && banner_->gameObject().activeInHierarchy();
}

void HouseAdNetwork::ShowMediationDebugger() {
    if (debugger_ || !EnsureOverlay()) return;
    debugger_ = HouseAdDebugger::Build(debuggerLayer_->transform(), [this] { CloseDebugger(); });
    // Must be set before the next two calls: RefreshDebugger returns at once while it is false,
    // and SyncInputBlock reads it to decide on the block.
    debuggerOpen_ = true;
    RefreshDebugger();
    SyncInputBlock();
    Debug::Log("HouseAds: mediation debugger opened");
}

void HouseAdNetwork::CloseDebugger() {
    // Tests the flag, not the reference, so that a panel lost with its scene still gets its input
    // block released. A second call does nothing.
    if (!debuggerOpen_) return;
    if (debugger_) Destroy(&debugger_->gameObject());
    debugger_.reset();
    debuggerOpen_ = false;
    SyncInputBlock();
    Debug::Log("HouseAds: mediation debugger closed");
}

// Rewrites the whole text on every tick while the panel is open, so it follows state changes
// without being notified.
void HouseAdNetwork::RefreshDebugger() {
    if (!debuggerOpen_) return;
    if (!debugger_) {  // torn down with its scene
        CloseDebugger();
        return;
    }
    const std::string sdk =
        fmt::format("SDK: {}\nConsent: {}\nSDK key: {}\nUser consent: {}\nFill {:.0f} % · latency {:.2f} s",
                    Name(sdkState_), Name(consent_), hasSdkKey_ ? "set" : "missing",
                    userConsent_ ? "given" : "not given", settings_.fill * 100.0, settings_.latencySeconds);
    std::string list;
    // The type is padded to 14 characters so the ids begin after the same number of characters;
    // the longest name, Interstitial, has 12.
    for (const Unit& u : units_) list += fmt::format("{:<14}{}  ·  {}\n", Name(u.type), u.id, Name(u.state));
    if (list.empty()) list = "No ad units yet";
    debugger_->SetContent(sdk, list);
}

HouseAdDebugger* HouseAdNetwork::debugger() const {
    return debugger_.get();
}

// [SECTION] Overlay and input

void HouseAdNetwork::SyncInputBlock() {
    // Cards and the debugger share one block. It is computed from both, so closing one while the
    // other is open keeps the game blocked. The engine is called only when the answer changes.
    const bool block = cardKind_ != CardKind::None || debuggerOpen_;
    if (block == blocking_) return;
    blocking_ = block;
    Input::SetGameInputBlocked(block);
}

// Builds the overlay on first need, and again if the earlier one was destroyed. Returns false only
// when there is no scene, and callers that draw must then give up. The warning is logged once,
// since this may be retried often.
bool HouseAdNetwork::EnsureOverlay() {
    if (overlay_) return true;
    if (!Scene::exists()) {
        if (!warnedNoScene_) Debug::LogWarning("HouseAds: no scene yet; the ad overlay waits for one");
        warnedNoScene_ = true;
        return false;
    }
    SceneObject* root = HouseAdWidgets::Overlay("HouseAdsOverlay", kSortingOrder);
    auto* driver = root->GetComponent<HouseAdDriver>();
    // From here the driver's Update ticks this network, until the destructor detaches it.
    driver->Attach(this);
    // Layers in draw order: the banner under the cards, the debugger over everything.
    bannerLayer_ = HouseAdWidgets::Fill("Banner", root->transform());
    cardLayer_ = HouseAdWidgets::Fill("Cards", root->transform());
    debuggerLayer_ = HouseAdWidgets::Fill("Debugger", root->transform());
    overlay_ = root;
    driver_ = driver;
    return true;
}

}  // namespace pellimor::services
