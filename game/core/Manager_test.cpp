// The game manager on the framework: it resumes at the saved level, builds it at the origin and slides it
// in, goes on to the next level when one ends, and keeps the scene's object count flat level after level.
#include "game/core/Manager.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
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
    using Manager::GetInterstitialInterval;
    using Manager::Prepare;
    using Manager::ShouldShowInterstitial;
    void setLevelIndex(std::int32_t index) { _levelIndex = index; }
    void setElapsedAdTime(float seconds) { _elapsedAdTime = seconds; }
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

        SkinTemplates::Register();
        records = std::make_shared<LevelInfoData>();
        for (int i = 0; i < 10; ++i)
            records->levelInfos.push_back(testing::TestRecord("a" + std::to_string(i), i % 4 + 1));
        scene.AddSets();
        Boot({}, 5);
    }

    // A returning player (consent settled, test groups fixed: slot 0 picks the bundle, `groups` the rest)
    // with `finished` levels finished, and a new manager over the scene.
    void Boot(const std::map<int, std::string>& groups, std::int32_t finished, bool consentSettled = true) {
        if (manager) easel::DestroyImmediate(&manager->gameObject());
        CoreServices::ResetForTests();
        SaveData save;
        for (std::int32_t i = 0; i < finished; ++i) save.IncrementLastLevelIndex();
        save.SetTestGroupCount(12);
        for (int i = 0; i < 12; ++i) save.SetTestGroup(i, "");
        save.SetTestGroup(0, "LevelBundle_managertest");
        for (const auto& [slot, text] : groups) save.SetTestGroup(slot, text);
        if (consentSettled) save.DeferGdpr();
        save.Save();
        CoreServices::BeforeSceneLoad();
        core = CoreServices::instance();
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

// Whether an interstitial follows a level end: L finished levels against the type's threshold, the 'S'
// letter's rounded modifier, the review, the interval, a granted surprise and the alternating bundle.
TEST_F(GameManagerTest, TheInterstitialDecisionFollowsItsRulesInOrder) {
    struct Case {
        const char* what;
        std::map<int, std::string>
            groups;             // slots 2 Interstitial, 6 InterstitialType, 7 APG, 11 interval type
        std::int32_t finished;  // L, after the level end's save
        float elapsed;
        bool review;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"type 0: the second finished level may have one", {}, 2, 5.f, false, true},
        {"type 0: never after the first", {}, 1, 5.f, false, false},
        {"type 2 waits for L > 3", {{6, "InterstitialType_2"}}, 3, 5.f, false, false},
        {"type 2 at L = 4", {{6, "InterstitialType_2"}}, 4, 5.f, false, true},
        {"apg: only from the sixth", {{7, "APG_on"}}, 5, 5.f, false, false},
        {"apg at L = 6", {{7, "APG_on"}}, 6, 5.f, false, true},
        {"S 3.6 rounds to 4: L = 4 is not enough", {{2, "Interstitial_S1-3.6"}}, 4, 5.f, false, false},
        {"S 3.6 rounds to 4: L = 5", {{2, "Interstitial_S1-3.6"}}, 5, 5.f, false, true},
        {"S with a huge modifier never overflows", {{2, "Interstitial_S1-3e38"}}, 1000, 5.f, false, false},
        {"a review at this level end", {}, 12, 5.f, true, false},
        {"interval type 0: 1 s must have passed", {}, 3, 1.f, false, false},
        {"interval type 1: 30 s", {{11, "InterstitialIntervalType_1"}}, 3, 29.f, false, false},
        {"interval type 1 after 31 s", {{11, "InterstitialIntervalType_1"}}, 3, 31.f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(c.groups, c.finished);
        manager->setElapsedAdTime(c.elapsed);
        EXPECT_EQ(manager->ShouldShowInterstitial(c.review), c.expected);
    }
    // The alternating bundle has none after the levels with index 1, 3, 5 and 7.
    for (std::int32_t index = 0; index < 10; ++index) {
        Boot({{0, "LevelBundle_1113_v100_66"}}, 12);
        manager->setLevelIndex(index);
        manager->setElapsedAdTime(5.f);
        EXPECT_EQ(manager->ShouldShowInterstitial(false),
                  !(index == 1 || index == 3 || index == 5 || index == 7))
            << index;
    }
}

TEST_F(GameManagerTest, TheInterstitialIntervalIsFiniteAtEveryLevel) {
    Boot({{2, "Interstitial_A30-20"}}, 5);
    manager->setLevelIndex(4);
    EXPECT_FLOAT_EQ(manager->GetInterstitialInterval(), 45.f);  // 30 × ((2 + 4) / 4)
    manager->setLevelIndex(0);                                  // the formula divides by zero here
    EXPECT_FLOAT_EQ(manager->GetInterstitialInterval(), 30.f);
    Boot({{2, "Interstitial_N20"}}, 5);
    EXPECT_FLOAT_EQ(manager->GetInterstitialInterval(), 20.f);
}

TEST_F(GameManagerTest, TheLargestSavedIndexKeepsPlaying) {
    Boot({}, 0);
    manager->setLevelIndex(std::numeric_limits<std::int32_t>::max());
    app.Frames(1);
    manager->Prepare();
    EXPECT_EQ(manager->levelIndex(), std::numeric_limits<std::int32_t>::max());
    EXPECT_NE(LevelName(), "<none>");
}

TEST_F(GameManagerTest, ABundleEntryWithoutARecordCountsAsFinished) {
    records->levelInfos.erase(records->levelInfos.begin() + 5);  // "a5"
    Boot({}, 5);
    app.Frames(1);
    EXPECT_EQ(LevelName(), "a6");
    EXPECT_EQ(manager->levelIndex(), 6);
    EXPECT_EQ(SaveData::Load().lastLevelIndex(), 6);
    EXPECT_EQ(app.log().Count(LogLevel::Error, "no level record for 'a5'"), 1);
}

// An ad SDK that never answers does not keep a new player on the load screen.
TEST_F(GameManagerTest, AFirstStartWaitsForTheAdSdkAtMostTenSeconds) {
    Boot({}, 0, /*consentSettled=*/false);
    app.Advance(Manager::kConsentWaitSeconds - 0.5f);
    EXPECT_EQ(LevelName(), "<none>");
    app.Advance(1.f);
    EXPECT_EQ(LevelName(), "a0");
    EXPECT_FALSE(core->saveData().canSkipGdprCheck());  // asked again at the next start
}

}  // namespace
}  // namespace Corvane
