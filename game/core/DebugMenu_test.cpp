// The developers' menu in the main scene, opened as the game manager opens it (the template under a canvas,
// Init, Show) and worked through its real controls: the texts it fills, the resolution buttons, the "FPS"
// switch, the mediation debugger and the level command, which decides the level prepared next.
#include "game/core/DebugMenu.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameStartup.h"
#include "game/ads/AppAdManager.h"
#include "game/core/CoreServices.h"
#include "game/core/HiddenCommand.h"
#include "game/core/Manager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/LevelTestScene.h"
#include "game/puzzle/PlayTestScene.h"
#include "game/scene/DebugMenuTemplate.h"
#include "game/scene/UiParts.h"
#include "services/ads/HouseAdNetwork.h"

namespace Corvane {
namespace {

using easel::testing::TestApp;

// The two largest-value cases sit on either side of the 32-bit limit: 2147483647 is accepted and
// 2147483648 is not. An empty {} stands for "no level", the result for signs, spaces, trailing
// letters, zero, a missing number and other prefixes.
TEST(DebugMenuCommand, OnlyPlainDigitsThatFitNameALevel) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> level;
    };
    const std::vector<Case> cases = {
        {"level_12", 12},          {"level_1", 1},           {"level_2147483647", 2147483647},
        {"level_007", 7},          {"level_+5", {}},         {"level_ 5", {}},
        {"level_5 ", {}},          {"level_5x", {}},         {"level_-3", {}},
        {"level_0", {}},           {"level_", {}},           {"level", {}},
        {"level_99999999999", {}}, {"level_2147483648", {}}, {"LEVEL_3", {}},
        {"levels_3", {}},          {"skin_3", {}},           {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DebugMenu::ParseLevelCommand(c.text), c.level);
    }
}

// The process id in the folder name keeps test runs at the same time from sharing files.
TEST(DebugMenuVersions, TheBuildLineReadsThePackagedTextOrSaysUnknown) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pellimor-debug-versions-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string engine = "\nEngine: " + easel::Application::engineVersion();
    {
        easel::Resources resources({dir});
        EXPECT_EQ(DebugMenu::VersionsText(),
                  "App  : " + easel::Application::version() + "\nBuild: Unknown" + engine);
    }
    ASSERT_FALSE(easel::Files::WriteAll(dir / "Varnek" / "BuildVersion.txt", "1a2b3c4 2026-12-25\n"));
    {
        // A new Resources is made once the file exists, and it serves the static Load inside
        // VersionsText. The resource path carries no extension, so "Varnek/BuildVersion" finds
        // BuildVersion.txt. The file's closing line break must be gone, or an empty line would
        // stand before "Engine".
        easel::Resources resources({dir});
        EXPECT_EQ(DebugMenu::VersionsText(),
                  "App  : " + easel::Application::version() + "\nBuild: 1a2b3c4 2026-12-25" + engine);
    }
    std::filesystem::remove_all(dir);
}

// Starts the whole main scene, waits until a level is in play and opens the menu, so each test
// begins with the menu showing over level 3.
class DebugMenuTest : public testing::PlayTestScene {
protected:
    void SetUp() override {
        pellimor::services::HouseAdNetwork::Settings ads;
        ads.latencySeconds = 0.3;
        // The helper can fail fatally, which by itself only returns from the helper; the macro
        // makes SetUp stop as well. The substitutes and the menu's template must be ready before
        // the app is constructed.
        ASSERT_NO_FATAL_FAILURE(StartStandIns("pellimor-debug", "{}", ads));
        DebugMenuTemplate::Register();

        TestApp::Options o;
        o.buildScene = [this] {
            // The record is filled before BuildMainScene so that the scene starts from it. Two
            // increments make the last index 2, which is level 3 counting from 1. Group 1 is
            // stored empty on purpose, to see how the menu prints it.
            SaveData& save = CoreServices::instance()->saveData();
            // Level 3 is next, with three groups stored.
            save.IncrementLastLevelIndex();
            save.IncrementLastLevelIndex();
            save.DeferGdpr();
            save.SetTestGroupCount(3);
            save.SetTestGroup(0, "A");
            save.SetTestGroup(1, "");
            save.SetTestGroup(2, "C");
            BuildMainScene();
            UseTestRecords(1);
        };
        app = std::make_unique<TestApp>(o);
        app->Frames(1);
        ASSERT_TRUE(RunUntilPlay());
        Open();
    }
    void TearDown() override {
        // The menu belongs to the scene, so the pointer is dropped before the app that owns it
        // goes away.
        menu = nullptr;
        StopStandIns();
    }

