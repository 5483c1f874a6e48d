// The framework's level loop through its operations: bundles and the index mapping, boss entries, the
// three states and their slides, and the main button's pointer events reaching the level.
#include "game/framework/Manager.h"

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/framework/Extension.h"
#include "game/framework/MainButton.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelInfoData.h"

namespace Quenfold::Kestrum {
namespace {

using easel::LogLevel;
using easel::testing::TestApp;

// Opens the protected loop operations to the test, with the bundle name it asks for.
class TestManager : public Manager {
public:
    // Selects both the bundle file to load and, through LoopStart, where its loop begins; here
    // that is 8.
    std::string bundleName = "1119_v120_64_boss8";
    int gameStarted = 0;

    using Manager::GameStart;
    using Manager::NextLevel;
    using Manager::Prepare;
    std::int32_t levelIndex() const { return _levelIndex; }
    // Sets the index directly, without the offset of two that SetCurrentLevel applies.
    void setLevelIndex(std::int32_t index) { _levelIndex = index; }
    bool isBossLevel() const { return _isBossLevel; }
    Level* currentLevel() const { return _currentLevel.get(); }

protected:
    // Takes the place of the remote settings, so the tests need no service container.
    std::string LevelBundleName() const override { return bundleName; }
    void OnGameStarted() override { ++gameStarted; }
};

// Records the pointer events the manager forwards.
class RecordingLevel : public Corvane::Level {
public:
    // Kept in order of arrival, so tests can check the sequence as well as the set; they clear it
    // between gestures.
    std::vector<std::string> events;
    void OnMainButtonDown(easel::PointerEventData*) override { events.push_back("down"); }
    void OnMainButtonBeginDrag(easel::PointerEventData*) override { events.push_back("begindrag"); }
    void OnMainButtonDrag(easel::PointerEventData*) override { events.push_back("drag"); }
    void OnMainButtonEndDrag(easel::PointerEventData*) override { events.push_back("enddrag"); }
    void OnMainButtonUp(easel::PointerEventData*) override { events.push_back("up"); }
    void OnMainButtonClick(easel::PointerEventData*) override { events.push_back("click"); }
};

// Names("n", 3) gives "n0", "n1" and "n2" on separate lines. The number in a name equals its
// index, so a prepared name shows directly which index was chosen.
std::string Names(const std::string& prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
    return text;
}

class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        std::filesystem::create_directories(bundles_ / "LevelBundles");
        Bundle("1119_v120_64_boss8", Names("n", 20));
        // Not in the LoopStart table, so its loop starts at 3 and the names n3 to n9 repeat.
        Bundle("other", Names("n", 10));
        Bundle("three", Names("n", 3));               // as many names as the default loop start 3
        Bundle("1119_v120_63_boss7", Names("n", 5));  // fewer names than its loop start 7
        Bundle("emptyb", "");
        // An ordinary name, a boss entry, and a name with underscores but no boss mark.
        Bundle("boss", "4\n5_Boss\n7_x_y\n");
        resources_ = std::make_unique<easel::Resources>(Roots());

        records_ = std::make_shared<Corvane::LevelInfoData>();
        // "4" comes first and is therefore the record that Prepare falls back to. There is a "5"
        // but no "5_Boss", so the boss entry finds its record only after its suffix is cut.
        for (const std::string name : {"4", "5", "7_x_y"}) AddRecord(name);
        for (int i = 0; i < 20; ++i) AddRecord("n" + std::to_string(i));

        root = easel::CreateObject("LevelRoot");
        // The default slide-in point. Nothing has moved the root there yet: the manager does so at
        // the end of a slide-out, and the first level has none before it.
        root->transform().setLocalPosition({20.f, 0.f, 0.f});
        easel::SceneObject* levelObject = easel::CreateObject("Level", &root->transform());
        // Shares its object with the builder; the level the builder hands to the manager is this
        // one, as a later test checks.
        level = levelObject->AddComponent<RecordingLevel>();
        builder = levelObject->AddComponent<Corvane::LevelBuilder>();
        manager = easel::CreateObject("Manager")->AddComponent<TestManager>();
        manager->_levelRoot = &root->transform();
        manager->_builder = builder;
        manager->_levelInfoData = records_;

