// The builder: the record handed to the level, the item model in the selected skin and colour, the
// example, the frame and the hanger.
#include "game/puzzle/LevelBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/rewards/Skin.h"
#include "game/scene/SkinTemplates.h"

namespace Corvane {
namespace {

using easel::LogLevel;

// The app is declared before the scene, so it is built first and destroyed last. All members exist
// before the constructor body runs.
class LevelBuilderTest : public ::testing::Test {
protected:
    // Ids are stored before one is selected, and skin 0 is selected so that Init does not take its
    // path for a missing selection. The log is cleared last, so a test counts only its own lines.
    LevelBuilderTest() {
        SkinTemplates::Register();
        CoreServices::ResetForTests();
        CoreServices::BeforeSceneLoad();
        core = CoreServices::instance();
        skinCount = static_cast<int>(Skin().GetIds().size());
        core->saveData().SetSkinIds(Skin().GetIds());
        Select(0);
        scene.builder->SetLevel(testing::TestRecord("blue", 2, kBlue));
        app.log().Clear();
    }
    // Services and startup hooks are static and would otherwise carry over into the next test.
    // This body runs while the scene and the app still exist.
    ~LevelBuilderTest() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
    }

    // Changes only the save data; the item follows at the next Init or ChangeSkin.
    void Select(int id) { core->saveData().SetSkinState(id, Skin::state::Select); }
    // Needs a model on the item, so Init must have built one.
    easel::Color ItemColor() const { return scene.builder->shirtRenderer()->material().color(); }
    std::size_t Models() const { return scene.shirtRoot->transform().children().size(); }

    static constexpr easel::Color kBlue{0.6f, 0.7f, 1.f, 1.f};
    static constexpr easel::Color kPink{1.f, 0.7f, 0.8f, 1.f};

    easel::testing::TestApp app;
    CoreServices* core = nullptr;
    int skinCount = 0;
    testing::LevelTestScene scene;
};

TEST_F(LevelBuilderTest, SetLevelHandsTheRecordToTheLevel) {
    const auto info = testing::TestRecord("7", 1);
    EXPECT_EQ(scene.builder->SetLevel(info), scene.level);
    // Comparing shared pointers proves that level and builder hold this very record, not an equal
    // copy or the one from the fixture.
    EXPECT_EQ(scene.level->LevelInfo(), info);
    EXPECT_EQ(scene.builder->levelInfo(), info);
}

TEST_F(LevelBuilderTest, TheSameSkinKeepsItsModelAndOnlyTakesTheNewColour) {
    ASSERT_GE(skinCount, 2);
    scene.builder->Init(core);
    easel::Renderer* first = scene.builder->shirtRenderer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scene.builder->skinId(), 0);
    EXPECT_EQ(ItemColor(), kBlue);

    scene.builder->SetLevel(testing::TestRecord("pink", 1, kPink));
    // The record has changed but the selection has not, so this Init must take the path that only
    // colours.
    scene.builder->Init(core);
    app.Frames(1);
    EXPECT_EQ(scene.builder->shirtRenderer(), first);
    EXPECT_EQ(Models(), 1u);
    EXPECT_EQ(ItemColor(), kPink);
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);
}

TEST_F(LevelBuilderTest, ChangeSkinReplacesTheModelInTheLevelsColour) {
    scene.builder->Init(core);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    const easel::Ref<easel::Renderer> old = scene.builder->shirtRenderer();
    Select(1);
    scene.builder->ChangeSkin();
    app.Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(scene.builder->skinId(), 1);
    EXPECT_EQ(Models(), 1u);
    EXPECT_EQ(ItemColor(), kBlue);
}

TEST_F(LevelBuilderTest, WithoutASelectedSkinTheFirstIsSelectedAndSaved) {
    // Replaces the fixture's save, and with it the selection of skin 0.
    core->saveData() = SaveData();  // every skin NotShow
    core->saveData().SetSkinIds(Skin().GetIds());
    ASSERT_TRUE(core->saveData().GetSkinIds(Skin::state::Select).empty());
    scene.builder->Init(core);
    EXPECT_EQ(core->saveData().GetSkinIds(Skin::state::Select), std::vector<std::int32_t>{0});
    // Loading afresh shows that Init wrote the selection out and did not just change it in memory.
    EXPECT_EQ(SaveData::Load().GetSkinIds(Skin::state::Select), std::vector<std::int32_t>{0});
    EXPECT_EQ(app.log().Texts(LogLevel::Info),
              std::vector<std::string>{"選択済みのスキンがないので初期スキンを選択します"});
    // Loading the saved record above is quiet too, so this is the one line.
    EXPECT_EQ(app.log().lines().size(), 1u);
    EXPECT_EQ(scene.builder->skinId(), 0);
}

