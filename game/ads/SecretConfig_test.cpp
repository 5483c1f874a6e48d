/*
 * Checks the compile-time settings from two sides: the build's values must have the expected
 * lengths and characters, and the library's base class must stay empty while calls through it
 * reach the build's overrides. The first test looks at form only, so it also holds for values
 * supplied by a real build.
 */
#include "game/ads/SecretConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace Varnek::HcAd {
namespace {

// An empty text passes, which is why the callers check the size as well. The cast matters because
// the <cctype> functions are undefined for negative char values.
bool AllOf(const std::string& text, int (*test)(int), const std::string& extra = {}) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return test(static_cast<unsigned char>(c)) || extra.find(c) != std::string::npos;
    });
}

int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
int IsUpperOrDigit(int c) {
    return std::isdigit(c) || std::isupper(c);
}

TEST(SecretConfig, TheBuildValuesHaveTheirForms) {
    const SecretConfig config;
    EXPECT_EQ(config.maxSdkKey().size(), 86u);
    EXPECT_TRUE(AllOf(config.maxSdkKey(), std::isalnum, "_-"));
    for (const std::string& unit :
         {config.maxInterstitialAdUnitId(), config.maxRewardedAdUnitId(), config.maxBannerAdUnitId()}) {
        EXPECT_EQ(unit.size(), 16u) << unit;
        EXPECT_TRUE(AllOf(unit, IsLowerHex)) << unit;
    }
    EXPECT_EQ(config.tenjinApiKey().size(), 32u);
    EXPECT_TRUE(AllOf(config.tenjinApiKey(), IsUpperOrDigit));
}

TEST(SecretConfig, TheLibraryDeclarationIsEmptyAndOverridden) {
    const Secret::SecretConfig base;
    EXPECT_TRUE(base.maxSdkKey().empty());
    EXPECT_TRUE(base.maxInterstitialAdUnitId().empty());
    EXPECT_TRUE(base.maxRewardedAdUnitId().empty());
    EXPECT_TRUE(base.maxBannerAdUnitId().empty());
    EXPECT_TRUE(base.tenjinApiKey().empty());

    const SecretConfig build;
    // Calling through the base type shows that the getters are truly virtual overrides.
    const Secret::SecretConfig& asBase = build;
    EXPECT_EQ(asBase.maxSdkKey(), PELLIMOR_AD_SDK_KEY);
    EXPECT_EQ(asBase.tenjinApiKey(), PELLIMOR_ATTRIBUTION_API_KEY);
}

}  // namespace
}  // namespace Varnek::HcAd
