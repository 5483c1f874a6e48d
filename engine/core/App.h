#pragma once
// App: the engine's frame loop, in one place. Each frame:
//   platform events → input → event system (pointer handlers) → async loads → pending Starts → Update →
//   routines → tweens → LateUpdate → audio → render (cameras by depth; post-render notifications) →
//   end-of-frame destroys.
// Start(): applies the settings, runs the start-up hooks (AfterAssembliesLoaded, BeforeSplashScreen,
// BeforeSceneLoad), builds the first scene; after the scene's first Starts every component gets
// OnApplicationPause(false) once (the start-up resume).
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
