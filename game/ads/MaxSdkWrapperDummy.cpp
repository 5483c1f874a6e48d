/*
 * Imitates an ad SDK with countdown timers and random draws. Load calls start a timer and show
 * calls only record a request; Update does the rest, first advancing both loads, then one display
 * phase: the delay before an ad, the time it is on screen, or the choice of the next request. The
 * two ad kinds share startTimer, endTimer and the panel, so one ad runs at a time. SdkReady must
 * be polled until it returns true, because that call sets the flag without which Update does
 * nothing.
 */
#include "game/ads/MaxSdkWrapperDummy.h"

#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace Varnek {
namespace {

using easel::Debug;

constexpr easel::Color kPanelColor{1.f, 0.f, 0.f, 0.5f};

const char* LoadStateName(MaxSdkWrapperDummy::LoadState state) {
    switch (state) {
        case MaxSdkWrapperDummy::LoadState::None:
            return "None";
        case MaxSdkWrapperDummy::LoadState::Loading:
            return "Loading";
        case MaxSdkWrapperDummy::LoadState::Ready:
            return "Ready";
    }
    return "None";
}

// Builds a hidden panel whose size comes from its anchors alone: with a zero size delta the
// rectangle matches the anchored part of the parent exactly.
easel::Image* MakePanel(const char* name, easel::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot) {
    easel::SceneObject* object = easel::CreateUIObject(name, &parent);
    auto* rect = object->rectTransform();
    rect->setAnchorMin(anchorMin);
    rect->setAnchorMax(anchorMax);
    rect->setPivot(pivot);
    rect->setSizeDelta({0.f, 0.f});
    rect->setAnchoredPosition({0.f, 0.f});
    auto* panel = object->AddComponent<easel::Image>();
    panel->setColor(kPanelColor);
    panel->setEnabled(false);
    return panel;
}

}  // namespace

// Reachability is read once, here, so a connection gained later does not fill in the consent
// answer.
MaxSdkWrapperDummy::MaxSdkWrapperDummy(Callbacks callbacks, easel::Transform* parentTransform,
                                       bool needsGdprConsent)
    : MaxSdkWrapperBase(std::move(callbacks)), parentTransform(parentTransform) {
    // Offline the consent question cannot be answered, as with the real SDK.
    if (easel::Application::internetReachability() != easel::NetworkReachability::NotReachable)
        this->needsGdprConsent = needsGdprConsent;
}

bool MaxSdkWrapperDummy::SdkReady() {
    // Each call draws once until a value below 0.01 comes up, about 100 calls on average. After
    // that the flag stays set and the short circuit stops further draws, which would shift a
    // seeded sequence.
    if (!sdkReady && easel::Random::value() < 0.01f) sdkReady = true;
    return sdkReady;
}

void MaxSdkWrapperDummy::Start() {
    if (canvas) return;  // one overlay is enough
    easel::SceneObject* object = easel::CreateUIObject("dummyAdCanvas", parentTransform.get());
    auto* overlay = object->AddComponent<easel::Canvas>();
    overlay->renderMode = easel::Canvas::RenderMode::ScreenSpaceOverlay;
    overlay->setSortingOrder(32767);
    canvas = object;
    // Anchors from 0.1 to 0.9 cover the middle 80 % of the width and height; the banner's, from 0
    // to 0.1 in height, cover the bottom tenth at full width.
    image = MakePanel("dummyAdImage", object->transform(), {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f});
    bannerImage = MakePanel("dummyBannerImage", object->transform(), {0.f, 0.f}, {1.f, 0.1f}, {0.5f, 0.f});
}

void MaxSdkWrapperDummy::SetPanelEnabled(const easel::Ref<easel::Image>& panel, bool enabled) {
    // The panels are empty before Start, so switching one then has no effect.
    if (panel) panel->setEnabled(enabled);
}

bool MaxSdkWrapperDummy::StartBanner() {
    SetPanelEnabled(bannerImage, true);
    return true;
}

void MaxSdkWrapperDummy::HideBanner() {
    Debug::Log("Disable banner");
    SetPanelEnabled(bannerImage, false);
}

void MaxSdkWrapperDummy::LoadInterstitial() {
    // Ready counts as busy as well as Loading. The state returns to None when the load fails or
    // when StartRequested uses up the ad.
    if (interstitialLoadState != LoadState::None) {
        Debug::LogError(std::string("MaxSdkWrapperDummy.LoadInterstitial : busy! ") +
                        LoadStateName(interstitialLoadState));
        return;
    }
    // The countdown runs in Update, so a load requested before the SDK is ready is accepted but
    // stays in Loading.
    interstitialLoadTimer = easel::Random::Range(0.5f, 2.0f);
    interstitialLoadState = LoadState::Loading;
}

