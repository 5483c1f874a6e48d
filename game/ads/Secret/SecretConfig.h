#pragma once
// The build-time ad and attribution settings as the maker's ad library declares them: every value empty,
// which switches the matching feature off. The game's build overrides them (Varnek::HcAd::SecretConfig).
#include <string>

namespace Varnek::HcAd::Secret {

class SecretConfig {
public:
    virtual ~SecretConfig() = default;
    virtual std::string maxSdkKey() const { return {}; }
    virtual std::string maxInterstitialAdUnitId() const { return {}; }
    virtual std::string maxRewardedAdUnitId() const { return {}; }
    virtual std::string maxBannerAdUnitId() const { return {}; }
    virtual std::string tenjinApiKey() const { return {}; }
};

}  // namespace Varnek::HcAd::Secret
