#include "game/core/Settings.h"

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"

namespace Corvane::Data {
namespace {

namespace fs = std::filesystem;

// Prefs on a real file in a temporary folder; a restart is Close + Open on the same file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pellimor-settings-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        easel::Prefs::Open(File());
    }
    void TearDown() override {
        easel::Prefs::Close();
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / "prefs.json"; }
    void Restart() const {
        easel::Prefs::Close();
        easel::Prefs::Open(File());
    }

    fs::path dir_;
};

TEST_F(SettingsTest, FreshInstallVibrates) {
    EXPECT_FALSE(easel::Prefs::HasKey(Settings::VibrationKey));
    EXPECT_TRUE(Settings::VibrationOn());
    EXPECT_EQ(Settings::VibrationKey, "Corvane.Settings.Vibration");
}

TEST_F(SettingsTest, ChoiceIsStoredAsOneOrZeroAndWrittenAtOnce) {
    Settings::setVibrationOn(false);
    EXPECT_FALSE(Settings::VibrationOn());
    EXPECT_EQ(easel::Prefs::GetInt(Settings::VibrationKey, -1), 0);
    // Written without anyone calling Prefs::Save: the file already holds the choice.
    auto text = easel::Files::ReadAll(File());
    ASSERT_TRUE(text.ok());
    EXPECT_NE(text.value().find(R"("Corvane.Settings.Vibration":0)"), std::string::npos) << text.value();

    Settings::setVibrationOn(true);
    EXPECT_TRUE(Settings::VibrationOn());
    EXPECT_EQ(easel::Prefs::GetInt(Settings::VibrationKey, -1), 1);
}

TEST_F(SettingsTest, ChoiceSurvivesARestart) {
    Settings::setVibrationOn(false);
    Restart();
    EXPECT_FALSE(Settings::VibrationOn());
    Settings::setVibrationOn(true);
    Restart();
    EXPECT_TRUE(Settings::VibrationOn());
}

TEST_F(SettingsTest, AnyNonZeroIntegerMeansOnAndAnotherTypeReadsAsAbsent) {
    easel::Prefs::SetInt(Settings::VibrationKey, 7);
    EXPECT_TRUE(Settings::VibrationOn());
    easel::Prefs::SetInt(Settings::VibrationKey, 0);
    EXPECT_FALSE(Settings::VibrationOn());
    // A value of another type (a hand-edited file) is not an integer: the default, on.
    easel::Prefs::SetString(Settings::VibrationKey, "0");
    EXPECT_TRUE(Settings::VibrationOn());
}

}  // namespace
}  // namespace Corvane::Data