void MaxSdkWrapperDummy::LoadRewarded() {
    if (rewardedLoadState != LoadState::None) {
        Debug::LogError(std::string("MaxSdkWrapperDummy.LoadRewarded : busy! ") +
                        LoadStateName(rewardedLoadState));
        return;
    }
    rewardedLoadTimer = easel::Random::Range(0.5f, 2.0f);
    rewardedLoadState = LoadState::Loading;
}

void MaxSdkWrapperDummy::ShowInterstitial() {
    // Without a ready ad the request is dropped and no callback runs, unlike in MaxSdkWrapper,
    // which reports a load failure.
    if (InterstitialReady()) interstitialRequested = true;
}

void MaxSdkWrapperDummy::ShowRewarded() {
    if (RewardedReady()) rewardedRequested = true;
}

void MaxSdkWrapperDummy::Update() {
    if (!sdkReady) return;
    UpdateLoad(interstitialLoadState, interstitialLoadTimer, "Dummy Interstitial Loaded.",
               &Callbacks::OnInterstitialLoadFailed);
    UpdateLoad(rewardedLoadState, rewardedLoadTimer, "Dummy Rewarded Loaded.",
               &Callbacks::OnRewardedLoadFailed);
    // One phase per call: a delay set in this call is first reduced in the next one, so a frame's
    // time is not counted in two phases.
    if (startTimer > 0.f)
        UpdateStart();
    else if (endTimer > 0.f)
        UpdateEnd();
    else
        StartRequested();
}

// State and timer are passed by reference, so the same step serves both units and they can load
// side by side.
void MaxSdkWrapperDummy::UpdateLoad(LoadState& state, float& timer, const char* loadedText,
                                    std::function<void()> Callbacks::*loadFailed) {
    if (state != LoadState::Loading) return;
    timer -= easel::Time::unscaledDeltaTime();
    if (timer > 0.f) return;
    // With a failure probability of 0.2 the limit is 0.8: a draw of 0.75 makes the ad ready, 0.85
    // fails it.
    if (easel::Random::value() < 1.f - loadFailureProbability) {
        state = LoadState::Ready;
        Debug::Log(loadedText);
    } else {
        // Reset before the callback, so its handler can call the load method again without being
        // turned away as busy.
        state = LoadState::None;
        Invoke(loadFailed);
    }
}

void MaxSdkWrapperDummy::UpdateStart() {
    startTimer -= easel::Time::unscaledDeltaTime();
    // At or below 0 counts as elapsed: a timer landing exactly on 0 must not leave the request waiting.
    if (startTimer > 0.f) return;
    // Drawn once, when the delay has run out: 0.1 is a failed display, 0.2 or more a successful
    // one.
    const bool displayed = easel::Random::value() >= displayFailureProbability;
    if (interstitialRequested) {
        if (displayed) {
            Invoke(&Callbacks::OnInterstitialDisplayed);
            SetPanelEnabled(image, true);
            endTimer = 2.0f;
        } else {
            // A failed display sets no endTimer and so never reaches UpdateEnd; the request has to
            // be cleared here, or it would start again with the next loaded ad.
            interstitialRequested = false;
            Invoke(&Callbacks::OnInterstitialFailedToDisplay);
        }
    } else if (displayed) {
        Invoke(&Callbacks::OnRewardedDisplayed);
        SetPanelEnabled(image, true);
        endTimer = forSkip ? 0.1f : 2.0f;
    } else {
        rewardedRequested = false;
        Invoke(&Callbacks::OnRewardedFailedToDisplay);
    }
}

void MaxSdkWrapperDummy::UpdateEnd() {
    endTimer -= easel::Time::unscaledDeltaTime();
    if (endTimer > 0.f) return;
    SetPanelEnabled(image, false);
    // The requests are cleared before the callbacks run: a new request made from them must survive.
    const bool interstitial = interstitialRequested;
    interstitialRequested = false;
    rewardedRequested = false;
    if (interstitial) {
        Invoke(&Callbacks::OnInterstitialHidden);
    } else {
        // The reward comes before the hidden callback, so a hidden handler already knows whether
        // there was one.
        if (easel::Random::value() < rewardAcceptProbability) Invoke(&Callbacks::OnRewardedReceivedReward);
        Invoke(&Callbacks::OnRewardedHidden);
    }
}

void MaxSdkWrapperDummy::StartRequested() {
    // The interstitial goes first when both kinds are requested and ready.
    if (interstitialRequested && interstitialLoadState == LoadState::Ready) {
        startTimer = 0.5f;
        // The ad is used up as soon as its delay begins, so the next one can load while this one
        // is on screen.
        interstitialLoadState = LoadState::None;
    } else if (rewardedRequested && rewardedLoadState == LoadState::Ready) {
        startTimer = forSkip ? 0.1f : 1.0f;
        rewardedLoadState = LoadState::None;
    }
}

}  // namespace Varnek
