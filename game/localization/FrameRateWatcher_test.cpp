/*
 * Drives a FrameRateWatcher inside a test app whose screen size and frame length are set by hand,
 * then checks the screen size, the frames left to measure and the log. Start builds the app and a
 * scene whose component creates the watcher and passes updates and pauses on to it, so it has to
 * run before watcher(), MeasureAt or Lines is used. A measurement ends inside a frame update, so
 * the tests step frames and read the outcome afterwards.
 */
#include "game/localization/FrameRateWatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/core/CoreServices.h"

namespace Varnek {
namespace {

using easel::LogLevel;
using easel::Screen;
using easel::testing::TestApp;

// Owns a watcher the way the game manager does: made on creation, updated every frame, told of pauses.
class WatcherHost : public easel::Component {
public:
    std::optional<FrameRateWatcher> watcher;
    // Read through the lambda made in Awake, at the moment a measurement is evaluated, so Start
    // can still set it after the watcher exists.
    std::int32_t type = 1;

    // The lambda holds this component's address, so the watcher must not be evaluated once the
    // component is gone.
    void Awake() override {
        watcher.emplace(720, Screen::width(), Screen::height(), [this] { return type; });
    }
    void Update() override { watcher->Update(); }
    void OnApplicationPause(bool paused) override { watcher->OnApplicationPause(paused); }
};

struct Size {
    int width, height;
    friend bool operator==(const Size&, const Size&) = default;
};

Size ScreenSize() {
    return {Screen::width(), Screen::height()};
}

std::string Describe(Size s) {
    return fmt::format("{}x{}", s.width, s.height);
}

class FrameRateWatcherTest : public ::testing::Test {
protected:
    // The scene callback sets host, so watcher() is valid only once the app has built its scene.
    // Calling Start again ends the earlier app before the new one is made, and host then points to
    // the new component.
    void Start(int width, int height, std::int32_t type = 1) {
        TestApp::Options o;
        o.width = width;
        o.height = height;
        o.buildScene = [this, type] {
            host = easel::CreateObject("Watcher")->AddComponent<WatcherHost>();
            host->type = type;
        };
        app.emplace(o);
    }
    FrameRateWatcher& watcher() { return *host->watcher; }
    // A level start at `fps`: the measurement, then its frames.
    void MeasureAt(double fps, int frames = 120) {
        app->SetFrameSeconds(1.0 / fps);
        watcher().PrepareSetResolution(frames);
        app->Frames(frames);
    }
    // Both levels are counted because the line a case expects can be the error for an unknown
    // option, while the other lines are plain information.
    int Lines(std::string_view needle) {
        return app->log().Count(LogLevel::Info, needle) + app->log().Count(LogLevel::Error, needle);
    }

