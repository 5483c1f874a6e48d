#pragma once
// TestApp: runs a scene headless for tests through the real App::Frame — virtual clock (1/60 s a frame unless
// set), seeded random, a temporary data folder of its own, in-memory prefs, captured log lines, a settable
// wall clock — and drives the real input path (pointer events → Input → event system → handlers). Tests run
// frames only through it, never the loop's phases by hand, so they see the frame the game runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/app/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"

namespace easel {
class HeadlessPlatform;
}

namespace easel::testing {

class TestApp {
public:
    struct Options {
        std::function<void()> buildScene;  // the first scene (empty by default)
        std::uint64_t seed = 1;
        DateTime now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
        std::optional<std::string> locale = "ja_JP";
        std::optional<std::string> region;
        bool offline = false;
        bool inMemoryPrefs = true;
        bool echoLog = false;  // also print log lines (off: tests read them from log())
        int width = 1080, height = 1920;
    };

    TestApp();
    explicit TestApp(Options options);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    App& app() { return *app_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Runs frames of the loop.
    void Frames(int n);
    // The clock's step for the frames from now on (seconds; a hitch or a slow device).
    void SetFrameSeconds(double seconds);
    // Runs frames until at least this much unscaled time has passed.
    void Advance(float seconds);
    // Runs frames until `pred` holds (checked before each frame); false if `timeoutSeconds` ran out first.
    bool RunUntil(const std::function<bool()>& pred, float timeoutSeconds);

    // Pointer input at screen points (bottom-left origin, y up, render-resolution pixels).
    void Press(glm::vec2 p);
    void MoveTo(glm::vec2 p);
    void Release(glm::vec2 p);
    // Press, one frame, release, one frame.
    void Tap(glm::vec2 p);
    // Press at `from`, `steps` frames of movement ending at `to`, release, one frame.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10);

    // Jumps the wall clock.
    void SetNow(const DateTime& now);

private:
    Options options_;
    std::filesystem::path dataDir_;
    LogCapture log_;
    bool echoBefore_ = true;
    HeadlessPlatform* platform_ = nullptr;  // owned by the app
    std::unique_ptr<App> app_;
};

}  // namespace easel::testing
