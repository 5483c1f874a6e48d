/*
 * Builds a real App on a headless platform with its own data folder, and steps it one App::Frame
 * at a time. Time-based calls read the unscaled clock between frames, and pointer calls hand
 * events to Input. Tap and Drag run frames between those events, so each step gets a frame of its
 * own.
 */
#include "engine/testing/TestApp.h"

#include <atomic>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace easel::testing {
namespace {

// The process id separates test processes running at once, the counter the apps within one
// process. Removing the folder first clears leftovers of an earlier process with the same id.
std::filesystem::path MakeTempDataDir() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     fmt::format("easel-test-{}-{}", static_cast<long>(::getpid()), counter++);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace

TestApp::TestApp() : TestApp(Options{}) {}

TestApp::TestApp(Options options) : options_(std::move(options)), dataDir_(MakeTempDataDir()) {
    echoBefore_ = Debug::echo();
    Debug::SetEcho(options_.echoLog);
    AppSettings s;
    s.dataDir = dataDir_;
    s.locale = options_.locale;
    s.region = options_.region;
    s.offline = options_.offline;
    s.now = options_.now;
    s.seed = options_.seed;
    s.inMemoryPrefs = options_.inMemoryPrefs;
    s.useEnvironmentLocale = false;
    s.width = options_.width;
    s.height = options_.height;
    auto platform = std::make_unique<HeadlessPlatform>();
    // Taken before the move below empties `platform`; SetFrameSeconds needs it later.
    platform_ = platform.get();
    app_ = std::make_unique<App>(std::move(s), std::move(platform));
    app_->Start(options_.buildScene);
}

TestApp::~TestApp() {
    // The app goes first, so lines it logs while closing still follow the test's echo setting and
    // its folder is deleted after it.
    app_.reset();
    Debug::SetEcho(echoBefore_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestApp::Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame();
}

void TestApp::SetFrameSeconds(double seconds) {
    platform_->setFrameSeconds(seconds);
}

void TestApp::Advance(float seconds) {
    // The 1e-9 absorbs rounding: 60 steps of 1/60 s may sum to just under 1 s, which must not cost
    // a 61st frame.
    const double end = Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
    while (Time::realtimeSinceStartupAsDouble() < end) app_->Frame();
}

bool TestApp::RunUntil(const std::function<bool()>& pred, float timeoutSeconds) {
    const double end = Time::realtimeSinceStartupAsDouble() + timeoutSeconds;
    // `pred` is tested before the time, so a condition met by the last frame still counts, and a
    // timeout of 0 tests it once without a frame.
    while (!pred()) {
        if (Time::realtimeSinceStartupAsDouble() >= end) return false;
        app_->Frame();
    }
    return true;
}

void TestApp::Press(glm::vec2 p) {
    Input::PointerDown(p);
}
void TestApp::MoveTo(glm::vec2 p) {
    Input::PointerMove(p);
}
void TestApp::Release(glm::vec2 p) {
    Input::PointerUp(p);
}

void TestApp::Tap(glm::vec2 p) {
    Press(p);
    Frames(1);
    Release(p);
    Frames(1);
}

void TestApp::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    steps = steps < 1 ? 1 : steps;
    Press(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x 0 to 100 the moves are 25, 50, 75 and 100.
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(1);
    }
    Release(to);
    Frames(1);
}

void TestApp::SetNow(const DateTime& now) {
    Clock::Set(now);
}

}  // namespace easel::testing
