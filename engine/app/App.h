#pragma once
// App: the engine's frame loop and start-up, in one place, above the modules it drives (core, routines,
// tweens, input, UI, audio, render, storage, platform). Tests run this same loop through testing::TestApp.
// Frame(), phase by phase:
//    1. clock      Time advances by the platform's frame step (deltaTime clamped to maximumDeltaTime).
//    2. platform   window and input events are polled; a pause / resume reaches every active component
//                  (OnApplicationPause); a quit ends the loop after this frame.
//    3. input      Input begins the frame (pointer down / up of this frame).
//    4. canvas fit every active CanvasScaler scales its canvas, then every active Canvas fits the render
//                  resolution, so layout is current before anything reads it.
//    5. events     the event system raycasts the canvases and calls the pointer handlers.
//    6. loads      finished asynchronous resource loads complete.
//    7. Starts     pending Start calls.
//    8. resume     first frame only: the start-up OnApplicationPause(false) to every active component.
//    9. Update
//   10. routines   one step of every running routine.
//   11. tweens     (scaled and unscaled time).
//   12. LateUpdate
//   13. audio      the audio backend advances by the unscaled frame time.
//   14. render     cameras lowest depth first, each then OnPostRender on its object; the overlay canvases
//                  after the cameras. Headless runs draw only the frames asked for.
//   15. destroys   deferred Destroy calls: OnDisable / OnDestroy, then the objects go.
//   16. present    the platform shows the frame.
// Start(): applies the settings, runs the start-up hooks (AfterAssembliesLoaded, BeforeSplashScreen,
// BeforeSceneLoad), builds the first scene. The callbacks' own rules are in engine/core/Component.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace easel {

class Platform;
class Scene;
class RoutineScheduler;
class TweenManager;
class EventSystem;
class UIRenderer;

struct AppSettings {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::string> locale;  // --lang
    std::optional<std::string> region;  // --region
    bool offline = false;
    std::optional<DateTime> now;        // --now: the wall clock follows the engine clock from here
    std::optional<std::uint64_t> seed;  // --seed (otherwise from the real clock)
    bool inMemoryPrefs = false;         // tests: nothing written to prefs.json
    bool useEnvironmentLocale = true;   // read LANG / LC_* when --lang / --region are absent
    int width = 1080, height = 1920;    // render resolution (headless) or window size
};

class App {
public:
    App(AppSettings settings, std::unique_ptr<Platform> platform);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* current();

    // Start-up: hooks, then `buildScene` as the first scene. Idempotent.
    void Start(const std::function<void()>& buildScene);
    // One frame of the loop. Returns false once the platform asked to quit.
    bool Frame();
    // Sends the pause / resume notification to every active component.
    void SetPaused(bool paused);

    int framesRun() const { return framesRun_; }
    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }
    Platform& platform() { return *platform_; }
    const AppSettings& settings() const { return settings_; }

private:
    void RegisterAssetLoaders();
    void ApplySettings();
    void Render();

    AppSettings settings_;
    std::unique_ptr<Platform> platform_;
    // Destroyed in reverse order: the scene goes first so OnDestroy can still stop routines and tweens.
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<UIRenderer> ui_;  // draws every overlay canvas after the cameras
    int uiListener_ = 0;
    bool started_ = false;
    bool resumeSent_ = false;
    bool paused_ = false;
    bool quit_ = false;
    int framesRun_ = 0;
    App* previous_ = nullptr;
};

}  // namespace easel
