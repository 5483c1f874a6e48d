// The hidden command through the real input path: presses on a 1080 × 1920 screen go through the event
// system, which asks the command about every pointer.
#include "game/core/HiddenCommand.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestApp.h"

namespace Varnek {
namespace {

// The middle of each grid cell, '1' bottom-left to '9' top-right.
glm::vec2 CellCentre(char digit) {
    const int cell = digit - '1';
    return {180.f + 360.f * static_cast<float>(cell % 3), 320.f + 640.f * static_cast<float>(cell / 3)};
}

class HiddenCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<easel::testing::TestApp>();
        command = easel::CreateObject("HiddenCommand")->AddComponent<HiddenCommand>();
        Use("1234");
        app->Frames(1);
    }
    void Use(const std::string& password) {
        command->password = password;
        command->setOnMatch([this] { ++matches; });
    }
    void TapCells(const std::string& digits) {
        for (const char d : digits) app->Tap(CellCentre(d));
    }

    std::unique_ptr<easel::testing::TestApp> app;
    HiddenCommand* command = nullptr;
    int matches = 0;
};

TEST_F(HiddenCommandTest, TheLatestPressesMatchAfterOtherPresses) {
    EXPECT_EQ(command->word, "    ");
    TapCells("98712");
    EXPECT_EQ(command->word, "8712");
    EXPECT_EQ(matches, 0);
    TapCells("34");
    EXPECT_EQ(command->word, "1234");
    EXPECT_EQ(matches, 1);
    // Every cell has its digit.
    Use("123456789");
    TapCells("123456789");
    EXPECT_EQ(command->word, "123456789");
    EXPECT_EQ(matches, 2);
}

TEST_F(HiddenCommandTest, AHeldPressCountsOnce) {
    TapCells("123");
    app->Press(CellCentre('4'));
    app->Frames(5);
    app->MoveTo(CellCentre('4') + glm::vec2(3.f, 0.f));
    app->Frames(5);
    app->Release(CellCentre('4'));
    app->Frames(1);
    EXPECT_EQ(command->word, "1234");
    EXPECT_EQ(matches, 1);
    TapCells("4");
    EXPECT_EQ(command->word, "2344");
}

TEST_F(HiddenCommandTest, PressesOutsideTheScreenAddNothing) {
    struct Case {
        glm::vec2 at;
        const char* why;
    };
    // The right and top edges are cell 3, not 2; a letterbox lies at negative coordinates, where truncation
    // toward zero would still give cell 0.
    const std::vector<Case> outside = {
        {{1080.f, 100.f}, "right edge"}, {{100.f, 1920.f}, "top edge"},
        {{-0.5f, 100.f}, "just left"},   {{100.f, -0.5f}, "just below"},
        {{-200.f, -300.f}, "letterbox"}, {{1500.f, 2500.f}, "beyond the top right"},
    };
    TapCells("12");
    for (const Case& c : outside) {
        SCOPED_TRACE(c.why);
        app->Tap(c.at);
        EXPECT_EQ(command->word, "  12");
    }
    // The last pixel inside still counts.
    app->Tap({1079.5f, 1919.5f});
    EXPECT_EQ(command->word, " 129");
}

TEST_F(HiddenCommandTest, AnEmptyCommandNeverMatches) {
    Use("");
    TapCells("1234");
    EXPECT_EQ(matches, 0);
    EXPECT_EQ(command->word, "");
    // A command set after creation is followed from the next press.
    Use(std::string(HiddenCommand::kDefaultPassword));
    TapCells(std::string(HiddenCommand::kDefaultPassword));
    EXPECT_EQ(matches, 1);
    EXPECT_GE(HiddenCommand::kDefaultPassword.size(), 6u);
}

}  // namespace
}  // namespace Varnek