    const easel::testing::ScopedReset services{&Corvane::CoreServices::ResetForTests};
    std::optional<TestApp> app;
    WatcherHost* host = nullptr;
};

TEST_F(FrameRateWatcherTest, LowersTheResolutionOnlyWhenTheMeasuredRateIsUnderTheOptionsThreshold) {
    struct Case {
        const char* name;
        Size screen;
        std::int32_t type;
        double fps;
        Size expected;
        const char* line;  // expected in the log
    };
    // At 30 fps the scale is 30/60 = 0.5, a side factor of about 0.7071: 1080 becomes 763.7,
    // rounded up to 764, and 2340 becomes 1655. At 20 fps the wanted 1/3 is below the minimum
    // bound 1123200/2527200 = 4/9, so the sides shrink by 2/3. Type 2 ignores 30 fps because 1/30
    // s is shorter than 1/25 s. A 600x1000 screen has fewer pixels than its bound of 864000, which
    // puts the scale above 1, and nothing is set.
    const Case cases[] = {
        {"steady 60 fps", {1080, 2340}, 1, 60, {1080, 2340}, "ExecuteSetResolution: avgDt=0.017 frames=120"},
        {"type 1 at 30 fps", {1080, 2340}, 1, 30, {764, 1655}, "\t1080x2340 -> 764x1655"},
        {"type 2 at 30 fps",
         {1080, 2340},
         2,
         30,
         {1080, 2340},
         "ExecuteSetResolution: avgDt=0.033 frames=120"},
        {"type 2 at 20 fps", {1080, 2340}, 2, 20, {720, 1560}, "\t1080x2340 -> 720x1560"},
        {"short side at the minimum", {720, 1280}, 1, 30, {720, 1280}, "avgDt=0.033"},
        {"short side under the minimum", {600, 1000}, 1, 10, {600, 1000}, "avgDt=0.100"},
        {"landscape", {2340, 1080}, 1, 30, {1655, 764}, "\t2340x1080 -> 1655x764"},
        // An option the watcher does not know: reported, and the type 1 threshold used.
        {"unexpected type", {1080, 2340}, 0, 30, {764, 1655}, "自動解像度設定の初期値設定ミス"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.screen.width, c.screen.height, c.type);
        MeasureAt(c.fps);
        EXPECT_EQ(ScreenSize(), c.expected) << Describe(ScreenSize());
        EXPECT_EQ(Lines(c.line), 1) << c.line;
        EXPECT_EQ(app->log().Count(LogLevel::Error), c.type == 0 ? 1 : 0);
        EXPECT_EQ(Lines("PrepareSetResolution: 120"), 1);
        EXPECT_EQ(watcher().framesToMeasure(), 0);
        // The arrow is logged only when a new size is really set, so a case that keeps its size
        // must show none.
        EXPECT_EQ(Lines(" -> "), c.expected == c.screen ? 0 : 1);
        app.reset();
    }
}

TEST_F(FrameRateWatcherTest, MeasuresExactlyThePreparedFramesWhateverTheirLength) {
    Start(1080, 2340);
    app->SetFrameSeconds(0.3);
    watcher().PrepareSetResolution(120);
    app->Frames(119);
    EXPECT_EQ(watcher().framesToMeasure(), 1);
    EXPECT_EQ(Lines("ExecuteSetResolution"), 0);
    app->Frames(1);
    EXPECT_EQ(Lines("ExecuteSetResolution: avgDt=0.300 frames=120"), 1);
    // The frame rate alone asks for (1/60) / 0.3 = 1/18 of the pixels, but the minimum bound of
    // 4/9 is larger and wins.
    EXPECT_EQ(ScreenSize(), (Size{720, 1560})) << "bound by the minimum size, not 1/18 of the pixels";

    // A new request restarts the count from zero, also in the middle of one.
    app->SetFrameSeconds(1.0 / 60.0);
    watcher().PrepareSetResolution(120);
    app->Frames(100);
    watcher().PrepareSetResolution(120);
    // Without the restart the 20 frames left from the first request would have run out during
    // these 119.
    app->Frames(119);
    EXPECT_EQ(watcher().framesToMeasure(), 1);
}

TEST_F(FrameRateWatcherTest, TooFewFramesEndWithTheExitLineAndNoChange) {
    Start(1080, 2340);
    // The evaluation needs at least 20 counted frames: 19 leave early, before an average is taken,
    // and 20 go through.
    MeasureAt(10, 19);
    EXPECT_EQ(Lines("ExecuteSetResolution Exit F=19"), 1);
    EXPECT_EQ(ScreenSize(), (Size{1080, 2340}));
    MeasureAt(10, 20);
    EXPECT_EQ(Lines("ExecuteSetResolution: avgDt=0.100 frames=20"), 1);
}

TEST_F(FrameRateWatcherTest, SlowLevelStartsLowerTheResolutionStepByStepDownToTheMinimumSizeBound) {
    // The watcher as the game makes it, reading the option from the remote settings (type 1 before they
    // exist).
    Start(1080, 2340);
    std::optional<FrameRateWatcher> game;
    game.emplace(720);
    // After the swap the host updates the watcher built from the remote settings, and watcher()
    // returns that one. The host's first watcher sits idle in the local variable.
    host->watcher.swap(game);
    std::vector<Size> sizes{ScreenSize()};
    for (int level = 0; level < 6; ++level) {
        MeasureAt(30);
        sizes.push_back(ScreenSize());
    }
    // The first step halves the pixels. From 764x1655 the bound 1123200/1264420 outweighs 0.5 and
    // gives 720.07 and 1559.8, rounded up to 721x1560. The next step gives 720.5 and 1558.9, so
    // only the height drops, to 1559. From there rounding up returns 721x1559 again, and the size
    // stays.
    const std::vector<Size> expected{{1080, 2340}, {764, 1655}, {721, 1560}, {721, 1559},
                                     {721, 1559},  {721, 1559}, {721, 1559}};
    EXPECT_EQ(sizes, expected);
    // Never under the pixels of a 720-wide screen of the first aspect ratio.
    EXPECT_GE(721 * 1559, 2340 * 720 * 720 / 1080);
    EXPECT_EQ(Lines(" -> "), 3) << "the size rounding back to itself is not set again";
}

TEST_F(FrameRateWatcherTest, FramesWithoutAUsableTimeAreNotMeasured) {
    // The engine hands a bad step on as 0 s; ln(0) would make any device look infinitely fast.
    for (const double bad : {0.0, -0.01, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        Start(1080, 2340);
        watcher().PrepareSetResolution(120);
        for (int i = 0; i < 120; ++i) {
            // Indexes 0, 4 and so on up to 116 are bad: 30 of the 120, so 90 frames count and 30
            // are still owed.
            app->SetFrameSeconds(i % 4 == 0 ? bad : 1.0 / 30.0);
            app->Frames(1);
        }
        EXPECT_EQ(watcher().framesToMeasure(), 30);
        app->SetFrameSeconds(1.0 / 30.0);
        app->Frames(30);
        EXPECT_EQ(Lines("ExecuteSetResolution: avgDt=0.033 frames=120"), 1);
        EXPECT_EQ(ScreenSize(), (Size{764, 1655}));
        // The smoothed time is fed by every update, measured or not; a single NaN let into it
        // would stay in all later averages.
        EXPECT_TRUE(std::isfinite(watcher().frameTime()));
        app.reset();
    }
}

TEST_F(FrameRateWatcherTest, FramesInTheBackgroundAndTheFirstOneBackAreNotMeasured) {
    // A fast device whose hidden window is throttled to 4 frames a second.
    Start(1080, 2340);
    app->SetFrameSeconds(1.0 / 60.0);
    watcher().PrepareSetResolution(120);
    app->Frames(30);
    app->app().SetPaused(true);
    app->SetFrameSeconds(0.25);
    // Had these frames counted, the last 90 of the measurement would have been 0.25 s long and the
    // average slow enough to shrink the screen.
    app->Frames(200);
    app->app().SetPaused(false);
    app->Frames(1);  // spans the time away
    EXPECT_EQ(watcher().framesToMeasure(), 90);
    app->SetFrameSeconds(1.0 / 60.0);
    app->Frames(90);
    EXPECT_EQ(Lines("ExecuteSetResolution: avgDt=0.017 frames=120"), 1);
    EXPECT_EQ(ScreenSize(), (Size{1080, 2340}));
}

TEST_F(FrameRateWatcherTest, AnInitialSizeWithoutAreaTurnsTheWatcherOffWithOneError) {
    Start(1080, 2340);
    for (const Size initial : {Size{0, 2340}, Size{1080, 0}}) {
        SCOPED_TRACE(Describe(initial));
        app->log().Clear();
        FrameRateWatcher off(720, initial.width, initial.height, [] { return 1; });
        off.PrepareSetResolution(120);
        off.PrepareSetResolution(120);
        EXPECT_EQ(off.framesToMeasure(), 0);
        off.SetMinimumResolution();  // would divide by the zero side
        off.RestoreResolution();
        // No frame was counted, so this leaves at the 20-frame check with an information line, and
        // the constructor's error stays the only one.
        off.ExecuteSetResolution();
        EXPECT_EQ(app->log().Count(LogLevel::Error), 1);
        EXPECT_EQ(app->log().Count(LogLevel::Error, "has no area; automatic resolution is off"), 1);
        EXPECT_EQ(Lines("PrepareSetResolution"), 0);
        EXPECT_EQ(ScreenSize(), (Size{1080, 2340}));
    }
}

TEST_F(FrameRateWatcherTest, MinimumAndRestoreKeepTheInitialAspectRatio) {
    struct Case {
        Size initial, minimum;
    };
    // Integer division drops the fraction: 1000x1001 gives 1001 * 720 / 1000 = 720.72, hence
    // 720x720.
    for (const Case& c :
         {Case{{1080, 2340}, {720, 1560}}, Case{{2340, 1080}, {1560, 720}}, Case{{1000, 1001}, {720, 720}}}) {
        SCOPED_TRACE(Describe(c.initial));
        Start(c.initial.width, c.initial.height);
        watcher().SetMinimumResolution();
        EXPECT_EQ(ScreenSize(), c.minimum);
        watcher().RestoreResolution();
        EXPECT_EQ(ScreenSize(), c.initial);
        app.reset();
    }
}

TEST_F(FrameRateWatcherTest, SmoothedFrameTimesFollowTheUnscaledAndTheScaledClampedDelta) {
    Start(1080, 2340);
    easel::Time::setTimeScale(0.5f);
    app->SetFrameSeconds(1.0 / 30.0);
    app->Frames(1);
    // From 0, one frame of 2/60 s moves e^-0.1 of the way back: 1 - e^-0.1 of the way to the sample.
    EXPECT_NEAR(watcher().frameTime(), (1.f / 30.f) * (1.f - std::exp(-0.1f)), 1e-6f);
    app->Frames(300);
    EXPECT_NEAR(watcher().frameTime(), 1.f / 30.f, 1e-5f);
    EXPECT_NEAR(watcher().clampedFrameTime(), 1.f / 60.f, 1e-5f);
    app->SetFrameSeconds(2.0);  // the engine clamps the scaled delta to a third of a second
    // With the time scale at 0.5 the sample is 1/3 * 0.5 = 1/6 s. Each such frame leaves e^-0.5 of
    // the distance to it, so 40 frames leave e^-20, far below the tolerance.
    app->Frames(40);
    EXPECT_NEAR(watcher().clampedFrameTime(), 0.5f / 3.f, 1e-5f);
    // The scale is set through a static call and not on the app, so it is put back by hand for the
    // tests that follow.
    easel::Time::setTimeScale(1.f);
}

}  // namespace
}  // namespace Varnek
