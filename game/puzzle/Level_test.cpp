// The level's set-up for each record: the set for its layer count, the builder's part, the use limit and a
// fresh painting record; and what the peel's end tells it.
#include "game/puzzle/Level.h"

#include <gtest/gtest.h>

#include "engine/core/StartupHooks.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/rewards/Skin.h"
#include "game/scene/SkinTemplates.h"

namespace Corvane {
namespace {

using easel::LogLevel;

// The line Init logs when it raises a limit of 0 to 1. It is compared with the log, so it has to
// match the level's wording.
constexpr std::string_view kLimitZero = "マスクの回数制限が0になっているので1にするよ";

class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        SkinTemplates::Register();
        MakeCore(std::nullopt);
        scene.AddSets();
        app.log().Clear();  // the container's start-up lines
    }
    // The container and the hooks are global, so they are dropped here for the next test. The body
    // runs while `app` and `scene` still exist.
    ~LevelTest() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
    }

    // A service container whose saved test groups carry this use-limit option.
    void MakeCore(std::optional<std::string> usageLimit) {
        // The old container goes first, then the save is written, and only then is the new
        // container built, so that it starts with these groups. With no option given nothing is
        // saved.
        CoreServices::ResetForTests();
        if (usageLimit) {
            SaveData save;
            save.SetTestGroupCount(12);
            for (int i = 0; i < 12; ++i) save.SetTestGroup(i, "");
            // Only group 1 carries an option, for example "UsageLimitType_2"; the other eleven
            // stay blank.
            save.SetTestGroup(1, "UsageLimitType_" + *usageLimit);
            save.Save();
        }
        CoreServices::BeforeSceneLoad();
        // Fetched again each time, because the reset above ends the container the old pointer
        // referred to.
        core = CoreServices::instance();
        core->saveData().SetSkinIds(Skin().GetIds());
        core->saveData().SetSkinState(0, Skin::state::Select);
    }
    void Init(const std::shared_ptr<LevelInfo>& info) {
        // SetLevel must come first: Init takes no record as an argument and works on the one the
        // builder has passed to the level.
        scene.builder->SetLevel(info);
        scene.level->Init(nullptr, core);
    }
    std::vector<bool> MasksActive(std::size_t set) const {
        std::vector<bool> active;
        for (const auto& mask : scene.sets[set]->_masks) active.push_back(mask->gameObject().activeSelf());
        return active;
    }

    // `app` is declared before `scene` because LevelTestScene creates engine objects in its
    // constructor; destruction then runs the other way round.
    easel::testing::TestApp app;
    CoreServices* core = nullptr;
    testing::LevelTestScene scene;
};

TEST_F(LevelTest, InitUsesTheSetForTheLayerCountAndHidesTheOthers) {
    // The counts jump up and down on one scene, so each Init must show a set that an earlier one
    // hid and hide the one just used. For 3 layers index 2 is active and 0, 1 and 3 are not.
    for (int layers : {3, 1, 4, 2}) {
        Init(testing::TestRecord("l", layers));
        const auto used = static_cast<std::size_t>(layers - 1);
        EXPECT_EQ(scene.level->usedNum(), layers - 1);
        EXPECT_EQ(scene.level->CurrentSet(), scene.sets[used]);
        for (std::size_t s = 0; s < scene.sets.size(); ++s)
            for (bool active : MasksActive(s)) EXPECT_EQ(active, s == used) << layers << " layers, set " << s;
    }
}

