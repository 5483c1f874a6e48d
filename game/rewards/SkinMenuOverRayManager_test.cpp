// The skin menu headless: the real template, the ad facade over a fake ad SDK and the container's save data;
// taps go through pointer events to the menu's canvas.
#include "game/rewards/SkinMenuOverRayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/ads/FakeAdServices.h"
#include "game/core/CoreServices.h"
#include "game/core/SaveData.h"
#include "game/core/Settings.h"
#include "game/rewards/MenuButton.h"
#include "game/rewards/Skin.h"
#include "game/scene/SkinMenuTemplate.h"
#include "game/scene/TextFitCheck.h"
#include "game/scene/UiParts.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using pellimor::services::AdMediationSdk;
using Events = AdMediationSdk::Events;
using SkinState = Skin::state;

// What a slot shows, as its four marks and its icon say.
enum class Look { Worn, Owned, Locked, Placeholder, Broken };

// Builds the menu from its template with no game manager and drives it by taps and ad events.
// StateOf reads the save data in memory, SavedStateOf what is stored, and LookOf what the slot
// shows, so a test can tell which of the three has changed.
class SkinMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Start("ja_JP", true); }
    void Start(const std::string& locale, bool rewardedReady) {
        // SetUp has already started an app when a test calls Start again with other settings, so
        // the old one is taken down first. On the first call there is nothing to reset and this
        // does no harm.
        TearDown();
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        SkinMenuTemplate::Register();
        easel::testing::TestApp::Options o;
        o.locale = locale;
        app = std::make_unique<easel::testing::TestApp>(o);
        core = CoreServices::instance();
        ASSERT_NE(core, nullptr);
        // As the game manager and the first level build leave a fresh install: skin 0 worn, the rest unseen.
        core->saveData().SetSkinIds(Skin().GetIds());
        // Setting the ids leaves each skin at NotShow, so skin 0 is the one exception.
        core->saveData().SetSkinState(0, SkinState::Select);
        ads = std::make_unique<testing::FakeAdServices>();
        ads->Start(*core, rewardedReady);
        // A failed ASSERT inside ads->Start returns from that function only, so the failure has to
        // be looked for here.
        if (HasFatalFailure()) return;
        const auto menuTemplate = easel::Templates::Find(SkinMenuTemplate::kPath);
        ASSERT_TRUE(menuTemplate);
        root = easel::Instantiate(*menuTemplate);
        menu = root->GetComponent<SkinMenuOverRayManager>();
        ASSERT_NE(menu, nullptr);
    }
    // Start depends on this being complete: hooks or templates left over from one app would be
    // seen by the next.
    void TearDown() override {
        CoreServices::ResetForTests();
        app.reset();
        ads.reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    // As the game manager opens it.
    void Open() {
        root->SetActive(true);
        // Without a manager the close only saves and hides the menu; dressing the garment is left
        // to the tests with a level in play.
        menu->Init(core, nullptr);
        app->Frames(2);
    }
    void TapButton(const easel::Button* button) {
        ASSERT_NE(button, nullptr);
        app->Tap(UiParts::ScreenCentre(button->gameObject()));
        app->Frames(1);
    }
    void TapSlot(int id) { TapButton(SkinMenuTemplate::SlotButton(*root, id)); }
    void TapClose() { TapButton(SkinMenuTemplate::CloseButton(*root)); }
    // Plays the ad's events in order. Leaving out the middle one gives an ad that was closed
    // before its reward.
    void WatchAd(bool toTheReward) {
        const std::string unit = testing::FakeAdServices::Rewarded();
        ads->sdk->Fire(&Events::onRewardedDisplayed, unit);
        if (toTheReward) ads->sdk->Fire(&Events::onRewardedReceivedReward, unit, std::string("coin"), 1);
        ads->sdk->Fire(&Events::onRewardedHidden, unit);
        app->Advance(1.1f);  // the facade reloads and reports the next ad ready
    }
    int RewardedShows() const {
        int n = 0;
        for (const std::string& call : ads->sdk->calls())
            n += call == "ShowRewardedAd " + testing::FakeAdServices::Rewarded();
        return n;
    }
    SkinState StateOf(int id) const { return core->saveData().SkinStates().at(static_cast<std::size_t>(id)); }
    SkinState SavedStateOf(int id) const {
        // Loads a fresh copy from storage, which lags behind StateOf until something saves.
        return SaveData::Load().SkinStates().at(static_cast<std::size_t>(id));
    }
    MenuButton& Slot(int id) const { return *menu->_buttons.at(static_cast<std::size_t>(id)); }
    Look LookOf(int id) const {
        const MenuButton& b = Slot(id);
        const bool icon = b._skinIcon->activeSelf();
        // The four flags add up to the number of visible marks. A worn slot gives 1 with its icon
        // on; a mark left over from the previous state gives 2 and counts as Broken.
        const int marks = b._select->activeSelf() + b._notSelect->activeSelf() + b._lock->activeSelf() +
                          b._notShow->activeSelf();
        if (marks != 1) return Look::Broken;
        // A placeholder must hide the icon, and the other looks must show it.
        if (b._notShow->activeSelf()) return icon ? Look::Broken : Look::Placeholder;
        if (!icon) return Look::Broken;
        return b._select->activeSelf() ? Look::Worn : b._notSelect->activeSelf() ? Look::Owned : Look::Locked;
    }
    int SkinCount() const { return static_cast<int>(core->saveData().SkinStates().size()); }

    std::unique_ptr<testing::FakeAdServices> ads;
    std::unique_ptr<easel::testing::TestApp> app;
    CoreServices* core = nullptr;
    easel::SceneObject* root = nullptr;
    SkinMenuOverRayManager* menu = nullptr;
};

