// The game manager on the framework: it resumes at the saved level, builds it at the origin and slides it
// in, goes on to the next level when one ends, and keeps the scene's object count flat level after level.
#include "game/core/Manager.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/StartupHooks.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/rewards/Skin.h"
#include "game/scene/SkinTemplates.h"

namespace Corvane {
namespace {

using easel::LogLevel;

class TestGameManager : public Manager {
public:
    using Manager::Prepare;
    void setLevelIndex(std::int32_t index) { _levelIndex = index; }
};

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        std::filesystem::create_directories(assets_ / "LevelBundles");
        std::string names;
        for (int i = 0; i < 10; ++i) names += "a" + std::to_string(i) + "\n";
        EXPECT_FALSE(easel::Files::WriteAll(assets_ / "LevelBundles" / "managertest.txt", names));
        std::vector<std::filesystem::path> roots{assets_};
        for (const auto& r : easel::Resources::DefaultRoots()) roots.push_back(r);
        resources_ = std::make_unique<easel::Resources>(roots);

        // A returning player: five levels finished, test groups fixed (one of them picks the bundle).
        SkinTemplates::Register();
        CoreServices::ResetForTests();
        SaveData save;
        for (int i = 0; i < 5; ++i) save.IncrementLastLevelIndex();
        save.SetTestGroupCount(12);
        for (int i = 0; i < 12; ++i) save.SetTestGroup(i, "");
        save.SetTestGroup(0, "LevelBundle_managertest");
        save.Save();
        CoreServices::BeforeSceneLoad();
        core = CoreServices::instance();

        records = std::make_shared<LevelInfoData>();
        for (int i = 0; i < 10; ++i)
            records->levelInfos.push_back(testing::TestRecord("a" + std::to_string(i), i % 4 + 1));
        scene.AddSets();
        scene.root->transform().setLocalPosition({20.f, 0.f, 0.f});
        manager = easel::CreateObject("Manager")->AddComponent<TestGameManager>();
        manager->_levelRoot = &scene.root->transform();
        manager->_builder = scene.builder;
        manager->_levelInfoData = records;
    }
    ~GameManagerTest() override {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        std::filesystem::remove_all(assets_);
    }

    std::string LevelName() const {
        return scene.level->LevelInfo() ? scene.level->LevelInfo()->Name : "<none>";
    }

    easel::testing::TestApp app;
    const std::filesystem::path assets_ =
        std::filesystem::temp_directory_path() / ("pellimor-game-manager-" + std::to_string(::getpid()));
    std::unique_ptr<easel::Resources> resources_;
    CoreServices* core = nullptr;
    std::shared_ptr<LevelInfoData> records;
    testing::LevelTestScene scene;
    TestGameManager* manager = nullptr;
};

TEST_F(GameManagerTest, BootBuildsTheSavedLevelAndSlidesItIn) {
    EXPECT_EQ(manager->levelIndex(), 5);
    app.Frames(1);  // Start: the boot prepares and starts the level
    EXPECT_EQ(LevelName(), "a5");
    EXPECT_EQ(manager->state(), Quenfold::Kestrum::Manager::State::PreGame);
    EXPECT_GT(scene.root->transform().localPosition().x, 15.f);  // on its way in from the slide-in point
    EXPECT_EQ(scene.level->usedNum(), 1);                        // "a5" has two layers
    EXPECT_EQ(scene.builder->skinId(), 0);  // the catalogue's ids reached the save record; skin 0 is worn
    app.Advance(0.3f);
    EXPECT_EQ(manager->state(), Quenfold::Kestrum::Manager::State::Game);
    EXPECT_EQ(scene.root->transform().localPosition(), glm::vec3(0.f));
    EXPECT_FALSE(scene.example->initCalled());  // the example has had its one rendering
    EXPECT_FALSE(scene.example->_root->activeSelf());
}

TEST_F(GameManagerTest, TheLevelIsSetUpAtTheOrigin) {
    app.Frames(1);
    // The masks took their places with the root at the origin, so they hold the set's places.
    for (const auto& mask : scene.sets[1]->_masks) EXPECT_NEAR(mask->startPosition().z, -1.9f, 1e-5f);
}

TEST_F(GameManagerTest, AnEndedLevelSavesTheProgressAtOnceAndLeadsToTheNext) {
    app.Advance(0.5f);
    manager->GameOver();
    app.Frames(1);
    EXPECT_EQ(core->saveData().lastLevelIndex(), 6);  // on disk before any animation
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 6);
    // The complete label's time (0.4 + 0.35 + 1.5 s), then the slide out (1.25 s) and in (0.25 s).
    app.Advance(2.2f);
    EXPECT_EQ(manager->levelIndex(), 5);
    app.Advance(1.6f);
    EXPECT_EQ(manager->levelIndex(), 6);
    EXPECT_EQ(LevelName(), "a6");
    EXPECT_EQ(manager->state(), Quenfold::Kestrum::Manager::State::Game);
}

TEST_F(GameManagerTest, AThousandLevelsInARowKeepTheObjectCountFlat) {
    app.Frames(1);
    auto prepare = [&](int index) {
        manager->setLevelIndex(index);
        manager->Prepare();
        app.Frames(1);  // destroyed objects go at the end of the frame
    };
    for (int i = 0; i < 8; ++i) prepare(i);  // every layer count twice
    const std::size_t settled = easel::Scene::current().objectCount();
    for (int i = 0; i < 1000; ++i) prepare(i);
    EXPECT_EQ(easel::Scene::current().objectCount(), settled);
}

}  // namespace
}  // namespace Corvane
