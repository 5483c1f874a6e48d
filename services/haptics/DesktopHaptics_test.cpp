/*
 * Checks that requests are counted per kind, that the player sees each one in order, and that
 * played() rises only when the player answers true. The first two tests send the same fixed
 * sequence to a device of their own. The last one goes through the shared current() slot, first
 * with a fake installed and then with the slot emptied.
 */
#include "services/haptics/DesktopHaptics.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/Guards.h"
#include "services/haptics/FakeHaptics.h"

namespace pellimor::services {
namespace {

// Two light, one heavy and three failures: the numbers differ by kind, so a count that lands in
// the wrong slot shows.
void RequestEachKind(Haptics& device) {
    device.LightImpact(false);
    device.LightImpact(true);
    device.HeavyImpact();
    device.Failure();
    device.Failure();
    device.Failure();
}

TEST(DesktopHapticsTest, WithoutAPlayerEveryRequestIsCountedByKind) {
    DesktopHaptics device({.reportsSupport = true, .player = {}});
    EXPECT_TRUE(device.IsSupported());
    RequestEachKind(device);
    EXPECT_EQ(device.count(Haptics::Kind::LightImpact), 2);
    EXPECT_EQ(device.count(Haptics::Kind::HeavyImpact), 1);
    EXPECT_EQ(device.count(Haptics::Kind::Failure), 3);
    EXPECT_EQ(device.played(), 0);
}

TEST(DesktopHapticsTest, ThePlayerGetsEveryRequestInOrderAndOnlyPlayedOnesCount) {
    std::vector<Haptics::Kind> asked;
    // A device that gives nothing for a failure (a motor that refuses the long pattern).
    DesktopHaptics device({.reportsSupport = false, .player = [&](Haptics::Kind kind) {
                               asked.push_back(kind);
                               return kind != Haptics::Kind::Failure;
                           }});
    EXPECT_FALSE(device.IsSupported());
    RequestEachKind(device);
    using K = Haptics::Kind;
    EXPECT_EQ(asked, (std::vector{K::LightImpact, K::LightImpact, K::HeavyImpact, K::Failure, K::Failure,
                                  K::Failure}));
    // Six requests less the three refused failures leave 2 light + 1 heavy = 3, while
    // count(Failure) below still holds the refused ones.
    EXPECT_EQ(device.played(), 3);
    EXPECT_EQ(device.count(K::Failure), 3);
}

TEST(HapticsTest, CurrentIsTheInstalledDeviceAndFallsBackToTheStandIn) {
    auto fake = std::make_shared<FakeHaptics>();
    const easel::testing::ScopedCurrent<Haptics> device(fake);
    EXPECT_EQ(&Haptics::current(), fake.get());
    Haptics::current().HeavyImpact();
    EXPECT_EQ(fake->calls(), (std::vector<FakeHaptics::Call>{{Haptics::Kind::HeavyImpact, false}}));

    // Null empties the slot and hands back the fake; the next current() finds it empty and makes a
    // DesktopHaptics.
    EXPECT_EQ(Haptics::SetCurrent(nullptr), fake);
    // Tests never open a controller: the stand-in only counts.
    auto* standIn = dynamic_cast<DesktopHaptics*>(&Haptics::current());
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->IsSupported());
    standIn->HeavyImpact();
    EXPECT_EQ(standIn->played(), 0);
}

}  // namespace
}  // namespace pellimor::services