TEST_F(SkinMenuTest, AFreshInstallShowsSlotZeroWornAndEveryOtherSlotAsAPlaceholder) {
    Open();
    ASSERT_EQ(static_cast<int>(menu->_buttons.size()), SkinCount()) << "one slot per catalogue skin";
    // The other tests use skin ids up to 5, which this bound covers.
    ASSERT_GE(SkinCount(), 8);
    EXPECT_EQ(LookOf(0), Look::Worn);
    for (int id = 1; id < SkinCount(); ++id) EXPECT_EQ(LookOf(id), Look::Placeholder) << id;
    // Icons by position in the icon folder.
    const std::vector<easel::Sprite> icons = menu->GetButtonImages();
    // The icon folder has to match the catalogue one for one, as both are read by position.
    ASSERT_EQ(static_cast<int>(icons.size()), SkinCount());
    EXPECT_EQ(Slot(0)._skinIconImage->sprite().texture, icons[0].texture);
    EXPECT_EQ(Slot(3)._skinIconImage->sprite().texture, icons[3].texture);
}

// Owned taps swap the worn skin in memory; the close saves. Worn and placeholder taps change nothing.
TEST_F(SkinMenuTest, TappingSlotsFollowsTheirStates) {
    core->saveData().SetSkinState(1, SkinState::NotSelect);
    core->saveData().SetSkinState(2, SkinState::NotSelect);
    // Stores skin 2 as NotSelect, so the check before the close has a known older value to find.
    core->saveData().Save();
    Open();
    struct Case {
        int tap;
        int worn;  // the worn skin after the tap
    };
    // Starts with 0 worn and 1 and 2 owned. The taps swap to 2, repeat the worn slot, hit a
    // placeholder, swap to 1 and return to 0, so both taps without effect are tried while 2 is
    // worn.
    for (const Case c : {Case{2, 2}, Case{2, 2}, Case{5, 2}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.tap);
        TapSlot(c.tap);
        EXPECT_EQ(core->saveData().GetSkinIds(SkinState::Select), std::vector<std::int32_t>{c.worn});
        // Checks the slot that lost the skin as well as the one that gained it.
        for (int id = 0; id < 3; ++id) EXPECT_EQ(LookOf(id), id == c.worn ? Look::Worn : Look::Owned) << id;
        EXPECT_EQ(LookOf(5), Look::Placeholder);
    }
    // Memory now has 2 worn while storage still holds the state saved before the menu opened.
    TapSlot(2);
    EXPECT_EQ(SavedStateOf(2), SkinState::NotSelect) << "not saved before the menu closes";
    EXPECT_EQ(RewardedShows(), 0);
    TapClose();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(SavedStateOf(2), SkinState::Select);
    // The close also stores the loss: skin 0 was worn when the file was last written.
    EXPECT_EQ(SavedStateOf(0), SkinState::NotSelect);
}

