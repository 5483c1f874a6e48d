// The frame loop: start-up order, the start-up resume, phase order within a frame, time and the wall clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Awaitables.h"
#include "engine/routine/Routine.h"
#include "engine/testing/TestApp.h"
#include "engine/tween/Tween.h"

namespace easel {
namespace {

// Null between tests, so Note drops what it is given instead of writing into a fixture that is
// gone.
std::vector<std::string>* g_log = nullptr;
void Note(std::string s) {
    if (g_log) g_log->push_back(std::move(s));
}

// Leaves one line per callback, so the order of the log is the order in which the loop made the
// calls. The routine begins in Start, which puts its first step in the frame's Start phase, ahead
// of the start-up resume.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void Start() override {
        Note("Start");
        StartRoutine(CoSteps());
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnPostRender(Camera&) override { Note("PostRender"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The text before the loop is logged once and differs from the one inside it, so a test can
    // tell the first step from the later ones. Each wait ends at a later frame's routine phase,
    // giving one "routine" per frame.
    Routine CoSteps() {
        Note("routine first step");
        for (;;) {
            co_await WaitFrame{};
            Note("routine");
        }
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        // The hooks are shared by the whole process. Clearing them here and again in TearDown
        // keeps one test's hooks out of the next test's start-up.
        StartupHooks::Clear();
    }
    void TearDown() override {
        g_log = nullptr;
        StartupHooks::Clear();
    }
    std::vector<std::string> log;
};

TEST_F(AppTest, StartupHooksRunInPhaseOrderBeforeTheSceneAndTheStartupResumeComesOnce) {
    // The registration order differs from the phase order, so the expected log can only come from
    // running the hooks by phase.
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "scene", [] { Note("BeforeSceneLoad"); });
    StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "asm", [] { Note("AfterAssembliesLoaded"); });
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "splash", [] { Note("BeforeSplashScreen"); });
    testing::TestApp::Options o;
    o.buildScene = [] {
        Note("build");
        CreateObject("r")->AddComponent<Recorder>();
    };
    testing::TestApp t(o);
    t.Frames(3);
    // The first eight entries run up to the start-up resume. Taking them needs a log of at least
    // eight entries, which three frames with a Recorder provide; the per-frame entries after them
    // are not compared.
    const std::vector<std::string> startup(log.begin(), log.begin() + 8);
    EXPECT_EQ(startup,
              (std::vector<std::string>{"AfterAssembliesLoaded", "BeforeSplashScreen", "BeforeSceneLoad",
                                        "build", "Awake", "Start", "routine first step", "Resume"}));
    // Counts over all three frames, which shows that the later two do not repeat the resume.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Resume"), 1);
}

TEST_F(AppTest, PhasesRunInFrameOrder) {
    testing::TestApp t;
    SceneObject* o = CreateObject("r");
    o->AddComponent<Camera>();
    o->AddComponent<Recorder>();
    t.Frames(1);  // Start, the start-up resume and the routine's first step
    log.clear();
    float tweened = 0;
    // Ten seconds is far longer than the few frames run here, so the tween is still going in each
    // of them and its setter logs once per frame.
    Tween tw = tween::To([&] { return tweened; },
                         [&](float v) {
                             tweened = v;
                             Note("tween");
                         },
                         1.f, 10.f);
    (void)tw;
    Destroy(o);
    t.Frames(1);
    // A destroyed object is hidden at once: no more callbacks but its last ones at the frame's end.
    EXPECT_EQ(log, (std::vector<std::string>{"tween", "OnDestroy"}));
    log.clear();

    SceneObject* p = CreateObject("p");
    // The camera has to sit on the Recorder's object, because OnPostRender is called on the object
    // that holds the camera.
    p->AddComponent<Camera>();
    p->AddComponent<Recorder>();
    t.Frames(1);
    // The first tween is not tied to the destroyed object and is still running. Left alive, it
    // would add a second "tween" to the frame compared below.
    tw.Kill();
    log.clear();
    tw = tween::To([&] { return tweened; },
                   [&](float v) {
                       tweened = v;
                       Note("tween");
                   },
                   1.f, 10.f);
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "routine", "tween", "LateUpdate", "PostRender"}));
}

// A platform whose frames last whatever the test says.
class ScriptedPlatform final : public Platform {
public:
    RuntimePlatform kind() const override { return RuntimePlatform::Headless; }
    double NextFrameDelta() override { return delta; }
    // Hands the scripted events out once and leaves an empty set behind, so a flag set by the test
    // reaches a single frame.
    Events PollEvents() override { return std::exchange(next, Events{}); }
    double delta = 1.0 / 60;
    Events next;
};

TEST_F(AppTest, DeltaTimeIsClampedToAThirdOfASecondAndPauseEventsReachComponents) {
    auto platform = std::make_unique<ScriptedPlatform>();
    // App takes ownership of the platform in the move below; this plain pointer stays usable for
    // as long as app lives.
    ScriptedPlatform* p = platform.get();
    AppSettings s;
    s.inMemoryPrefs = true;
    s.useEnvironmentLocale = false;
    App app(s, std::move(platform));
    app.Start([] { CreateObject("r")->AddComponent<Recorder>(); });
    p->delta = 2.0;
    app.Frame();
    // The 2 s frame is cut to 1/3 s for deltaTime, while the real-time clock still advances by the
    // full 2 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 3.f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.f);
    // Drops the start-up resume of the first frame, so the single "Resume" counted below comes
    // from the platform event.
    log.clear();
    p->next.paused = true;
    app.Frame();
    p->next.resumed = true;
    app.Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pause"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Resume"), 1);
    p->next.quit = true;
    EXPECT_FALSE(app.Frame());
    // By now PollEvents returns an empty set, so a second false shows that the quit is remembered
    // rather than read anew.
    EXPECT_FALSE(app.Frame());
}

TEST_F(AppTest, WallClockFollowsTheVirtualClockFromTheGivenStart) {
    testing::TestApp::Options o;
    o.now = *DateTime::ParseIso("2026-12-23T20:59:30");
    testing::TestApp t(o);
    t.Advance(45.f);
    // 20:59:30 plus 45 s carries into the next hour.
    EXPECT_EQ(Clock::Now().ToIsoString(), "2026-12-23T21:00:15");
    t.SetNow(*DateTime::ParseIso("2027-01-01T00:00:00"));
    t.Frames(60);
    // Sixty frames add exactly one second, counted from the newly set time and not from the
    // earlier one.
    EXPECT_EQ(Clock::Now().ToIsoString(), "2027-01-01T00:00:01");
}

}  // namespace
}  // namespace easel
