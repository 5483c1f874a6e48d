#pragma once
// Tests: a fake ad SDK and attribution in place of the current ones for a test's lifetime, and the service
// container's ad facade started over them and ticked every frame, as the game manager does.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Guards.h"
#include "game/ads/AppAdManager.h"
#include "game/ads/SecretConfig.h"
#include "game/core/CoreServices.h"
#include "services/ads/FakeAdMediationSdk.h"
#include "services/attribution/FakeAttribution.h"

namespace Corvane::testing {

// Ticks the container's ad facade every frame.
class FacadeTicker : public easel::Component {
public:
    void Update() override {
        if (auto* ads = CoreServices::instance()->adManager()) ads->Update();
    }
};

// Declare it before the app in a fixture, so the services outlive the scene.
struct FakeAdServices {
    // The rewarded ad unit the facade asks the SDK for.
    static std::string Rewarded() { return Varnek::HcAd::SecretConfig().maxRewardedAdUnitId(); }

    // Starts the container's ad facade (consent does not apply), with a rewarded ad loaded or not, and a
    // ticker object in the current scene.
    void Start(CoreServices& core, bool rewardedReady) {
        core.InitializeAd(nullptr);
        sdk->FireSdkInitialized(pellimor::services::AdMediationSdk::ConsentDialogState::DoesNotApply);
        core.adManager()->Update();
        ASSERT_TRUE(core.adManager()->Start());
        sdk->SetReady(Rewarded(), rewardedReady);
        easel::CreateObject("AdTicker")->AddComponent<FacadeTicker>();
    }

    std::shared_ptr<pellimor::services::FakeAdMediationSdk> sdk =
        std::make_shared<pellimor::services::FakeAdMediationSdk>();
    const easel::testing::ScopedCurrent<pellimor::services::AdMediationSdk> sdkCurrent{sdk};
    const easel::testing::ScopedCurrent<pellimor::services::AttributionSdk> attributionCurrent{
        std::make_shared<pellimor::services::FakeAttribution>()};
};

}  // namespace Corvane::testing