TEST_F(SkinMenuTest, ALockedSkinAsksOneAdPerTapAndIsWornAndSavedOnceItsRewardComes) {
    core->saveData().SetSkinState(3, SkinState::Lock);
    // Init has run four times by the first tap, so a listener added at each opening would show up
    // as four ads.
    for (int opening = 0; opening < 3; ++opening) {
        Open();
        TapClose();
    }
    Open();
    EXPECT_EQ(LookOf(3), Look::Locked);
    TapSlot(3);
    EXPECT_EQ(RewardedShows(), 1) << "one ad for one tap, after three openings";
    // The ad opens and closes without its reward event, so the unlock action is not run.
    WatchAd(false);
    EXPECT_EQ(StateOf(3), SkinState::Lock) << "an ad skipped before its reward unlocks nothing";
    EXPECT_EQ(LookOf(3), Look::Locked);

    // The slot must still take a tap after a skipped ad. This makes a new request, and the count
    // of shows goes from 1 to 2.
    TapSlot(3);
    EXPECT_EQ(RewardedShows(), 2);
    WatchAd(true);
    EXPECT_EQ(StateOf(3), SkinState::Select);
    EXPECT_EQ(StateOf(0), SkinState::NotSelect);
    // The menu is still open here, so the value in storage can only come from the reward's own
    // save.
    EXPECT_EQ(SavedStateOf(3), SkinState::Select) << "saved at once";
    EXPECT_EQ(LookOf(3), Look::Worn);
    EXPECT_EQ(LookOf(0), Look::Owned);
    EXPECT_TRUE(Slot(3)._button->enabled()) << "the worn slot takes taps again";
}

// A reward acts once, for the tap that asked, while the menu is open in the opening that asked.
TEST_F(SkinMenuTest, ARewardActsOnceForItsOwnTapOnly) {
    for (const int id : {3, 4, 5}) core->saveData().SetSkinState(id, SkinState::Lock);
    Open();
    // Counts the ignored rewards so far, so each step below expects one more than the last.
    const auto warnings = [&] { return app->log().Count(LogLevel::Warning, "came too late"); };

    // Reported twice.
    const auto reward = menu->UnlockReward(3);
    // Wears skin 3. Wearing 0 again then puts 3 back to NotSelect, so a second grant would be
    // visible as 3 turning to Select.
    reward();
    core->saveData().SetSkinState(0, SkinState::Select);
    reward();
    EXPECT_EQ(StateOf(3), SkinState::NotSelect) << "the second report selects nothing";
    EXPECT_EQ(warnings(), 1);

    // An earlier tap's reward after a later tap asked for another ad.
    const auto earlier = menu->UnlockReward(4);
    // The call for skin 3 took request 1, so these two are 2 and 3. The action for skin 4 finds
    // the counter at 3 and gives up, while the one for skin 5 still matches.
    const auto later = menu->UnlockReward(5);
    earlier();
    EXPECT_EQ(StateOf(4), SkinState::Lock);
    EXPECT_EQ(warnings(), 2);
    later();
    EXPECT_EQ(StateOf(5), SkinState::Select);

    // The real path: the menu closes (a level end) while the ad still plays.
    core->saveData().SetSkinState(0, SkinState::Select);
    TapSlot(4);
    // The calls to UnlockReward above showed no ad, so this tap's ad is the first.
    ASSERT_EQ(RewardedShows(), 1);
    menu->OnClickClose();
    // The ad service still reports the reward, and the action it runs finds the menu closed.
    WatchAd(true);
    EXPECT_EQ(StateOf(4), SkinState::Lock);
    EXPECT_EQ(StateOf(0), SkinState::Select);
    EXPECT_EQ(warnings(), 3);
    // Opening the menu again does not bring the lost reward back.
    Open();
    EXPECT_EQ(LookOf(4), Look::Locked);
}

