#pragma once
// MaxSdkWrapperDummy: a development substitute for the ad-mediation SDK. It becomes ready after a few random
// frames, loads ads with random latency and a 20 % failure rate, shows an ad as a half-transparent red panel
// over the screen (a display fails 20 % of the time) and grants a rewarded ad's reward 80 % of the time.
// Times count in unscaled frame time; outcomes come from easel::Random, so a fixed seed repeats a run.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ads/MaxSdkWrapperBase.h"

namespace Varnek {

class MaxSdkWrapperDummy : public MaxSdkWrapperBase {
public:
    enum class LoadState { None = 0, Loading = 1, Ready = 2 };

    // `parentTransform` holds the overlay canvas built by Start().
    MaxSdkWrapperDummy(Callbacks callbacks, easel::Transform* parentTransform, bool needsGdprConsent);

    void Start() override;
    bool StartBanner() override;
    void HideBanner() override;
    bool SdkReady() override;
    std::optional<bool> NeedsGdprConsent() override { return needsGdprConsent; }
    bool InterstitialReady() override { return interstitialLoadState == LoadState::Ready; }
    bool RewardedReady() override { return rewardedLoadState == LoadState::Ready; }
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void Update() override;

    // The overlay and its panels (empty before Start()).
    easel::SceneObject* canvasObject() const { return canvas.get(); }
    easel::Image* adPanel() const { return image.get(); }
    easel::Image* bannerPanel() const { return bannerImage.get(); }
    LoadState interstitialState() const { return interstitialLoadState; }
    LoadState rewardedState() const { return rewardedLoadState; }

    static constexpr float loadFailureProbability = 0.2f;
    static constexpr float displayFailureProbability = 0.2f;
    static constexpr float rewardAcceptProbability = 0.8f;

private:
    // One unit's load step: at the end of its timer it becomes ready or fails.
    void UpdateLoad(LoadState& state, float& timer, const char* loadedText,
                    std::function<void()> Callbacks::*loadFailed);
    void UpdateStart();
    void UpdateEnd();
    void StartRequested();
    void SetPanelEnabled(const easel::Ref<easel::Image>& panel, bool enabled);

    easel::Ref<easel::SceneObject> canvas;
    easel::Ref<easel::Image> image;
    easel::Ref<easel::Image> bannerImage;
    std::optional<bool> needsGdprConsent;
    easel::Ref<easel::Transform> parentTransform;
    LoadState interstitialLoadState = LoadState::None;
    LoadState rewardedLoadState = LoadState::None;
    float interstitialLoadTimer = 0.f;
    float rewardedLoadTimer = 0.f;
    float startTimer = 0.f;
    float endTimer = 0.f;
    bool interstitialRequested = false;
    bool rewardedRequested = false;
    bool sdkReady = false;
    bool forSkip = false;
};

}  // namespace Varnek