TEST_F(LevelTest, InitStartsAFreshLevelAndHasTheBuilderDressIt) {
    const auto info = testing::TestRecord("2", 2);
    info->IsConsiderOrder = true;
    Init(info);
    // The same record object, which shows that the builder handed it on to the level.
    EXPECT_EQ(scene.level->LevelInfo(), info);
    EXPECT_EQ(scene.level->MaskTextures(), info->maskTextures);
    EXPECT_EQ(scene.level->gameState(), Level::GameState::SelectMask);
    EXPECT_FALSE(scene.level->painting());
    EXPECT_FALSE(scene.level->gameOver());
    EXPECT_EQ(scene.level->steps(), 0);
    EXPECT_EQ(scene.level->setMaskCount(), 1.f);
    EXPECT_TRUE(scene.level->selectedList().empty());
    EXPECT_TRUE(scene.level->paintedAreaObjects().empty());

    ASSERT_NE(scene.builder->shirtRenderer(), nullptr);
    EXPECT_EQ(scene.builder->shirtRenderer()->material().color(), info->TshirtColor);
    EXPECT_TRUE(scene.example->initCalled());
    EXPECT_EQ(scene.frame->_frameRenderer->material().GetFloat("Alpha"), 0.9f);
    EXPECT_EQ(scene.frame->_frameRenderer->material().GetFloat("UVSpeed"), 0.f);
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
}

// Option "0" gives 99 uses whatever the record says. Options "1" and "2" take the record's limit,
// so 2 stays 2, and a 0 becomes 1.
TEST_F(LevelTest, UseLimitFollowsTheRemoteOptionAndALimitOfZeroMeansOne) {
    const struct {
        const char* usageLimit;  // the saved option
        std::int32_t limit;      // the record's
        std::int32_t expected;   // each mask's uses
    } rows[] = {{"0", 0, 99}, {"0", 2, 99}, {"1", 2, 2}, {"2", 3, 3}, {"1", 0, 1}, {"2", 0, 1}};
    for (const auto& row : rows) {
        MakeCore(row.usageLimit);
        auto info = testing::TestRecord("l", 2);
        info->LimitMaskCount = row.limit;
        // Drops the new container's start-up lines and those of the row before, so the count below
        // belongs to this row.
        app.log().Clear();
        Init(info);
        for (const auto& mask : scene.sets[1]->_masks)
            EXPECT_EQ(mask->maskCount(), row.expected) << row.usageLimit << " " << row.limit;
        // Expected only in the last two rows: with option "0" a limit of 0 is not used and so is
        // not mentioned.
        EXPECT_EQ(app.log().Count(LogLevel::Info, kLimitZero), row.expected == 1 && row.limit == 0 ? 1 : 0);
    }
}

TEST_F(LevelTest, AfterAPeelTheOtherMasksReturnToTheirPlaces) {
    Init(testing::TestRecord("three", 3));
    MaskRollerManager* set = scene.sets[2];
    Mask* peeled = set->_masks[0].get();
    set->MaskExitScreen(peeled);
    app.Advance(0.5f);
    Mask* other = set->_masks[1].get();
    // Proves that the other mask has really left; otherwise the final comparison would hold
    // without ResetMasks doing anything.
    ASSERT_NE(other->transform().position(), other->startPosition());
    scene.level->ResetMasks(peeled);
    app.Advance(0.5f);
    EXPECT_EQ(other->transform().position(), other->startPosition());
    EXPECT_EQ(scene.level->selectedMask(), nullptr);
}

TEST_F(LevelTest, ARecordWithoutLayersOrALayerCountWithoutSetIsReported) {
    Init(testing::TestRecord("empty", 0));
    EXPECT_EQ(app.log().Count(LogLevel::Error, "Level.Init: level \"empty\" has no layers"), 1);
    // Sets the record on the level directly, past the builder, to reach Init without one.
    scene.level->SetLevelInfo(nullptr);
    scene.level->Init(nullptr, core);
    EXPECT_EQ(app.log().Count(LogLevel::Error, "Level.Init: no level record"), 1);

    // Five layers would need index 4, while AddSets made only indices 0 to 3.
    Init(testing::TestRecord("five", 5));
    EXPECT_EQ(scene.level->CurrentSet(), nullptr);
    EXPECT_EQ(app.log().Count(LogLevel::Error, "no mask-and-roller set for 5 layers"), 1);
    scene.level->ResetMasks(nullptr);  // nothing to reset, nothing read past the sets
    scene.level->OnCompleteProcess();
    EXPECT_FALSE(scene.level->painting());
}

}  // namespace
}  // namespace Corvane