// Offline or without fill: the locked slot is greyed with a spinner and takes no tap; the close still works.
TEST_F(SkinMenuTest, WithoutARewardedAdTheLockedSlotIsGreyedAndTheCloseStillWorks) {
    // Replaces the app that SetUp made with one where no rewarded ad is ready.
    Start("ja_JP", false);
    core->saveData().SetSkinState(1, SkinState::Lock);
    Open();
    const MenuButton& slot = Slot(1);
    // The slot counts as locked whether or not an ad is ready; readiness only changes the parts
    // inside the lock mark.
    EXPECT_EQ(LookOf(1), Look::Locked);
    const easel::SceneObject* gray = UiParts::FindInTree(*slot._lock, "GrayOut", true);
    const easel::SceneObject* spinner = UiParts::FindInTree(*slot._lock, "Loading", true);
    const easel::SceneObject* badge = UiParts::FindInTree(*slot._lock, "AdBadge", true);
    ASSERT_TRUE(gray && spinner && badge);
    EXPECT_TRUE(gray->activeSelf());
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    TapSlot(1);
    EXPECT_EQ(RewardedShows(), 0);
    TapClose();
    EXPECT_FALSE(root->activeSelf());

    // The close only hid the menu, so the pointers to the three parts still hold for the second
    // opening.
    ads->sdk->SetReady(testing::FakeAdServices::Rewarded(), true);
    Open();
    // Gives the lock mark a little over a second to take up the ad that is now ready.
    app->Advance(1.1f);
    EXPECT_FALSE(gray->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    TapSlot(1);
    EXPECT_EQ(RewardedShows(), 1);
}

TEST_F(SkinMenuTest, TheVibrationSwitchFlipsTheStoredSettingAndItsIcon) {
    Open();
    const auto icon = [&] { return menu->_vibrationButtonImage->sprite().texture; };
    // The switch starts on, so the first tap must turn it off.
    ASSERT_TRUE(Data::Settings::VibrationOn());
    EXPECT_EQ(icon(), menu->_vibrationIconSprites[1].texture);
    // If both sprites shared a texture, the icon checks would pass whichever one was shown.
    EXPECT_NE(menu->_vibrationIconSprites[0].texture, menu->_vibrationIconSprites[1].texture);
    TapButton(SkinMenuTemplate::VibrationButton(*root));
    EXPECT_FALSE(Data::Settings::VibrationOn());
    EXPECT_EQ(icon(), menu->_vibrationIconSprites[0].texture);
    TapClose();
    Open();  // a second opening binds nothing twice: one tap, one flip
    EXPECT_EQ(icon(), menu->_vibrationIconSprites[0].texture);
    // Two listeners would flip the setting on and off again, leaving it off, so this one tap also
    // proves the single binding.
    TapButton(SkinMenuTemplate::VibrationButton(*root));
    EXPECT_TRUE(Data::Settings::VibrationOn());
    EXPECT_EQ(icon(), menu->_vibrationIconSprites[1].texture);
}

TEST_F(SkinMenuTest, EveryLabelHasItsGlyphsAndFitsInEachLanguage) {
    for (const char* locale : {"ja_JP", "en_US", "zh_CN"}) {
        SCOPED_TRACE(locale);
        // Each language gets a fresh app and menu, as the locale is given when the app is created.
        Start(locale, true);
        // Locking all but the worn skin brings up as many hints as the menu can show together.
        for (int id = 1; id < SkinCount(); ++id) core->saveData().SetSkinState(id, SkinState::Lock);
        Open();
        int shown = 0;
        for (const easel::Text* text : root->GetComponentsInChildren<easel::Text>(false)) {
            ++shown;
            // The count guards against a loop that finds no labels and so checks nothing: with 8
            // skins it must be 2 + 8 - 1 = 9, as the worn slot has no hint.
            testing::ExpectGlyphsAndOneLineFit(*text, text->gameObject().name() + " " + text->text());
        }
        // The title, the vibration label and one hint per locked slot, in the one language.
        EXPECT_EQ(shown, 2 + SkinCount() - 1);
    }
}

}  // namespace
}  // namespace Corvane
