/*
 * Checks the slot for the installed SDK, then the recording fake, which the second test uses
 * directly without installing it.
 */
#include "services/ads/AdMediationSdk.h"

#include <gtest/gtest.h>

#include "engine/testing/Guards.h"
#include "services/ads/FakeAdMediationSdk.h"

namespace pellimor::services {
namespace {

TEST(AdMediationSdk, NoneUntilInstalledAndSetCurrentHandsBackThePrevious) {
    // Starts from an empty slot, since an SDK installed earlier in the process would break the
    // null checks.
    const easel::testing::ScopedCurrent<AdMediationSdk> none(nullptr);
    EXPECT_EQ(AdMediationSdk::current(), nullptr);
    auto fake = std::make_shared<FakeAdMediationSdk>();
    EXPECT_EQ(AdMediationSdk::SetCurrent(fake), nullptr);
    EXPECT_EQ(AdMediationSdk::current(), fake);
    EXPECT_EQ(AdMediationSdk::SetCurrent(nullptr), fake);
}

TEST(AdMediationSdk, FakeRecordsCallsButNotTheKey) {
    FakeAdMediationSdk fake;
    fake.SetSdkKey("secret");
    fake.InitializeSdk();
    fake.SetHasUserConsent(true);
    fake.LoadInterstitial("a");
    // SetReady is not recorded, so it is absent from the list below. Unit "b" was never set and
    // reads as not ready.
    fake.SetReady("a", true);
    EXPECT_TRUE(fake.IsInterstitialReady("a"));
    EXPECT_FALSE(fake.IsRewardedAdReady("b"));
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "SetHasUserConsent true",
                                                      "LoadInterstitial a"}));
    int hidden = 0;
    // Kept in a variable because dropping the subscription would remove the handler before the
    // event fires.
    const Subscription subscription =
        fake.events().onInterstitialHidden.Subscribe([&](const std::string& unit) { hidden += unit == "a"; });
    fake.Fire(&AdMediationSdk::Events::onInterstitialHidden, "a");
    fake.Fire(&AdMediationSdk::Events::onRewardedHidden, "b");  // not subscribed: nothing happens
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace pellimor::services