    // A match of the hidden command: the manager makes the menu under its canvas on first use, then shows it.
    void Open() {
        // The manager hangs the menu under its canvas, so one is made here if the scene has not
        // supplied it.
        if (!manager->_canvas) {
            easel::SceneObject* canvas = easel::CreateUIObject("DebugCanvas");
            canvas->AddComponent<easel::Canvas>()->setSortingOrder(50);
            canvas->AddComponent<easel::CanvasScaler>()->setReferenceResolution({1080.f, 1920.f});
            manager->_canvas = &canvas->transform();
        }
        // Has to be read before OnHiddenCommandEnter, which creates the menu when there is none
        // yet.
        const bool first = manager->debugMenu() == nullptr;
        manager->OnHiddenCommandEnter();
        menu = manager->debugMenu();
        ASSERT_NE(menu, nullptr);
        if (first) {
            EXPECT_EQ(menu->transform().parent(), manager->_canvas.get());
        }
        app->Frames(1);
    }
    // Taps the button on the screen instead of calling its handler, so the listeners that Init
    // connected are tested too.
    void Click(std::string_view name) {
        easel::Button* button = UiParts::FindButton(menu->gameObject(), name);
        ASSERT_NE(button, nullptr) << name;
        TapUi(*button);
    }
    // Goes through the real input path: the tap focuses the field, the characters arrive, and
    // Return ends the edit, which fires onEndEdit. The old text is erased without notification so
    // that clearing the field cannot count as an edit, and the text and the key get a frame each.
    void Type(const std::string& text) {
        menu->_debugCommnadField->SetTextWithoutNotify("");  // the last command erased
        TapUi(*menu->_debugCommnadField);
        easel::Input::TextTyped(text);
        app->Frames(1);
        easel::Input::KeyPressed(easel::KeyCode::Return);
        app->Frames(1);
    }
    std::string Resolution() const { return menu->_resolutionText->text(); }

    DebugMenu* menu = nullptr;
};

// Group 1 changes from empty to "B" while the menu is hidden, so the second text proves that Show
// reads the record again. A single DebugMenu in the scene proves that reopening reuses the first
// one.
TEST_F(DebugMenuTest, ShowFillsTheGroupsAndTheResolutionAtOnceAndCloseOnlyHides) {
    EXPECT_TRUE(menu->_visibleRoot->activeInHierarchy());
    EXPECT_EQ(menu->_textGroupText->text(), "group0 : A\ngroup1 : \ngroup2 : C\n");
    EXPECT_EQ(menu->_versionsText->text(), DebugMenu::VersionsText());
    EXPECT_EQ(Resolution(), "1080 x 1920");
    Click(DebugMenuTemplate::kCloseButtonName);
    EXPECT_FALSE(menu->_visibleRoot->activeSelf());
    // The next match shows the same menu again, with what changed since.
    CoreServices::instance()->saveData().SetTestGroup(1, "B");
    Open();
    EXPECT_TRUE(menu->_visibleRoot->activeInHierarchy());
    EXPECT_EQ(menu->_textGroupText->text(), "group0 : A\ngroup1 : B\ngroup2 : C\n");
    EXPECT_EQ(easel::FindObjectsOfType<DebugMenu>().size(), 1u);
}

// Two clicks take 1080 x 1920 to 540 x 960 and on to 270 x 480, a quarter of each side. Restore
// must then go straight back to the size recorded by Init, not just undo the last halving.
TEST_F(DebugMenuTest, HalfTwiceQuartersAndRestoreReturnsToTheFirstSize) {
    Click(DebugMenuTemplate::kHalfButtonName);
    Click(DebugMenuTemplate::kHalfButtonName);
    EXPECT_EQ(easel::Screen::width(), 270);
    EXPECT_EQ(easel::Screen::height(), 480);
    // Showing fills the resolution at once, not at the next 64th frame.
    menu->Show();
    EXPECT_EQ(Resolution(), "270 x 480");
    // Half again would leave a short side of 135, once more 67: the menu stops at 120.
    Click(DebugMenuTemplate::kHalfButtonName);
    EXPECT_EQ(easel::Screen::width(), 135);
    // Emptied so that the count below covers the refused click alone.
    app->log().Clear();
    Click(DebugMenuTemplate::kHalfButtonName);
    EXPECT_EQ(easel::Screen::width(), 135);
    EXPECT_EQ(easel::Screen::height(), 240);
    EXPECT_EQ(app->log().Count(easel::LogLevel::Warning, "below 120"), 1);
    Click(DebugMenuTemplate::kRestoreButtonName);
    EXPECT_EQ(easel::Screen::width(), 1080);
    EXPECT_EQ(easel::Screen::height(), 1920);
    EXPECT_TRUE(easel::Screen::fullScreen());
    // The menu is not shown again here, so only Update can refresh the line. Any 64 frames in a
    // row include one whose number divides by 64.
    app->Frames(64);
    EXPECT_EQ(Resolution(), "1080 x 1920");
}