        easel::SceneObject* canvas = easel::CreateUIObject("Canvas");
        canvas->AddComponent<easel::Canvas>();
        easel::SceneObject* button = easel::CreateUIObject("MainButton", &canvas->transform());
        // Centred and 1080 by 1920 units large, so presses in the middle and near the corner at
        // {100, 100} both land on the button.
        button->rectTransform()->SetAnchorsAndSize({0.5f, 0.5f}, {1080.f, 1920.f});
        button->AddComponent<easel::Image>();
        button->AddComponent<MainButton>()->_manager = manager;
    }
    // The folder name is the same for every test in this process, so each test removes its files
    // before the next one writes its own.
    ~ManagerTest() override { std::filesystem::remove_all(bundles_); }

    void Bundle(const std::string& name, const std::string& text) {
        // WriteAll's result converts to false on success. A failed ASSERT leaves just this helper,
        // not the calling test.
        ASSERT_FALSE(easel::Files::WriteAll(bundles_ / "LevelBundles" / (name + ".txt"), text));
    }
    std::vector<std::filesystem::path> Roots() const {
        std::vector<std::filesystem::path> roots{bundles_};
        for (const auto& r : easel::Resources::DefaultRoots()) roots.push_back(r);
        return roots;
    }
    // Appends, so the order of calls decides which record is the first.
    void AddRecord(const std::string& name) {
        auto info = std::make_shared<Corvane::LevelInfo>();
        info->Name = name;
        records_->levelInfos.push_back(info);
    }
    // The record's name that Prepare handed to the builder.
    std::string Prepared(const std::string& bundle, std::int32_t index) {
        // Goes straight to Prepare, without a slide or the increment in NextLevel, so the index is
        // used exactly as given. When Prepare builds nothing, the builder still holds its earlier
        // record and that name is returned.
        manager->bundleName = bundle;
        manager->setLevelIndex(index);
        manager->Prepare();
        return builder->levelInfo() ? builder->levelInfo()->Name : std::string("<none>");
    }
    glm::vec3 RootPosition() const { return root->transform().localPosition(); }
    // Prepares the bundle's first level and slides it in.
    void PlayFirst(const std::string& bundle) {
        Prepared(bundle, 0);
        manager->GameStart();
        // Longer than the 0.25 s slide-in, so its completion has run and the state is Game.
        app.Advance(0.3f);
        ASSERT_EQ(manager->state(), Manager::State::Game);
    }

    // Declared first, so it exists before the constructor body creates scene objects and is
    // destroyed after the other members.
    TestApp app;
    // Has to precede resources_, whose roots include it; the process id keeps test processes
    // running side by side apart.
    const std::filesystem::path bundles_ =
        std::filesystem::temp_directory_path() / ("pellimor-manager-" + std::to_string(::getpid()));
    std::unique_ptr<easel::Resources> resources_;
    std::shared_ptr<Corvane::LevelInfoData> records_;
    // Plain pointers into the scene; the fixture doesn't delete these objects.
    easel::SceneObject* root = nullptr;
    RecordingLevel* level = nullptr;
    Corvane::LevelBuilder* builder = nullptr;
    TestManager* manager = nullptr;
};

