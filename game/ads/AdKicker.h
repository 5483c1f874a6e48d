#pragma once
// AdKicker: asks the scene's Varnek::HcAd::AdManager for an interstitial on every `_interval`-th call of
// TryShowInterstitialAd (bound to scene input). With the defaults the 2nd, 5th, 8th … calls ask.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Varnek::HcAd {
class AdManager;
}

class AdKicker : public easel::Component {
public:
    // Tunables the scene may set.
    std::int32_t _interval = 3;
    std::int32_t _tryCount = 1;

    void TryShowInterstitialAd();

private:
    // The scene's ad component, looked up again while missing.
    easel::Ref<Varnek::HcAd::AdManager> _adManager;
};
