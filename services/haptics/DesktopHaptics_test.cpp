#include "services/haptics/DesktopHaptics.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/testing/Guards.h"
#include "services/haptics/FakeHaptics.h"

namespace pellimor::services {
namespace {

TEST(DesktopHapticsTest, WithoutRumbleEveryRequestIsCountedByKind) {
    DesktopHaptics device({.useRumble = false, .reportsSupport = true});
    EXPECT_TRUE(device.IsSupported());
    device.LightImpact(false);
    device.LightImpact(true);
    device.HeavyImpact();
    device.Failure();
    device.Failure();
    device.Failure();
    EXPECT_EQ(device.count(Haptics::Kind::LightImpact), 2);
    EXPECT_EQ(device.count(Haptics::Kind::HeavyImpact), 1);
    EXPECT_EQ(device.count(Haptics::Kind::Failure), 3);
    EXPECT_EQ(device.rumbled(), 0);
}

TEST(DesktopHapticsTest, SupportAnswerIsConfigurable) {
    DesktopHaptics device({.useRumble = false, .reportsSupport = false});
    EXPECT_FALSE(device.IsSupported());
}

TEST(HapticsTest, CurrentIsTheInstalledDeviceAndFallsBackToTheStandIn) {
    auto fake = std::make_shared<FakeHaptics>();
    const easel::testing::ScopedCurrent<Haptics> device(fake);
    EXPECT_EQ(&Haptics::current(), fake.get());
    Haptics::current().HeavyImpact();
    EXPECT_EQ(fake->calls(), (std::vector<FakeHaptics::Call>{{Haptics::Kind::HeavyImpact, false}}));

    EXPECT_EQ(Haptics::SetCurrent(nullptr), fake);
    // Headless tests never open a controller: the stand-in only counts.
    auto* standIn = dynamic_cast<DesktopHaptics*>(&Haptics::current());
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->IsSupported());
}

}  // namespace
}  // namespace pellimor::services