TEST_F(ManagerTest, TheLevelIndexMapsIntoTheBundleAndLoopsOverItsTail) {
    struct Row {
        const char* bundle;
        std::int32_t index;
        const char* expected;
        bool logsAnError;
    };
    // Past the end, the expected number is start + (index - count) % (count - start). For 20 names
    // and start 8, index 21 gives 8 + 1 % 12 = 9. With no more names than the start it is (index -
    // count) % count, so index 12 over 5 names gives 2.
    const Row rows[] = {
        // 20 names, loop start 8.
        {"1119_v120_64_boss8", 0, "n0", false},
        {"1119_v120_64_boss8", 19, "n19", false},
        {"1119_v120_64_boss8", 20, "n8", false},
        {"1119_v120_64_boss8", 21, "n9", false},
        {"1119_v120_64_boss8", 31, "n19", false},
        {"1119_v120_64_boss8", 32, "n8", false},
        // 10 names, a name outside the table: loop start 3.
        {"other", 10, "n3", false},
        {"other", 16, "n9", false},
        {"other", 17, "n3", false},
        // As many names as the loop start, and fewer: the whole bundle loops, with an error.
        {"three", 3, "n0", true},
        {"three", 5, "n2", true},
        {"three", 6, "n0", true},
        {"1119_v120_63_boss7", 5, "n0", true},
        {"1119_v120_63_boss7", 12, "n2", true},
        // Negative indices count as 0, with an error.
        {"other", -1, "n0", true},
        {"other", INT_MIN, "n0", true},
        // The largest index still maps inside the bundle.
        {"other", INT_MAX, "n8", false},  // 3 + (INT_MAX - 10) mod 7
    };
    for (const Row& row : rows) {
        // Cleared for each row, so an error is counted for the row that caused it.
        app.log().Clear();
        const std::string name = Prepared(row.bundle, row.index);
        EXPECT_EQ(name, row.expected) << row.bundle << " " << row.index;
        EXPECT_EQ(app.log().Count(LogLevel::Error) > 0, row.logsAnError) << row.bundle << " " << row.index;
    }
}

TEST_F(ManagerTest, BundleLoadingWritesItsLogLines) {
    Prepared("other", 0);
    // The whole list is compared, so an extra info line would fail as well.
    EXPECT_EQ(app.log().Texts(LogLevel::Info), std::vector<std::string>{"SetLevelBundle: other"});
    EXPECT_EQ(app.log().Count(LogLevel::Error), 0);

    app.log().Clear();
    EXPECT_EQ(Prepared("missing", 0), "n0");  // the default bundle
    // Exactly two errors also means that the default bundle's first name has a record; a missing
    // one would have added a third.
    EXPECT_EQ(app.log().Texts(LogLevel::Error),
              (std::vector<std::string>{"SetLevelBundle: can't load missing", "レベルバンドル作成に失敗"}));

    app.log().Clear();
    // An empty name skips the load attempt, so there is no "can't load" line.
    EXPECT_EQ(Prepared("", 0), "n0");
    EXPECT_EQ(app.log().Texts(LogLevel::Error), std::vector<std::string>{"レベルバンドル作成に失敗"});

    // A bundle without names falls back to the default as well.
    app.log().Clear();
    // Index 3 shows that the default bundle is really indexed, not just its first name used.
    EXPECT_EQ(Prepared("emptyb", 3), "n3");
    EXPECT_EQ(app.log().Count(LogLevel::Error, "emptyb has no level names"), 1);
    EXPECT_EQ(app.log().Count(LogLevel::Error, "レベルバンドル作成に失敗"), 1);
}

TEST_F(ManagerTest, BossEntriesPrepareTheLevelBeforeTheUnderscoreAndWaitForTheGameManager) {
    // Index 1 is "5_Boss", while the record handed to the builder is "5".
    EXPECT_EQ(Prepared("boss", 1), "5");
    EXPECT_TRUE(manager->isBossLevel());
    EXPECT_EQ(Prepared("boss", 2), "7_x_y");  // other underscores leave the name alone
    EXPECT_FALSE(manager->isBossLevel());

    // Starts again at index 0, the ordinary entry "4", so that NextLevel moves on to the boss at
    // index 1.
    PlayFirst("boss");
    ASSERT_EQ(manager->gameStarted, 1);
    manager->GameOver();
    manager->NextLevel();
    // The slide-out takes 1.25 s of this. A level started by mistake would have used the rest to
    // leave the slide-in point, which the position check below would notice.
    app.Advance(1.5f);
    EXPECT_EQ(builder->levelInfo()->Name, "5");
    EXPECT_TRUE(manager->isBossLevel());
    EXPECT_EQ(manager->state(), Manager::State::PreGame);
    EXPECT_EQ(manager->gameStarted, 1);                    // not started
    EXPECT_EQ(RootPosition(), glm::vec3(20.f, 0.f, 0.f));  // waits at the slide-in point
}

