/*
 * Sends vibration requests to a fake haptics device and compares the calls it records with what
 * the player's switch and the device's support should allow. The switch goes through real
 * preferences on a temporary file, so a test can close and reopen them to imitate a restart. Where
 * support is withdrawn, the expected calls depend on kRunsAndroid, because on Android the platform
 * test succeeds before the device is asked.
 */
#include "game/core/Vibration.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/testing/Guards.h"
#include "game/core/Settings.h"
#include "services/haptics/FakeHaptics.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;
using Call = pellimor::services::FakeHaptics::Call;
using Kind = pellimor::services::Haptics::Kind;

// A fake haptics device installed as the current one, and prefs on a file in a temporary folder.
class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps runs that share the system's temporary folder apart.
        dir_ = fs::temp_directory_path() / ("pellimor-vibration-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        easel::Prefs::Open(dir_ / "prefs.json");
    }
    void TearDown() override {
        easel::Prefs::Close();
        fs::remove_all(dir_);
    }
    static void VibrateAll() {
        Vibration::VibrateLight();
        Vibration::VibrateHeavy();
        Vibration::VibrateFailure();
    }

    // The vector comparison is ordered, so this list has to follow the order of requests in
    // VibrateAll.
    const std::vector<Call> kAllThree{
        {Kind::LightImpact, false}, {Kind::HeavyImpact, false}, {Kind::Failure, false}};
    fs::path dir_;
    // Must stay above device_: members are initialised in declaration order, and device_ is built
    // from this pointer.
    std::shared_ptr<pellimor::services::FakeHaptics> fake_ =
        std::make_shared<pellimor::services::FakeHaptics>(true);
    const easel::testing::ScopedCurrent<pellimor::services::Haptics> device_{fake_};
};

TEST_F(VibrationTest, FreshInstallGivesEveryKindAndTheLightOneWithoutFallback) {
    VibrateAll();
    // The light tap asks for no plain-vibration fallback.
    EXPECT_EQ(fake_->calls(), kAllThree);
}

TEST_F(VibrationTest, SwitchedOffGivesNothingAlsoAfterARestart) {
    Data::Settings::setVibrationOn(false);
    VibrateAll();
    EXPECT_TRUE(fake_->calls().empty());

    // Reopening makes the next requests depend on the stored choice.
    easel::Prefs::Close();
    easel::Prefs::Open(dir_ / "prefs.json");
    VibrateAll();
    EXPECT_TRUE(fake_->calls().empty());

    Data::Settings::setVibrationOn(true);
    VibrateAll();
    // Exactly three calls also proves that the two rounds made while switched off left nothing
    // behind.
    EXPECT_EQ(fake_->calls(), kAllThree);
}

TEST_F(VibrationTest, DeviceWithoutHapticsGetsNoRequestsOffAndroid) {
    fake_->setSupported(false);
    EXPECT_EQ(Vibration::DeviceCanVibrate(), Vibration::kRunsAndroid);
    VibrateAll();
    if (Vibration::kRunsAndroid) {
        // Android vibrates without asking the device.
        EXPECT_EQ(fake_->calls(), kAllThree);
    } else {
        EXPECT_TRUE(fake_->calls().empty());
        EXPECT_GT(fake_->supportQueries(), 0);
    }
}

TEST_F(VibrationTest, SupportIsAskedOnEveryRequestSoAChangeTakesEffect) {
    Vibration::VibrateLight();
    fake_->setSupported(false);
    Vibration::VibrateLight();
    fake_->setSupported(true);
    Vibration::VibrateLight();
    // Off Android the middle request is dropped, leaving the first and third; on Android all three
    // go through.
    const std::size_t expected = Vibration::kRunsAndroid ? 3 : 2;
    EXPECT_EQ(fake_->calls().size(), expected);
}

}  // namespace
}  // namespace Corvane
