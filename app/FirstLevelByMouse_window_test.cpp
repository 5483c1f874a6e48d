// A new player's first level on the desktop: the pellimor executable in a real window on a fresh data folder,
// driven through the X server's own pointer (xdotool) the way the hand shows — mask 1, roller 1, a drag up
// over the stroke, the peel, then mask 2, roller 2 and a drag. The run's files then say that level 1 was
// cleared and saved, and its last frame shows level 2 at rest.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Files.h"
#include "engine/testing/Matchers.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/core/WeakEncrypter.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfo.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneLayout.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

extern char** environ;

namespace pellimor::app {
namespace {

using easel::Color;
using easel::testing::NearRgb;
using json = nlohmann::json;
using namespace std::chrono_literals;

constexpr int kWidth = 540, kHeight = 960;
constexpr std::uint64_t kSeed = 5;
// The tape's beige on a mask at its place, as the scene lights it.
const Color kTapeAtRest(0.78f, 0.72f, 0.6f);

// A level as the executable lays it out at rest, in window points (top-left origin, y down): its masks and
// its rollers where they come on screen (both by number, from 1), and its item's colour.
struct LevelLayout {
    std::vector<glm::ivec2> masks, rollers;
    Color item;
};

// The remote options of every run: automatic resolution off, so a slow software renderer keeps the size the
// clicks are aimed at.
constexpr const char* kRemoteOptions = R"({"TestGroup3": "AutoResolutionType_0"})";

// The game's own scene run headless at the window's size on the same seed (the masks' and rollers' places
// are shuffled by the seeded generator) with the same stand-in ad network and remote options (`remote`), with
// `finished` levels already finished, up to the moment the level has slid in.
std::optional<LevelLayout> LayoutOfLevel(int finished, const std::filesystem::path& remote) {
    easel::StartupHooks::Clear();
    Corvane::CoreServices::ResetForTests();
    Corvane::RegisterGame();
    pellimor::services::HouseAdNetwork::Settings ads;
    ads.seed = kSeed;
    const auto previousAds = pellimor::services::AdMediationSdk::SetCurrent(
        std::make_shared<pellimor::services::HouseAdNetwork>(ads));
    const auto previousRemote = pellimor::services::RemoteConfigService::SetCurrent(
        std::make_shared<pellimor::services::DesktopRemoteConfig>(remote));
    std::optional<LevelLayout> layout;
    {
        easel::testing::TestApp::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.seed = kSeed;
        o.locale = "en";
        Corvane::Manager* manager = nullptr;
        o.buildScene = [&] {
            for (int i = 0; i < finished; ++i)
                Corvane::CoreServices::instance()->saveData().IncrementLastLevelIndex();
            Corvane::MainScene::Build();
            manager = easel::FindObjectOfType<Corvane::Manager>();
        };
        easel::testing::TestApp app(o);
        using State = Quenfold::Kestrum::Manager::State;
        if (manager && app.RunUntil([&] { return manager->state() == State::Game; }, 10.f) &&
            manager->level() && manager->levelIndex() == finished) {
            const Corvane::Level& level = *manager->level();
            const Corvane::MaskRollerManager& set = *level.CurrentSet();
            auto window = [](glm::vec3 world) {
                const glm::vec3 s = easel::Camera::main()->WorldToScreenPoint(world);
                return glm::ivec2(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
            };
            const std::size_t count = level.LevelInfo()->maskTextures.size();
            LevelLayout l;
            l.masks.resize(count);
            l.rollers.resize(count);
            l.item = level.LevelInfo()->TshirtColor;
            std::size_t found = 0;
            for (const auto& mask : set._masks)
                if (mask && mask->GetMaskNum() >= 1 &&
                    static_cast<std::size_t>(mask->GetMaskNum()) <= count) {
                    l.masks[mask->GetMaskNum() - 1] = window(mask->transform().position());
                    ++found;
                }
            // A roller rests below the screen and comes up to kRollerOnScreenZ, keeping its x.
            for (const auto& roller : set._paintRollers)
                if (roller && roller->GetRollerNum() >= 1 &&
                    static_cast<std::size_t>(roller->GetRollerNum()) <= count) {
                    l.rollers[roller->GetRollerNum() - 1] =
                        window({roller->transform().position().x, Corvane::SceneLayout::kRollerY,
                                Corvane::SceneLayout::kRollerOnScreenZ});
                    ++found;
                }
            if (found == 2 * count) layout = l;
        }
        Corvane::CoreServices::ResetForTests();  // the services go before the app's data folder
    }
    pellimor::services::AdMediationSdk::SetCurrent(previousAds);
    pellimor::services::RemoteConfigService::SetCurrent(previousRemote);
    easel::StartupHooks::Clear();
    easel::Templates::Clear();
    return layout;
}

std::string ReadText(const std::filesystem::path& file) {
    return easel::Files::ReadAll(file).value_or("");
}

// Polls `file` until it holds `text`; false when `seconds` of real time pass first.
bool WaitForText(const std::filesystem::path& file, const std::string& text, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadText(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The events of an events.jsonl file named `name`.
std::vector<json> Events(const std::string& text, const std::string& name) {
    std::vector<json> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.value("event", "") == name) events.push_back(event);
    }
    return events;
}

// How many of the 5 × 5 points around window point `p` (3 px apart) match.
int Matches(const easel::Texture& shot, glm::ivec2 p, const Color& expected, float tolerance) {
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (NearRgb(shot.GetPixel(p.x + 3 * dx, kHeight - 1 - (p.y + 3 * dy)), expected, tolerance)) ++n;
    return n;
}

class FirstLevelByMouseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh)";
        dir_ = std::filesystem::temp_directory_path() /
               fmt::format("pellimor-mouse-{}", ::testing::UnitTest::GetInstance()->random_seed());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_FALSE(easel::Files::WriteAll(remote(), kRemoteOptions));
    }
    void TearDown() override {
        if (pid_ > 0) {  // a failed step left the run going
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (HasFailure()) {
            std::fprintf(stderr, "the run's folder (log, data, screenshot) is kept: %s\n", dir_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts the executable in the background, its output into log.txt.
    void Launch(const std::string& arguments) {
        const std::string command = fmt::format("exec '{}' {} --remote-config '{}' > '{}' 2>&1", PELLIMOR_EXE,
                                                arguments, remote().string(), log().string());
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    }
    // Waits for the run to end by itself; its exit status.
    int Finish() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // One xdotool command; false when it fails.
    static bool Xdo(const std::string& arguments) {
        return std::system(fmt::format("xdotool {} > /dev/null 2>&1", arguments).c_str()) == 0;
    }
    // The first line an xdotool command prints, or "" when there is none.
    static std::string XdoOutput(const std::string& arguments) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(
            popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r"), pclose);
        std::array<char, 64> line{};
        if (!pipe || !std::fgets(line.data(), line.size(), pipe.get())) return "";
        std::string text = line.data();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    bool MoveTo(glm::ivec2 p) const {
        return Xdo(fmt::format("mousemove --window {} {} {}", window_, p.x, p.y));
    }
    // The pointer to a point of the window, a press, a release.
    void Click(glm::ivec2 p) const {
        ASSERT_TRUE(MoveTo(p));
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(Xdo("mousedown 1"));
        std::this_thread::sleep_for(60ms);
        ASSERT_TRUE(Xdo("mouseup 1"));
    }
    // A press low in the play area, a move up over more than half the window in small steps (a few frames
    // each, so the stroke's slow first drag events pass), a release.
    void DragUp() const {
        const int x = kWidth / 2, from = kHeight * 3 / 4, to = kHeight / 6, steps = 40;
        ASSERT_TRUE(MoveTo({x, from}));
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(Xdo("mousedown 1"));
        std::this_thread::sleep_for(80ms);
        for (int i = 1; i <= steps; ++i) {
            ASSERT_TRUE(MoveTo({x, from + (to - from) * i / steps}));
            std::this_thread::sleep_for(35ms);
        }
        std::this_thread::sleep_for(80ms);
        ASSERT_TRUE(Xdo("mouseup 1"));
    }

    std::filesystem::path log() const { return dir_ / "log.txt"; }
    std::filesystem::path data() const { return dir_ / "data"; }
    std::filesystem::path remote() const { return dir_ / "remote.json"; }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::string window_;
};

TEST_F(FirstLevelByMouseWindowTest, FollowingTheHandClearsLevelOneAndLevelTwoSlidesIn) {
    const std::optional<LevelLayout> first = LayoutOfLevel(0, remote()), second = LayoutOfLevel(1, remote());
    ASSERT_TRUE(first && second) << "a level did not come in headless";
    ASSERT_EQ(first->masks.size(), 2u);

    // Long enough for both strokes, the clear and the next level's slide-in, with room for a slow machine;
    // the last frame is the screenshot.
    const auto png = dir_ / "level2.png";
    Launch(
        fmt::format("--window {}x{} --data-dir '{}' --seed {} --lang en --seconds 26 --screenshot-at 25.5 "
                    "--screenshot '{}'",
                    kWidth, kHeight, data().string(), kSeed, png.string()));
    ASSERT_TRUE(WaitForText(log(), "Graphics: SDL window", 20.0)) << ReadText(log());
    for (int attempt = 0; attempt < 50 && window_.empty(); ++attempt) {
        window_ = XdoOutput("search --name '^Pellimor$'");
        if (window_.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window_.empty()) << "no window named Pellimor";
    // The level is prepared only once the boot's remote-config wait is over (seconds after the window on a
    // loaded machine); then it slides in over 0.25 s and the hand shows mask 1 half a second later.
    ASSERT_TRUE(WaitForText(log(), "SetLevelBundle:", 30.0)) << "level 1 was never prepared\n"
                                                             << ReadText(log());
    std::this_thread::sleep_for(1500ms);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(fmt::format("stroke {}", k + 1));
        Click(first->masks[k]);
        std::this_thread::sleep_for(1000ms);  // the mask lies down on the item, its roller comes up
        Click(first->rollers[k]);
        std::this_thread::sleep_for(1000ms);
        DragUp();
        std::this_thread::sleep_for(3500ms);  // the peel (1.4 s) and the next mask's turn
    }
    EXPECT_TRUE(WaitForText(log(), "FirebaseEvent levelEnd", 10.0)) << "level 1 was not cleared";
    ASSERT_EQ(Finish(), 0) << ReadText(log());
    const std::string output = ReadText(log());
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    EXPECT_NE(output.find("A/B Test : AutoResolutionType : 0 -> 0"), std::string::npos) << output;

    // The level-end line of level 1 (index 0), two strokes.
    const std::vector<json> ends = Events(ReadText(data() / "analytics" / "events.jsonl"), "level_end");
    ASSERT_EQ(ends.size(), 1u) << output;
    EXPECT_EQ(ends[0]["params"]["index"], 0);
    EXPECT_EQ(ends[0]["params"]["steps"], 2);
    EXPECT_GT(ends[0]["params"]["time_ms"].get<int>(), 0);

    // The saved progress: one level finished.
    const auto saved = Varnek::WeakEncrypter::Load(PELLIMOR_SAVE_KEY, data() / "savedata.bin");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(json::parse(saved.value()).value("_lastLevelIndex", -1), 1) << saved.value();

    // Level 2 at rest in the last frame: its item's colour in the middle, its tapes at its masks' places.
    const auto bytes = easel::Files::ReadAll(png);
    ASSERT_TRUE(bytes.ok()) << "no screenshot:\n" << output;
    const auto decoded = easel::PngCodec::Decode(bytes.value(), "level2");
    ASSERT_TRUE(decoded.ok());
    const easel::Texture& shot = *decoded.value();
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);
    EXPECT_EQ(Matches(shot, {kWidth / 2, kHeight / 2}, second->item, 0.05f), 25)
        << "level 2's item in the middle";
    for (std::size_t k = 0; k < second->masks.size(); ++k)
        EXPECT_GE(Matches(shot, second->masks[k], kTapeAtRest, 0.08f), 20) << "level 2's tape " << k + 1;
}

}  // namespace
}  // namespace pellimor::app