TEST_F(ManagerTest, StatesFollowTheSlidesAndRefuseWrongCalls) {
    Prepared("other", 0);
    EXPECT_EQ(manager->state(), Manager::State::PreGame);
    manager->GameStart();
    // Short of the 0.25 s slide-in; the further 0.1 s below passes its end.
    app.Advance(0.2f);
    EXPECT_EQ(manager->state(), Manager::State::PreGame);  // still sliding in
    EXPECT_GT(RootPosition().x, 0.f);
    app.Advance(0.1f);
    EXPECT_EQ(manager->state(), Manager::State::Game);
    EXPECT_EQ(manager->gameStarted, 1);
    EXPECT_EQ(RootPosition(), glm::vec3(0.f));

    app.log().Clear();
    manager->GameStart();  // not in PreGame
    EXPECT_EQ(app.log().Texts(LogLevel::Error), std::vector<std::string>{"stateが不正です"});
    EXPECT_EQ(manager->state(), Manager::State::Game);

    manager->GameOver();
    EXPECT_EQ(manager->state(), Manager::State::GameOver);
    app.log().Clear();
    manager->GameOver();  // twice
    EXPECT_EQ(app.log().Texts(LogLevel::Error), std::vector<std::string>{"stateが不正です"});
    EXPECT_EQ(manager->state(), Manager::State::GameOver);

    // Farther out than the default -2, so that the position check during the slide can expect the
    // root beyond -5.
    manager->_levelSlideOutPosition = {-10.f, 0.f, 0.f};
    manager->NextLevel();
    // Just short of the 1.25 s slide-out: neither the state nor the level index may have changed
    // yet.
    app.Advance(1.2f);
    EXPECT_EQ(manager->state(), Manager::State::GameOver);  // still sliding out
    EXPECT_LT(RootPosition().x, -5.f);
    EXPECT_EQ(manager->levelIndex(), 0);
    // Now 1.3 s in total. The slide-out has ended, the next level is prepared and its slide-in has
    // hardly begun, so the state is PreGame with the root still far to the right.
    app.Advance(0.1f);
    EXPECT_EQ(manager->levelIndex(), 1);
    EXPECT_EQ(builder->levelInfo()->Name, "n1");
    EXPECT_EQ(manager->state(), Manager::State::PreGame);  // the next level slides in from the right
    EXPECT_GT(RootPosition().x, 5.f);
    app.Advance(0.3f);
    EXPECT_EQ(manager->state(), Manager::State::Game);
    EXPECT_EQ(manager->gameStarted, 2);
}

TEST_F(ManagerTest, ASecondSlideRequestNeitherRepeatsOnGameStartedNorSkipsALevel) {
    Prepared("other", 0);
    manager->GameStart();
    app.Advance(0.1f);
    // If the first slide weren't killed, both completions would run within the next 0.5 s and
    // gameStarted would be 2.
    manager->GameStart();  // during the slide-in: it starts over, once
    app.Advance(0.5f);
    EXPECT_EQ(manager->gameStarted, 1);
    EXPECT_EQ(manager->state(), Manager::State::Game);

    manager->GameOver();
    manager->NextLevel();
    app.Advance(0.5f);
    app.log().Clear();
    manager->NextLevel();  // during the slide-out: refused
    EXPECT_EQ(app.log().Texts(LogLevel::Error), std::vector<std::string>{"stateが不正です"});
    // Reaches 2.0 s after the first NextLevel, enough for the slide-out and the following
    // slide-in. An accepted second request would have shown up as another index or count.
    app.Advance(1.5f);
    EXPECT_EQ(manager->levelIndex(), 1);
    EXPECT_EQ(builder->levelInfo()->Name, "n1");
    EXPECT_EQ(manager->gameStarted, 2);
}

TEST_F(ManagerTest, SetCurrentLevelChoosesTheNextPreparedLevel) {
    PlayFirst("other");
    // Stores 5 while the current level is still being played; NextLevel raises it to 6, hence
    // "n6".
    manager->SetCurrentLevel(7);
    manager->GameOver();
    manager->NextLevel();
    app.Advance(1.5f);
    EXPECT_EQ(manager->levelIndex(), 6);
    EXPECT_EQ(builder->levelInfo()->Name, "n6");
}