TEST_F(LevelBuilderTest, ASkinIdWithoutModelShowsSkinZeroAndKeepsAModelOnScreen) {
    std::vector<std::int32_t> ids = Skin().GetIds();
    // With five skins, ids 0 to 4, the added id is 5, which equals skinCount and has no model.
    ids.push_back(static_cast<std::int32_t>(ids.size()));  // a save from a larger catalogue
    core->saveData().SetSkinIds(ids);
    // Starting from skin 1 makes the fallback to skin 0 a real change of model.
    Select(1);
    scene.builder->Init(core);
    ASSERT_EQ(scene.builder->skinId(), 1);

    Select(skinCount);
    app.log().Clear();
    scene.builder->Init(core);
    app.Frames(1);
    EXPECT_EQ(scene.builder->skinId(), 0);
    EXPECT_EQ(Models(), 1u);
    EXPECT_EQ(app.log().Count(LogLevel::Error, "has no item model; showing skin 0"), 1);

    // Without any model at all the old one stays, in the new colour.
    Select(1);
    scene.builder->Init(core);
    const easel::Ref<easel::Renderer> kept = scene.builder->shirtRenderer();
    // From here the lookups for skin 2 and for the fallback skin 0 both find nothing, so no build
    // is tried.
    easel::Templates::Clear();
    scene.builder->SetLevel(testing::TestRecord("pink", 1, kPink));
    // Skin 1 is being worn, and selecting it again would end Init before any lookup.
    Select(2);
    app.log().Clear();
    scene.builder->Init(core);
    app.Frames(1);
    // Restored before the ASSERT below, which leaves the test at once when it fails.
    SkinTemplates::Register();
    ASSERT_TRUE(kept);
    EXPECT_EQ(scene.builder->shirtRenderer(), kept.get());
    EXPECT_EQ(scene.builder->skinId(), 1);
    EXPECT_EQ(ItemColor(), kPink);
    // The message names skin 0, although 2 was selected, because the fallback had already replaced
    // the id.
    EXPECT_EQ(app.log().Count(LogLevel::Error, "no item model for skin 0; the old model is kept"), 1);
}

TEST_F(LevelBuilderTest, MoreThanOneSelectedSkinIsReportedAndTheLowestWorn) {
    // SetSkinState keeps one selection; a damaged save may hold several.
    auto loaded = SaveData::FromJson(R"({"_skinIds":[0,1,2],"_skinStates":[2,1,1]})");
    ASSERT_TRUE(loaded.ok()) << "the save format changed";
    core->saveData() = loaded.value();
    scene.builder->Init(core);
    // Ids 1 and 2 share the selected state; the builder wears the first one listed.
    EXPECT_EQ(scene.builder->skinId(), 1);
    EXPECT_EQ(app.log().Texts(LogLevel::Error), std::vector<std::string>{"選択しているスキンが2つある。"});
}

TEST_F(LevelBuilderTest, TheHangerHidesAtInitAndGrowsInAtGameOver) {
    // Starts at full size so that the zero scale afterwards can only come from Init.
    scene.hanger->transform().setLocalScale(glm::vec3(1.f));
    scene.builder->Init(core);
    EXPECT_EQ(scene.hanger->transform().localScale(), glm::vec3(0.f));
    scene.builder->GameOver();
    // The growth takes 0.8 s: at 0.5 s it is still under way, and at 0.9 s in total it has ended
    // at exactly full scale.
    app.Advance(0.5f);
    EXPECT_LT(scene.hanger->transform().localScale().x, 1.f);
    app.Advance(0.4f);
    EXPECT_EQ(scene.hanger->transform().localScale(), glm::vec3(1.f));
}

TEST_F(LevelBuilderTest, TheFrameAndTheExampleFollowTheBuilder) {
    easel::Renderer* frame = scene.frame->_frameRenderer.get();
    // Switched off first, so that the fade-in has to enable it.
    frame->setEnabled(false);
    scene.builder->FrameFadeIn();
    EXPECT_TRUE(frame->enabled());
    EXPECT_EQ(frame->material().GetFloat("Alpha"), 0.9f);
    scene.builder->FrameFadeOut();
    EXPECT_EQ(frame->material().GetFloat("Alpha"), -1.f);
    scene.builder->SetGridSpeed(0.25f);
    EXPECT_EQ(frame->material().GetFloat("UVSpeed"), 0.25f);

    scene.builder->SetUpExample();
    EXPECT_TRUE(scene.example->initCalled());
    // The fixture's record was made with 2, so the example renderer at index 1 shows and the one
    // at index 2 stays hidden.
    EXPECT_TRUE(scene.example->_exampleRenderers[1]->gameObject().activeSelf());
    EXPECT_FALSE(scene.example->_exampleRenderers[2]->gameObject().activeSelf());
}

}  // namespace
}  // namespace Corvane