// The switch is followed through to the manager's frame-rate text and the button through to the ad
// SDK, so both forwarding paths are covered from end to end.
TEST_F(DebugMenuTest, TheSwitchAndTheDebuggerReachTheManagerAndTheAds) {
    // The test supplies its own text and starts it disabled, so that the first tap has a visible
    // effect and the second undoes it.
    easel::Text* fps =
        easel::CreateUIObject("Fps", &menu->gameObject().transform())->AddComponent<easel::Text>();
    fps->setEnabled(false);
    manager->_fpsText = fps;
    TapUi(*menu->_fpsToggle->targetGraphic);
    EXPECT_TRUE(menu->_fpsToggle->isOn());
    EXPECT_TRUE(fps->enabled());
    TapUi(*menu->_fpsToggle->targetGraphic);
    EXPECT_FALSE(fps->enabled());

    // The click waits for the SDK to be ready, since the debugger is a screen of the SDK itself.
    ASSERT_TRUE(app->RunUntil([] { return CoreServices::instance()->adManager()->sdkReady(); }, 3.f));
    app->Frames(2);
    Click(DebugMenuTemplate::kMediationButtonName);
    EXPECT_TRUE(app->log().Contains("HouseAds: mediation debugger opened"));
}

TEST_F(DebugMenuTest, Level12DuringLevel3PreparesLevel12Next) {
    ASSERT_EQ(manager->levelIndex(), 2);
    // Texts that name no level change nothing.
    for (const char* text : {"level_+5", "level_0", "level_", "hello"}) Type(text);
    Type("level_12");
    Click(DebugMenuTemplate::kCloseButtonName);
    // Level 12 has index 11. The current index is set one lower, to 10, so that finishing the
    // level in play moves on to 11.
    EXPECT_EQ(manager->levelIndex(), 10);
    // Finishes the level on screen, which is what makes the manager prepare the next one.
    Stroke(1, 1);
    ASSERT_TRUE(
        app->RunUntil([&] { return manager->levelIndex() == 11 && manager->state() == State::Game; }, 10.f));
    EXPECT_EQ(manager->level()->LevelInfo()->Name, "12");
}

// The command, tapped over the game in play: top left, top right, bottom left, bottom right, top
// left, top right.
TEST_F(DebugMenuTest, TheSceneCommandOpensTheMenuOverTheGame) {
    // SetUp left the menu open; it has to be hidden first, or its being visible at the end would
    // prove nothing.
    menu->OnClickClose();
    if (!manager->_hiddenCommand) {
        // Set up as the main scene sets it: on its own object, seen through the main camera, matched to the
        // manager.
        auto* command = easel::CreateObject("HiddenCommand")->AddComponent<Varnek::HiddenCommand>();
        command->myCamera = easel::Camera::main();
        command->password = std::string(Varnek::HiddenCommand::kDefaultPassword);
        // Holds a Ref and not the raw pointer, so a match after the manager is gone does nothing.
        command->setOnMatch([m = easel::Ref<Manager>(manager)] {
            if (m) m->OnHiddenCommandEnter();
        });
        manager->_hiddenCommand = command;
        app->Frames(1);
    }
    ASSERT_EQ(manager->_hiddenCommand->password, Varnek::HiddenCommand::kDefaultPassword);
    // The points lie 150 pixels in from the sides of a 1080-wide screen, and y grows upward, so
    // 1700 is near the top.
    const std::vector<glm::vec2> corners = {{150.f, 1700.f}, {930.f, 1700.f}, {150.f, 250.f},
                                            {930.f, 250.f},  {150.f, 1700.f}, {930.f, 1700.f}};
    for (const glm::vec2 at : corners) {
        // Checked before each tap, the sixth included: five correct corners must not open the
        // menu, only the complete sequence.
        EXPECT_FALSE(menu->_visibleRoot->activeSelf());
        app->Tap(at);
        app->Advance(0.3f);
    }
    EXPECT_TRUE(menu->_visibleRoot->activeInHierarchy());
}

}  // namespace
}  // namespace Corvane