TEST_F(ManagerTest, TheLevelIndexStopsAtItsLargestValue) {
    PlayFirst("other");
    // The increment in the slide-out's completion has to leave this value alone, since adding one
    // would overflow. The same level is then prepared again: 3 + (INT_MAX - 10) % 7 = 8.
    manager->setLevelIndex(INT_MAX);
    manager->GameOver();
    manager->NextLevel();
    app.Advance(1.5f);
    EXPECT_EQ(manager->levelIndex(), INT_MAX);
    EXPECT_EQ(builder->levelInfo()->Name, "n8");
}

TEST_F(ManagerTest, ANameWithoutRecordBuildsTheFirstRecord) {
    // Its single name has no record in the fixture, which leads Prepare to the first one, "4".
    Bundle("ghosts", "ghost\n");
    EXPECT_EQ(Prepared("ghosts", 0), "4");
    EXPECT_EQ(
        app.log().Count(LogLevel::Error, "no level record for \"ghost\"; building the first record \"4\""),
        1);
    EXPECT_EQ(manager->currentLevel(), level);

    // No records at all: logged, nothing built, and input reaches nothing.
    records_->levelInfos.clear();
    app.log().Clear();
    EXPECT_EQ(Prepared("other", 0), "4");  // the builder still holds its last record
    EXPECT_EQ(app.log().Count(LogLevel::Error, "no records at all"), 1);
    // The state doesn't block input, so the null level is what keeps the tap below from being
    // recorded.
    EXPECT_EQ(manager->currentLevel(), nullptr);
    app.Tap({540.f, 960.f});
    EXPECT_TRUE(level->events.empty());
}

TEST_F(ManagerTest, MainButtonEventsReachTheLevelAndAClickReachesNothing) {
    PlayFirst("other");
    app.Tap({540.f, 960.f});
    EXPECT_EQ(level->events, (std::vector<std::string>{"down", "up"}));  // the click is not forwarded

    level->events.clear();
    app.Drag({540.f, 400.f}, {540.f, 1400.f}, 5);
    // An ASSERT, because the indexing below relies on at least this many events.
    ASSERT_GE(level->events.size(), 5u);
    EXPECT_EQ(level->events.front(), "down");
    EXPECT_EQ(level->events[1], "begindrag");
    EXPECT_EQ(level->events[2], "drag");
    // The event system sends the release before the drag's end.
    EXPECT_EQ(level->events[level->events.size() - 2], "up");
    EXPECT_EQ(level->events.back(), "enddrag");

    level->events.clear();
    // Press and release in separate frames: "down" has to arrive while the button is held, not
    // together with "up".
    app.Press({100.f, 100.f});
    app.Frames(1);
    EXPECT_EQ(level->events, std::vector<std::string>{"down"});
    app.Release({100.f, 100.f});
    app.Frames(1);
    EXPECT_EQ(level->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ManagerTest, EventDataIsConvertedOrRefused) {
    EXPECT_EQ(Extension::ToPointer(nullptr), nullptr);
    easel::PointerEventData pointer;
    EXPECT_EQ(Extension::ToPointer(&pointer), &pointer);
    // A plain base object, so the cast to PointerEventData fails.
    easel::BaseEventData generic;
    EXPECT_THROW(Extension::ToPointer(&generic), std::bad_cast);

    PlayFirst("other");
    // The conversion throws before the level is called, so no "drag" is recorded.
    EXPECT_THROW(manager->OnMainButtonDrag(&generic), std::bad_cast);
    // The cast to the base type selects the public overload; the one taking PointerEventData* is
    // protected.
    manager->OnMainButtonDown(static_cast<easel::BaseEventData*>(&pointer));
    manager->OnMainButtonClick(static_cast<easel::BaseEventData*>(&pointer));
    // A single entry shows that neither the refused drag nor the click reached the level.
    EXPECT_EQ(level->events, std::vector<std::string>{"down"});
}

}  // namespace
}  // namespace Quenfold::Kestrum
