// The reward overlay on its own, in the modes the game does not use itself: a coin reward hidden in the
// present box, opened on claim, with its sound hook, claim header and completion callback.
#include "game/rewards/SurpriseOverRay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Text.h"
#include "game/scene/SurpriseOverlayTemplate.h"

namespace Corvane {
namespace {

using State = SurpriseOverRay::State;

// Gives each test a fresh app and overlay without the manager, so the tests drive the overlay's
// calls directly and read its sounds from a list.
class SurpriseOverRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        easel::Templates::Clear();
        // Registration has to come before Find, which looks the template up by its path.
        SurpriseOverlayTemplate::Register();
        app = std::make_unique<easel::testing::TestApp>();
        overlay = easel::Instantiate(*easel::Templates::Find(SurpriseOverlayTemplate::kPath))
                      ->GetComponent<SurpriseOverRay>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // pointer without checking it.
        ASSERT_NE(overlay, nullptr);
        // Each hook adds its own label, so a test sees which sounds were asked for and in what
        // order.
        overlay->onOpenCoinBoxSe = [this] { sounds.push_back("coin box"); };
        overlay->onOpenItemBoxSe = [this] { sounds.push_back("item box"); };
        overlay->onOpenedCoinSe = [this] { sounds.push_back("opened coin"); };
        overlay->onOpenedItemSe = [this] { sounds.push_back("opened item"); };
    }
    void TearDown() override {
        app.reset();
        easel::Templates::Clear();
        easel::StartupHooks::Clear();
    }

    std::unique_ptr<easel::testing::TestApp> app;
    SurpriseOverRay* overlay = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(SurpriseOverRayTest, APresentBoxOpensOnClaimAndRevealsItsCoins) {
    overlay->PrepareByPresentBox();
    overlay->SetReward(50);
    overlay->SetHeader("A present");
    // Kept apart from the first header: it is expected in the header text only after Claim.
    overlay->SetClaimHeader("50 coins");
    EXPECT_EQ(overlay->state(), State::PrePlay);
    EXPECT_TRUE(overlay->IsUsingPresentBox());
    EXPECT_TRUE(overlay->IsRewardCoin());
    EXPECT_EQ(overlay->_coinNumber->text(), "+50");
    int completes = 0;
    overlay->Play(nullptr, nullptr, [&] { ++completes; });
    // The 3 seconds are a limit, not a fixed wait; running out of time fails the test here.
    ASSERT_TRUE(app->RunUntil([&] { return overlay->state() == State::WaitClaimOrDecline; }, 3.f));
    EXPECT_TRUE(overlay->_coinNumber->gameObject().activeSelf()) << "an amount of at least 1 shows";

    overlay->Claim();
    app->Advance(0.3f);
    EXPECT_FALSE(overlay->IsUsingPresentBox());
    EXPECT_TRUE(overlay->_openedRoot->activeSelf());
    // Comparing the whole list also fails if another hook fired or this one fired twice.
    EXPECT_EQ(sounds, std::vector<std::string>{"coin box"});
    EXPECT_EQ(overlay->_headers.front()->text(), "50 coins");
    EXPECT_FALSE(overlay->_claimButton->gameObject().activeSelf());

    ASSERT_TRUE(app->RunUntil([&] { return !overlay->gameObject().activeSelf(); }, 4.f));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(overlay->state(), State::Close);
    // One more second after closing shows that the completion callback does not run again.
    app->Advance(1.f);
    EXPECT_EQ(completes, 1);
}

// Calls Decline from code instead of tapping, with both button callbacks null, and still expects
// the completion callback exactly once.
TEST_F(SurpriseOverRayTest, TheOwnerDecliningClosesWithoutAReveal) {
    overlay->PrepareByOpenedCoin(3);
    int completes = 0;
    overlay->Play(nullptr, nullptr, [&] { ++completes; });
    ASSERT_TRUE(app->RunUntil([&] { return overlay->state() == State::WaitClaimOrDecline; }, 3.f));
    overlay->Decline();
    ASSERT_TRUE(app->RunUntil([&] { return !overlay->gameObject().activeSelf(); }, 2.f));
    EXPECT_EQ(completes, 1);
    // No sound and no get label: the close must not pass through the claim's reveal.
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(overlay->_getLabel->gameObject().activeSelf());
}

}  // namespace
}  // namespace Corvane
