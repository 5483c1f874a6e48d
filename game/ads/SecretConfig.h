#pragma once
// The build's ad and attribution settings, from compile definitions supplied by the build (CMake cache
// variables of the same names). Development builds get non-empty placeholders of the real forms, so the
// desktop house-ad network runs by default. The SDK key and the attribution key are secrets: nothing of ours
// may log or write them.
#include "game/ads/Secret/SecretConfig.h"

// 86 characters: letters, digits, '_' and '-'.
#ifndef PELLIMOR_AD_SDK_KEY
#define PELLIMOR_AD_SDK_KEY \
    "dev-placeholder-sdk-key_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
#endif
// 16 lower-case hexadecimal digits each.
#ifndef PELLIMOR_AD_INTERSTITIAL_UNIT_ID
#define PELLIMOR_AD_INTERSTITIAL_UNIT_ID "00000000000000a1"
#endif
#ifndef PELLIMOR_AD_REWARDED_UNIT_ID
#define PELLIMOR_AD_REWARDED_UNIT_ID "00000000000000b2"
#endif
#ifndef PELLIMOR_AD_BANNER_UNIT_ID
#define PELLIMOR_AD_BANNER_UNIT_ID "00000000000000c3"
#endif
// 32 upper-case letters and digits.
#ifndef PELLIMOR_ATTRIBUTION_API_KEY
#define PELLIMOR_ATTRIBUTION_API_KEY "DEVPLACEHOLDERATTRIBUTIONKEY0000"
#endif

namespace Varnek::HcAd {

class SecretConfig : public Secret::SecretConfig {
public:
    std::string maxSdkKey() const override { return PELLIMOR_AD_SDK_KEY; }
    std::string maxInterstitialAdUnitId() const override { return PELLIMOR_AD_INTERSTITIAL_UNIT_ID; }
    std::string maxRewardedAdUnitId() const override { return PELLIMOR_AD_REWARDED_UNIT_ID; }
    std::string maxBannerAdUnitId() const override { return PELLIMOR_AD_BANNER_UNIT_ID; }
    std::string tenjinApiKey() const override { return PELLIMOR_ATTRIBUTION_API_KEY; }
};

}  // namespace Varnek::HcAd
